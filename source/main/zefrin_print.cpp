/*
 * Writes the banner that opens a run's log and the blocks that mark the start and end of the
 * simulation, passing the finished lines to the message service. The banner comes first, because
 * it empties the log. The start block then stores the processor time and the wall clock in
 * zefrin_def, and the end block subtracts them from fresh readings to get the times used. The
 * start block must therefore run before the end block, or the differences are taken from zero.
 */
#include "main/zefrin_print.h"

#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/time_lib.h"

namespace zefrin {

namespace {

constexpr int date_len = 40;

// A text centred in a field of 56 characters.
std::string centred(const std::string& s) {
  // An odd blank goes to the right: 31 characters leave 25 blanks, 12 before and 13 after. A text
  // of 56 or more comes back whole, so the blank counts cannot turn negative before the cast to an
  // unsigned size.
  const int w = 56;
  const int n = static_cast<int>(s.size());
  if (n >= w) return s;
  const int left = (w - n) / 2;
  return std::string(static_cast<std::size_t>(left), ' ') + s +
         std::string(static_cast<std::size_t>(w - n - left), ' ');
}

// Element 3 of the date record is left out, so the last three arguments come from elements 4 to 6.
std::string now_text(const time_lib::date_time& dt) {
  return time_lib::time_cal2str(date_len, dt[0], dt[1], dt[2], dt[4], dt[5], dt[6]);
}

}  // namespace

void print_header() {
  const zefrin_def_t& z = zefrin_def;
  const std::string stars = " " + std::string(58, '*');
  std::vector<std::string> lines{
      "",
      stars,
      centred("ZEFRIN Development Team"),
      centred("Coastal and Estuarine Modelling"),
      centred("ZEFRIN"),
      "           ZEFRIN2D, Version " + ffmt::f(z.version, 5, 2) + "." + ffmt::i(z.revision, 2, 2) + " " +
          (z.release ? "RELEASE" : "BETA"),
  };
  if (!z.release) lines.emplace_back("          This version is for testing purposes only!    ");
  lines.push_back("               Last updated - " + ffmt::left(z.reldate, 10));
  for (const char* l : {
           "       For the latest version, its release notes and",
           "       documentation see the ZEFRIN release page.",
           "",
           "  This program is provided as is, without warranty of any",
           "  kind. Users are responsible for checking that its results",
           "  are fit for their purpose; the developers accept no",
           "  liability for any use made of them.",
       }) {
    lines.emplace_back(l);
  }
  lines.push_back(stars);
  lines.emplace_back();

  // The log is started afresh, so each run's log begins with the banner.
  diag_lib::diag_log_open(true);
  diag_lib::diag_print_lines(lines);
  diag_lib::diag_log_close();
}

void sim_start_print() {
  zefrin_def_t& z = zefrin_def;
  z.cpu_start = time_lib::time_cpu();
  const time_lib::date_time dt = time_lib::date_and_time();
  z.clock_start = time_lib::time_jul(dt);
  // Until a progress report has been made, the start stands in for the last one, in wall clock and
  // simulation time alike.
  z.clock_last = z.clock_start;
  z.simtime_last = z.timesec;
  diag_lib::diag_print_lines({
      "",
      std::string(25, '*'),
      "  START OF SIMULATION ",
      "  " + now_text(dt),
      std::string(25, '*'),
  });
}

void sim_end_print() {
  const zefrin_def_t& z = zefrin_def;
  const time_lib::date_time dt = time_lib::date_and_time();
  const double elapsed = time_lib::time_jul(dt) - z.clock_start;
  const std::string clock_text = time_lib::time_sec2str(elapsed);
  const double speed = time_lib::time_speed(z.tdursec, elapsed);
  const std::string cpu_text = time_lib::time_sec2str(time_lib::time_cpu() - z.cpu_start);
  std::vector<std::string> lines{
      "",
      std::string(33, '*'),
      "  END OF SIMULATION ",
      "  " + now_text(dt),
      "  - Clock time: " + clock_text,
  };
  // The speed sets the run duration tdursec against the wall-clock time, so it is shown just for
  // runs with flow.
  if (z.flowflag) lines.push_back("  - Computational Speed: " + ffmt::f(speed, 8, 2));
  lines.push_back("  - CPU time:   " + cpu_text);
  lines.push_back(std::string(33, '*'));
  diag_lib::diag_print_lines(lines);
}

}  // namespace zefrin
