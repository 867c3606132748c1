// Writers of time-series files (see tsd.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "output/out_files.h"
#include "output/tsd.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"
#include "utilities/time_lib.h"

namespace zefrin::out_lib {

namespace {
// Writes time series as text in two layouts. open_tsd starts or continues a file and append_tsd
// adds one time to it, so open_tsd must come first; write_tsd does header and rows in one call, on
// a file that already exists. Both headers get their date through to_calendar, and a stream that
// has failed is reported as an error.
constexpr int values_per_line = 10000;

struct calendar {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
};

// Whole seconds of the day number, then the calendar day and the time of day.
calendar to_calendar(double refday) {
  // Rounding to whole seconds before the split lets a carry reach the day: 0.99999999 becomes
  // 86400 seconds, so day 1 at 00:00:00 and not a time with 60 seconds.
  const long long total = std::llround(refday * 86400.0);
  long long day = total / 86400;
  long long sec = total % 86400;
  // Integer division cuts towards zero, so a negative day number needs a shift: -0.25 gives day 0
  // and -21600 seconds, which becomes day -1 at 64800 seconds, 18:00.
  if (sec < 0) {
    sec += 86400;
    day -= 1;
  }
  calendar c;
  time_lib::gregdate(static_cast<int>(day), c.y, c.mo, c.d);
  c.h = static_cast<int>(sec / 3600);
  c.mi = static_cast<int>(sec / 60 % 60);
  c.s = static_cast<int>(sec % 60);
  return c;
}

// Free-format real: the shortest text that reads back as the same 4-byte value.
std::string free_real(float v) {
  char buf[32];
  // Nine significant digits always restore a 4-byte real, so the loop ends with a usable text. 0.1
  // passes at 6 digits, 16777216 only at 8.
  for (int p = 6; p <= 9; ++p) {
    std::snprintf(buf, sizeof buf, "%.*G", p, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}
}  // namespace

void open_tsd(const std::string& file, const std::string& name, const std::string& units, int nvals, int nrows,
              double refday, float first_time) {
  const calendar c = to_calendar(refday);
  const int y = c.y, mo = c.mo, d = c.d, h = c.h, mi = c.mi, s = c.s;
  std::ostringstream header;
  header << "TIME_SERIES\n"
         << "\"" << name << "\"  \"" << units << "\"  " << ffmt::i(nvals + 1, 6) << "  " << ffmt::i(nrows, 6) << "  \""
         << ffmt::i(mo, 2, 2) << "/" << ffmt::i(d, 2, 2) << "/" << ffmt::i(y, 4) << " " << ffmt::i(h, 2, 2) << ":"
         << ffmt::i(mi, 2, 2) << ":" << ffmt::i(s, 2, 2) << "\"\n";
  // The times are printed to a thousandth of a second.
  const double keep_before = (static_cast<double>(first_time) - 0.001) / 3600.0;
  std::ofstream out;
  // The limit is in hours, just below first_time, so a record at first_time itself is not kept and
  // then written twice.
  open_records(out, out_kind::nest_echo, file, header.str(), record_seconds_first, keep_before);
  if (!out) diag_lib::diag_print_error("Could not write output file: ", file);
}

void append_tsd(const std::string& file, int nvals, float time, const array1<float>& values) {
  // Checked first because opening for append would create a missing file, one without a header.
  if (!file_exists(file)) diag_lib::diag_print_error("Could not find output file: ", file);
  std::string line = ffmt::f(time, 13, 3) + " ";
  for (int k = 1; k <= nvals; ++k) {
    // The break comes before value 10001, 20001 and so on; continuation lines carry no time.
    if (k > 1 && (k - 1) % values_per_line == 0) line += "\n";
    line += ffmt::f(values(k), 11, 4);
  }
  std::ofstream out(file, std::ios::app);
  out << line << "\n";
  if (!out) diag_lib::diag_print_error("Could not write output file: ", file);
}

void write_tsd(const std::string& file, const std::string& name, int mode, const std::string& units, int nvals,
               int nrows, double refday, const array1<float>& times, const array2<float>& values) {
  if (!file_exists(file)) diag_lib::diag_print_error("Could not open file: ", file, "  File does not exist");
  note_output(file, "time-series file");
  // Modes up to 1 empty the file before writing; from 2 on, earlier contents stay.
  std::ofstream out(file, mode >= 2 ? std::ios::app : std::ios::trunc);
  if (mode <= 1) {
    const calendar c = to_calendar(refday);
    out << " " << name << " " << units << " " << nvals << " " << nrows << " " << ffmt::i(c.mo, 2) << "/"
        << ffmt::i(c.d, 2) << "/" << ffmt::i(c.y, 4) << " " << ffmt::i(c.h, 2) << ":" << ffmt::i(c.mi, 2) << ":"
        << ffmt::i(c.s, 2) << "\n";
  }
  if (mode >= 1) {
    // With nrows at 0 one row is still written, so times and values must hold a first row.
    for (int j = 1; j <= std::max(nrows, 1); ++j) {
      std::string line = " " + free_real(times(j));
      for (int k = 1; k <= nvals; ++k) line += " " + free_real(values(j, k));
      out << line << "\n";
    }
  }
  if (!out) diag_lib::diag_print_error("Could not write output file: ", file);
}

}  // namespace zefrin::out_lib
