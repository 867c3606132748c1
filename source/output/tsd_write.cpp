// Writers of time-series files (see tsd.h).
#include <cmath>
#include <fstream>
#include <string>

#include "output/tsd.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/time_lib.h"

namespace zefrin::out_lib {

namespace {
constexpr int values_per_line = 10000;
}

void open_tsd(const std::string& file, const std::string& name, const std::string& units, int nvals, int nrows,
              double refday) {
  // Whole seconds of the reference date, then the calendar day and the time of day.
  const long long total = std::llround(refday * 86400.0);
  long long day = total / 86400;
  long long sec = total % 86400;
  if (sec < 0) {
    sec += 86400;
    day -= 1;
  }
  int y = 0, mo = 0, d = 0;
  time_lib::gregdate(static_cast<int>(day), y, mo, d);
  const int h = static_cast<int>(sec / 3600), mi = static_cast<int>(sec / 60 % 60), s = static_cast<int>(sec % 60);
  std::ofstream out(file, std::ios::trunc);
  out << "TIME_SERIES\n"
      << "\"" << name << "\"  \"" << units << "\"  " << ffmt::i(nvals + 1, 6) << "  " << ffmt::i(nrows, 6) << "  \""
      << ffmt::i(mo, 2, 2) << "/" << ffmt::i(d, 2, 2) << "/" << ffmt::i(y, 4) << " " << ffmt::i(h, 2, 2) << ":"
      << ffmt::i(mi, 2, 2) << ":" << ffmt::i(s, 2, 2) << "\"\n";
  if (!out) diag_lib::diag_print_error("Could not write output file: ", file);
}

void append_tsd(const std::string& file, int nvals, float time, const array1<float>& values) {
  if (!file_exists(file)) diag_lib::diag_print_error("Could not find output file: ", file);
  std::string line = ffmt::f(time, 13, 3) + " ";
  for (int k = 1; k <= nvals; ++k) {
    if (k > 1 && (k - 1) % values_per_line == 0) line += "\n";
    line += ffmt::f(values(k), 11, 4);
  }
  std::ofstream out(file, std::ios::app);
  out << line << "\n";
  if (!out) diag_lib::diag_print_error("Could not write output file: ", file);
}

}  // namespace zefrin::out_lib
