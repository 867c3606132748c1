/*
 * Exercises the table of named watches through its global state in watch_def and the exact text it
 * logs. The fixture sets the table up afresh for each test, so numbering starts at 1 again. A name
 * gets its number when first used, starts and stops add elapsed processor and clock time to that
 * entry, and the report prints the totals in table order. Error cases catch the run's stop and
 * compare the whole log, so the log file has to be removed between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "utilities/run_stopped.h"
#include "utilities/time_lib.h"
#include "utilities/watch_def.h"
#include "utilities/watch_lib.h"
#include "utilities/test_diag_fixture.h"

using namespace zefrin;

namespace {

class stopwatch : public test_diag_fixture {
 protected:
  void SetUp() override {
    test_diag_fixture::SetUp();
    watch_lib::watch_default();
    watch_lib::watch_init();
  }
  // Spends processor and clock time until both clocks have visibly moved.
  static void test_burn() {
    // Sleeping would advance the clock but hardly the processor time, so the wait is spent on
    // additions; volatile keeps the compiler from dropping them.
    const double c0 = time_lib::time_cpu(), j0 = time_lib::time_jul();
    volatile double x = 0.0;
    while (time_lib::time_cpu() - c0 < 0.01 || time_lib::time_jul() - j0 < 0.01)
      for (int k = 0; k < 10000; ++k) x = x + 1.0;
  }
  // The message of the error stop that f causes.
  template <class F>
  std::string test_stop_message(F f) {
    // The result is the whole log, including anything written before f ran. If f returns normally,
    // the fixed text at the end makes the caller's comparison fail.
    try {
      f();
    } catch (const run_stopped&) {
      return log();
    }
    return "no error";
  }
};

}  // namespace

TEST_F(stopwatch, two_watches_accumulate_and_report_in_order) {
  EXPECT_EQ(watch_lib::watch_start("A"), 1);
  EXPECT_EQ(watch_lib::watch_start("B"), 2);
  // Both watches run over this one stretch of work, so each must count it in full. One is then
  // stopped by name and the other by number.
  test_burn();
  watch_lib::watch_stop("A");
  watch_lib::watch_stop(2);
  const watch_type& a = watch_def.watches(1);
  const watch_type& b = watch_def.watches(2);
  EXPECT_GT(a.cpu_total, 0.0);
  EXPECT_GT(a.clock_total, 0.0);
  EXPECT_GT(b.cpu_total, 0.0);
  EXPECT_GT(b.clock_total, 0.0);
  EXPECT_FALSE(a.running);
  EXPECT_TRUE(a.active);

  // A restart adds to the totals.
  const double a_cpu = a.cpu_total;
  // The reference a follows the table entry through the restart, while a_cpu keeps the total from
  // before it.
  watch_lib::watch_start("A");
  test_burn();
  watch_lib::watch_stop("A");
  EXPECT_GT(a.cpu_total, a_cpu);

  const std::string report = log();
  watch_lib::watch_output();
  const std::string lines = log().substr(report.size());
  EXPECT_LT(lines.find(" A  "), lines.find(" B  "));
}

TEST_F(stopwatch, report_layout) {
  watch_lib::watch_name2index("flow step");
  watch_lib::watch_name2index("a name that is longer than thirty characters");
  // Totals are set by hand so that the text does not depend on real timings. Names are cut to 30
  // characters and times get 10 columns with four decimals: 12345.67891 becomes 12345.6789 and
  // touches the name, while 100000.0000 needs 11 and turns into asterisks.
  watch_def.watches(1).clock_total = 12.34567;
  watch_def.watches(1).cpu_total = 0.5;
  watch_lib::watch_name2index("overflow");
  watch_def.watches(2).clock_total = 12345.67891;  // fills its 10 columns
  watch_def.watches(3).cpu_total = 100000.0;       // does not fit
  watch_lib::watch_output();
  EXPECT_EQ(log(),
            "\n"
            " Watch Name                    Clock Time (sec)   CPU Time (sec)\n"
            " flow step                        12.3457          0.5000\n"
            " a name that is longer than thi12345.6789          0.0000\n"
            " overflow                          0.0000      **********\n");
}

TEST_F(stopwatch, empty_report_and_summary_line) {
  watch_lib::watch_output();
  watch_lib::watch_print();
  EXPECT_EQ(log(),
            "\n"
            " Watch Name                    Clock Time (sec)   CPU Time (sec)\n"
            "Watches                         ON\n");
}

TEST_F(stopwatch, names_compare_as_thirty_character_texts) {
  // A lookup adds a name it does not find, so the numbers returned show which texts count as
  // equal: six lookups leave four entries.
  EXPECT_EQ(watch_lib::watch_name2index("solver"), 1);
  EXPECT_EQ(watch_lib::watch_name2index("solver   "), 1);  // trailing blanks do not count
  EXPECT_EQ(watch_lib::watch_name2index("Solver"), 2);     // case does
  EXPECT_EQ(watch_lib::watch_name2index(" solver"), 3);    // leading blanks do
  EXPECT_EQ(watch_lib::watch_name2index(std::string(30, 'x') + "1"), 4);
  EXPECT_EQ(watch_lib::watch_name2index(std::string(30, 'x') + "2"), 4);  // cut to 30
  EXPECT_EQ(watch_def.nwatches, 4);
}

TEST_F(stopwatch, starting_a_running_watch_warns_and_keeps_first_start) {
  watch_lib::watch_start("A");
  const double cpu0 = watch_def.watches(1).cpu_start, clock0 = watch_def.watches(1).clock_start;
  // Time must pass between the two starts, or a second start that overwrote the stored times could
  // go unnoticed.
  test_burn();
  EXPECT_EQ(watch_lib::watch_start("A"), 1);
  EXPECT_EQ(watch_def.watches(1).cpu_start, cpu0);
  EXPECT_EQ(watch_def.watches(1).clock_start, clock0);
  EXPECT_EQ(log(), "\nWARNING:  Trying to starts running watch:\nA\n\n");
}

TEST_F(stopwatch, second_stop_adds_nothing) {
  watch_lib::watch_start("A");
  test_burn();
  watch_lib::watch_stop("A");
  // This has to be a copy: a reference would follow the table entry, and the comparisons below
  // would hold whatever the second stop did.
  const watch_type once = watch_def.watches(1);
  test_burn();
  watch_lib::watch_stop("A");
  EXPECT_EQ(watch_def.watches(1).cpu_total, once.cpu_total);
  EXPECT_EQ(watch_def.watches(1).clock_total, once.clock_total);
}

TEST_F(stopwatch, errors_end_the_run) {
  // A name never seen is added, then found inactive.
  EXPECT_EQ(test_stop_message([] { watch_lib::watch_stop("never"); }),
            "\nERROR:  Trying to stop inactive watch: 1\n");
  EXPECT_EQ(watch_def.nwatches, 1);
  EXPECT_EQ(watch_def.watches(1).name, "never");
  // Without this the next message would come back with this one in front of it.
  std::filesystem::remove(diag_def.dgfile);

  // A number within the table that was never started.
  EXPECT_EQ(test_stop_message([] { watch_lib::watch_stop(7); }), "\nERROR:  Trying to stop inactive watch: 7\n");
  std::filesystem::remove(diag_def.dgfile);

  // Numbers outside the table are refused before any access.
  EXPECT_EQ(test_stop_message([] { watch_lib::watch_stop(51); }), "\nERROR:  Invalid watch index: 51 > 50\n");
  std::filesystem::remove(diag_def.dgfile);
  EXPECT_EQ(test_stop_message([] { watch_lib::watch_stop(0); }), "\nERROR:  Invalid watch index: 0 < 1\n");
  std::filesystem::remove(diag_def.dgfile);
  EXPECT_EQ(test_stop_message([] { watch_lib::watch_stop(std::nullopt, std::nullopt); }),
            "\nERROR: Call to watch_stop requires a watch name or index\n");
  std::filesystem::remove(diag_def.dgfile);

  // The 51st distinct name.
  watch_lib::watch_init();
  for (int k = 1; k <= 50; ++k) EXPECT_EQ(watch_lib::watch_name2index("w" + std::to_string(k)), k);
  // A full table must still find the names it holds; only a new name runs into the limit, and the
  // refused one leaves the count at 50.
  EXPECT_EQ(watch_lib::watch_name2index("w50"), 50);
  EXPECT_EQ(test_stop_message([] { watch_lib::watch_start("w51"); }),
            "\nERROR:  Maximum size of watches 50 exceeded\n");
  EXPECT_EQ(watch_def.nwatches, 50);
}

TEST_F(stopwatch, init_and_destroy_end_all_watches) {
  watch_lib::watch_start("A");
  watch_lib::watch_destroy();
  EXPECT_FALSE(watch_def.watches.allocated());
  EXPECT_EQ(watch_def.nwatches, 0);
  // Used again without watch_init, the table is set up afresh rather than reached unallocated.
  EXPECT_EQ(watch_lib::watch_start("B"), 1);
  // Watch B is still running here, so this also shows that a new setup clears an entry in use, its
  // name included.
  watch_lib::watch_init();
  EXPECT_EQ(watch_def.nwatches, 0);
  EXPECT_FALSE(watch_def.watches(1).active);
  EXPECT_EQ(watch_def.watches(1).name, "");
}
