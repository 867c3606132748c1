// The cut of a text file of time records (see series_files.h).
#include "output/series_files.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "output/hotstart_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"

namespace zefrin {

double printed_time_tolerance(double hours, int digits) {
  const double a = std::fabs(hours);
  const double unit = a > 0.0 ? std::pow(10.0, std::floor(std::log10(a)) - (digits - 1)) : 0.0;
  return std::max(0.5 * unit, 1e-6);
}

// strtod skips leading blanks and also accepts "nan", which cut_series_after has to handle.
// Without a number, hours is left unchanged.
bool first_item_time(const std::string& line, double& hours) {
  const char* s = line.c_str();
  char* end = nullptr;
  const double t = std::strtod(s, &end);
  if (end == s) return false;
  hours = t;
  return true;
}

int cut_series_after(const std::string& file, double hours, double tol, const series_record_time& record_time) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::size_t cut = std::string::npos;
  int dropped = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    const std::size_t next = eol == std::string::npos ? text.size() : eol + 1;
    std::string line = text.substr(pos, (eol == std::string::npos ? text.size() : eol) - pos);
    // Taken off the copy that record_time sees; the text that is kept retains it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    double t = 0.0;
    if (record_time(line, t)) {
      // A time that is no number is later than any: nothing after it can be trusted to be in order.
      if (cut == std::string::npos && !(t <= hours + tol)) cut = pos;
      // Once the cut is set, later records count as dropped even if their times are earlier.
      if (cut != std::string::npos) ++dropped;
    }
    pos = next;
  }
  if (cut == std::string::npos) return 0;
  int fd = -1;
  // Created beside the file so that the rename stays within one file system.
  const std::string part = create_temporary_beside(file, fd);
  if (part.empty()) diag_lib::diag_print_error("Could not write output file " + file);
  ::close(fd);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(cut));
    // Closed before the test, so an error in writing out the buffer is caught before the rename
    // replaces the old file.
    out.close();
    if (!out) {
      std::remove(part.c_str());
      diag_lib::diag_print_error("Could not write output file " + file);
    }
  }
  if (std::rename(part.c_str(), file.c_str()) != 0) {
    std::remove(part.c_str());
    diag_lib::diag_print_error("Could not write output file " + file);
  }
  return dropped;
}

double restart_time_tolerance(int digits) {
  return printed_time_tolerance(static_cast<double>(hot_def.hotstarttime), digits);
}

}  // namespace zefrin
