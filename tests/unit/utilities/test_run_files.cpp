// The output guard: names compared as files, inputs and read-only results refused, two writers of one file
// refused and one writer's files shared, a continued solution file allowed, the named log taking over only
// once checked; the hold of another run that is running refused, one of a run that ended cleared.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "test_diag_fixture.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_files.h"
#include "utilities/run_files_def.h"
#include "utilities/run_hold.h"
#include "utilities/run_hold_def.h"

namespace zefrin {
namespace {

class run_files_test : public test_diag_fixture {
 protected:
  // Relative names are the test's folder's: the run's names are relative to its working folder.
  void SetUp() override {
    test_diag_fixture::SetUp();
    run_files_def = run_files_def_t{};
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    run_files_def = run_files_def_t{};
    run_hold_def = run_hold_def_t{};
    test_diag_fixture::TearDown();
  }

 private:
  std::filesystem::path old_cwd_;
};

TEST_F(run_files_test, names_of_one_file_are_one_file) {
  test_write("a.h5", "x");
  std::filesystem::create_directory(dir_ / "sub");
  std::filesystem::create_symlink("a.h5", dir_ / "link.h5");
  std::filesystem::create_hard_link(dir_ / "a.h5", dir_ / "hard.h5");
  struct row {
    const char* a;
    const char* b;
    bool same;
  };
  const row rows[] = {
      {"a.h5", "./a.h5", true},          {"a.h5", "sub/../a.h5", true},   {"a.h5", "link.h5", true},
      {"a.h5", "hard.h5", true},         {"a.h5", "b.h5", false},         {"new.h5", "./new.h5", true},
      {"new.h5", "sub/../new.h5", true}, {"new.h5", "sub/new.h5", false}, {"a.h5", "", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.a) + " | " + r.b);
    EXPECT_EQ(same_file(r.a, r.b), r.same);
    EXPECT_EQ(same_file(r.b, r.a), r.same);
    // An absolute name and a relative one.
    if (*r.b != '\0') {
      EXPECT_EQ(same_file((dir_ / r.a).string(), r.b), r.same);
    }
  }
}

TEST_F(run_files_test, an_output_on_an_input_stops_whichever_comes_first) {
  test_write("grid.cart", "grid");
  note_input("grid.cart");
  std::string block = test_error_of([] { note_output("./grid.cart", "solution files"); });
  EXPECT_NE(block.find("ERROR: Could not access output file\n./grid.cart\n  It is an input of the run: grid.cart\n"),
            std::string::npos)
      << block;

  note_output("out.h5", "solution files");
  block = test_error_of([] { note_input("./out.h5"); });
  EXPECT_NE(block.find("ERROR: Could not access output file\nout.h5\n  It is read by the run as well: ./out.h5\n"),
            std::string::npos)
      << block;

  // The solution file a restart continues is the one input an output may name.
  test_write("sol.h5", "s");
  note_input("sol.h5");
  EXPECT_NO_THROW(note_output("sol.h5", "solution files", "./sol.h5"));
  EXPECT_THROW(note_output("sol.h5", "solution files", "other.h5"), run_stopped);
}

TEST_F(run_files_test, two_writers_of_one_file_stop_naming_both_places) {
  note_named("same.h5", "WSE_OUT_FILE, line 4 of a.zfcards", true);
  note_named("same.h5", "VEL_OUT_FILE, line 5 of a.zfcards", true);
  note_named("./same.h5", "HOT_START_FILE, line 6 of a.zfcards", true);
  // The output groups write side by side into one file: one writer.
  note_output("same.h5", "solution files");
  EXPECT_NO_THROW(note_output("./same.h5", "solution files"));
  std::string block = test_error_of([] { note_output("./same.h5", "hot-start file"); });
  EXPECT_NE(block.find("ERROR: Could not access output file\n./same.h5\n  The run would write it as the solution "
                       "files and as the hot-start file: one would spoil the other\n"
                       "  Named by WSE_OUT_FILE, line 4 of a.zfcards\n  Named by VEL_OUT_FILE, line 5 of a.zfcards\n"
                       "  Named by HOT_START_FILE, line 6 of a.zfcards\n"),
            std::string::npos)
      << block;
  // The outputs set aside (the flow's, while the wave model checks its own) count too; a default name no
  // card gave is said to be one.
  note_named("one.h5", "HOT_START_FILE, line 7 of a.zfcards", true);
  note_output("one.h5", "solution files");
  note_output("default.h5", "statistics file");
  run_files_def.set_aside = std::move(run_files_def.outputs);
  run_files_def.outputs.clear();
  block = test_error_of([] { note_output("one.h5", "hot-start file"); });
  EXPECT_NE(block.find("  Named by HOT_START_FILE, line 7 of a.zfcards\n  The other is its default name, which no "
                       "card gives\n"),
            std::string::npos)
      << block;
  block = test_error_of([] { note_output("default.h5", "debug file"); });
  EXPECT_NE(block.find("  Both are default names, which no card gives\n"), std::string::npos) << block;
}

// Another run that holds a file: a hold file in the folder, locked as long as that run runs.
TEST_F(run_files_test, a_file_another_running_run_holds_stops_until_that_run_ends) {
  const std::string other = test_path(".zefrin-run-elsewhere-999.hold");
  const std::string held = (std::filesystem::canonical(dir_) / "res.h5").string();
  test_write(".zefrin-run-elsewhere-999.hold",
             "zefrin run\npid 999\nhost elsewhere\ncontrol /runs/a.zfcards\nfile " + held + "\n");
  const int fd = ::open(other.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  enable_run_holds();
  note_output("free.h5", "solution files");  // not held by the other: held by this run now
  const std::string block = test_error_of([] { note_output("res.h5", "solution files"); });
  EXPECT_NE(block.find("ERROR: Could not access output file\nres.h5\n  Another run is writing it: process 999 on "
                       "elsewhere, control file /runs/a.zfcards\n  Files of this run that it holds: res.h5\n"),
            std::string::npos)
      << block;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "res.h5"));
  // The other run ends (the kernel lets its lock go): its hold file is cleared and the file is this run's.
  ::close(fd);
  EXPECT_NO_THROW(note_output("res.h5", "solution files"));
  EXPECT_FALSE(std::filesystem::exists(other));
  int ours = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    if (e.path().filename().string().rfind(".zefrin-run-", 0) == 0) ++ours;
  EXPECT_EQ(ours, 1);
  // The end of the run (the blocks reset) lets this run's hold go and removes its file.
  run_hold_def = run_hold_def_t{};
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    EXPECT_NE(e.path().filename().string().rfind(".zefrin-run-", 0), 0u) << e.path();
}

// A hold moved onto another lets the one it replaces go (its file removed, its lock closed) and takes the
// other's, which the record it came from no longer lets go.
TEST_F(run_files_test, a_hold_moved_onto_another_lets_the_old_one_go) {
  const std::string first = test_write(".zefrin-run-a.hold", ""), second = test_write(".zefrin-run-b.hold", "");
  const int fd1 = ::open(first.c_str(), O_RDWR), fd2 = ::open(second.c_str(), O_RDWR);
  ASSERT_GE(fd1, 0);
  ASSERT_GE(fd2, 0);
  {
    held_folder kept(dir_.string(), first, fd1);
    {
      held_folder moved(dir_.string(), second, fd2);
      kept = std::move(moved);
      EXPECT_FALSE(std::filesystem::exists(first));
      EXPECT_EQ(::fcntl(fd1, F_GETFD), -1);
      EXPECT_EQ(kept.fd(), fd2);
      EXPECT_EQ(kept.hold_file(), second);
      EXPECT_EQ(moved.fd(), -1);
    }
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_NE(::fcntl(fd2, F_GETFD), -1);
  }
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_EQ(::fcntl(fd2, F_GETFD), -1);
}

TEST_F(run_files_test, an_earlier_result_without_write_permission_is_kept) {
  const std::string old = test_write("old_wse.h5", "kept");
  ::chmod(old.c_str(), 0444);
  EXPECT_TRUE(read_only_file(old));
  EXPECT_FALSE(read_only_file("absent.h5"));
  EXPECT_FALSE(read_only_file(dir_.string()));  // a folder is no file to write over
  EXPECT_FALSE(stale_output_removable(old));
  const std::string block = test_error_of([&old] { note_output(old, "solution files"); });
  EXPECT_NE(block.find("  It is read-only: the run does not write over it\n"), std::string::npos) << block;
  EXPECT_EQ(test_read(old), "kept");

  test_write("input.h5", "in");
  note_input("input.h5");
  EXPECT_FALSE(stale_output_removable("./input.h5"));
  EXPECT_TRUE(stale_output_removable("stale.h5"));
}

TEST_F(run_files_test, the_named_log_takes_over_only_when_checked) {
  const std::string first = diag_def.dgfile;
  const std::string bid = test_write("child.bid", "1\n3 !# of cells\n");
  // The card names the log; lines logged before the inputs are known reach the log in use alone.
  diag_def.dgfile_pending = bid;
  diag_lib::diag_print_message("a line of the card loop");
  note_input(bid);
  const std::string block = test_error_of([] { take_named_log(); });
  EXPECT_NE(block.find("ERROR: Could not access output file\n" + bid), std::string::npos) << block;
  EXPECT_EQ(test_read(bid), "1\n3 !# of cells\n");
  EXPECT_EQ(diag_def.dgfile, first);

  // A log that is no input takes over with the lines logged since its card, after what it held.
  const std::string named = test_write("run.log", "an earlier run\n");
  diag_def.dgfile_pending = named;
  diag_lib::diag_print_message("since the card");
  take_named_log();
  EXPECT_EQ(diag_def.dgfile, named);
  EXPECT_TRUE(diag_def.dgfile_pending.empty());
  diag_lib::diag_print_message("after");
  EXPECT_EQ(test_read(named), "an earlier run\nsince the card\nafter\n");
}

}  // namespace
}  // namespace zefrin
