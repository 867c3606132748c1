// xy-series and ".tsd" time-series files.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "input/card_datetime.h"
#include "input/card_places.h"
#include "input/in_lib.h"
#include "input/in_lib_items.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/time_lib.h"

namespace zefrin::in_lib {

namespace {

// Lines after the last one a count asks for are not read: a warning names the first of them, so that rows
// past a count too small are not dropped without a word.
void warn_unread_lines(const card_file& f, int last_read, const char* what, int count) {
  for (int k = last_read + 1; k <= f.line_count(); ++k) {
    const std::string& l = f.line(k);
    if (l.find_first_not_of(" \t\r") == std::string::npos) continue;
    diag_lib::diag_print_warning(std::string(what) + " " + f.name() + " holds lines after the " + std::to_string(count) +
                                     " rows its count gives: line " + std::to_string(k) + " and those after it are not read",
                                 "  Line " + std::to_string(k) + ": " + rtrim_blanks(l));
    return;
  }
}

bool is_blank_line(const std::string& s) {
  for (char c : s)
    if (c != ' ' && c != '\t') return false;
  return true;
}

// One field of the reference date: blanks inside it are ignored, and at least one digit must remain.
bool date_field(const std::string& t, std::size_t pos, std::size_t len, int lo, int hi, int& v) {
  int digits = 0;
  v = 0;
  for (std::size_t p = pos; p < pos + len; ++p) {
    const char c = t[p];
    if (c == ' ') continue;
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    ++digits;
  }
  return digits > 0 && v >= lo && v <= hi;
}

// "mm/dd/yyyy hh:mm:ss" with `gap` blanks between date and time, from the first 20 characters of the text.
bool read_date(std::string t, int gap, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  t.resize(20, ' ');
  const std::size_t h = 10 + static_cast<std::size_t>(gap);
  if (t[2] != '/' || t[5] != '/' || t[h + 2] != ':' || t[h + 5] != ':') return false;
  for (std::size_t p = 10; p < h; ++p)
    if (t[p] != ' ') return false;
  return date_field(t, 0, 2, 1, 12, month) && date_field(t, 3, 2, 1, 31, day) &&
         date_field(t, 6, 4, 0, 9999, year) && date_field(t, h, 2, 0, 24, hour) &&
         date_field(t, h + 3, 2, 0, 59, minute) && date_field(t, h + 6, 2, 0, 59, second);
}

}  // namespace

// A value read that is not a finite number stops the run where it was read: later it would only show as a
// diverged step, naming nothing.
static void check_finite(float v, const std::string& what, const std::string& fname, int line) {
  if (std::isfinite(v)) return;
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  diag_lib::diag_print_error("Value is not a finite number in " + what + ": ", fname,
                             ff_line("  at line", static_cast<long long>(line)),
                             "  Value: " + std::string(buf, res.ptr));
}

void read_xys(const std::string& filename, int& npts, array1<float>& x, array1<float>& y) {
  const std::string fname = rtrim_blanks(filename);
  card_file f;
  open_or_stop(f, fname);
  const file_place at = reading(f);

  std::string word;
  int id = 0;
  int n = 0;
  strict_read hdr(f);
  hdr.text(word, 3).integer(id).integer(n);
  hdr.finish();
  // A negative point count is no count at all.
  if (!hdr.ok() || n < 0)
    diag_lib::diag_print_error("Problem reading header of XYS file: ", fname,
                               where_piece(f, hdr.ok() ? io_error : hdr.status()));

  std::vector<float> xv, yv;
  int st = io_ok;
  if (n == 0) {
    st = skip_line(f);
  } else {
    strict_read data(f);
    float a = 0.0f, b = 0.0f;
    for (int i = 1; i <= n; ++i) {
      data.real(a).real(b);
      if (!data.ok()) break;
      if (!std::isfinite(a) || !std::isfinite(b)) {
        data.finish();
        check_finite(std::isfinite(a) ? b : a, "XYS file", fname, f.last_line_number());
      }
      xv.push_back(a);
      yv.push_back(b);
    }
    data.finish();
    st = data.status();
  }
  if (st != io_ok) diag_lib::diag_print_error("Problem reading data in XYS file: ", fname, where_piece(f, st));
  warn_unread_lines(f, f.last_line_number(), "XYS file", n);

  npts = n;
  x.allocate(n);
  y.allocate(n);
  for (int i = 1; i <= n; ++i) {
    x(i) = xv[static_cast<std::size_t>(i - 1)];
    y(i) = yv[static_cast<std::size_t>(i - 1)];
  }
}

void read_tsd(const std::string& filename, std::string& name, std::string& units, int& nvals, int& ntimes,
              float& reftime, array1<float>& times, array2<float>& values, std::array<int, 6>* refcal) {
  const std::string fname = rtrim_blanks(filename);
  card_file f;
  open_or_stop(f, fname);
  const file_place at = reading(f);

  std::string first;
  {
    strict_read r(f);
    r.text(first);
    r.finish();
    if (!r.ok()) diag_lib::diag_print_error("Problem reading file: ", fname);
  }
  // Without the optional "TIME_SERIES" line the first line is the series line itself.
  if (first.compare(0, 11, "TIME_SERIES") != 0) f.backspace();

  const int series_line = f.next_line_number();
  std::string date;
  int ncol = 0;
  ntimes = 0;
  name.clear();
  units.clear();
  {
    strict_read r(f);
    r.text(name).text(units).integer(ncol).integer(ntimes).text(date);
    r.finish();
    if (!r.ok()) diag_lib::diag_print_error("Problem reading header in TSD file: ", fname, where_piece(f, r.status()));
  }
  const int header_end = f.last_line_number();

  if (ntimes <= 0) {
    // Every line after the header is a row, blank ones too, except the blank lines that end the file.
    int last = f.line_count();
    while (last > header_end && is_blank_line(f.line(last))) --last;
    ntimes = last - header_end;
  }

  if (ncol < 2)
    diag_lib::diag_print_error("Invalid Number of Colums in TSD File: ", fname, "  Must be equal or greater than 2");
  nvals = ncol - 1;

  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!read_date(date, 1, year, month, day, hour, minute, second) &&
      !read_date(date, 2, year, month, day, hour, minute, second))
    diag_lib::diag_print_error("Problem reading reference date in TSD file: ", fname,
                               ff_line("  at line", static_cast<long long>(series_line)),
                               "  Expected mm/dd/yyyy hh:mm:ss, found: \"" + date + "\"");
  // A reference date that does not exist would shift every time of the series.
  const std::string wrong = nonexistent_date(year, month, day, hour, minute, second);
  if (!wrong.empty())
    diag_lib::diag_print_error("Problem reading reference date in TSD file: ", fname,
                               ff_line("  at line", static_cast<long long>(series_line)),
                               "  The date \"" + date + "\" does not exist: the " + wrong);
  time_lib::calendar2julian(year, month, day, hour, minute, second, reftime);
  if (refcal != nullptr) *refcal = {year, month, day, hour, minute, second};

  // Rows are gathered first, so that a row count larger than the file allocates nothing.
  std::vector<float> tv, vv;
  for (int i = 1; i <= ntimes; ++i) {
    // Row i belongs on line header_end + i; that is the line a failure names.
    const int line = header_end + i;
    float t = 0.0f;
    strict_read r(f);
    r.real(t);
    for (int j = 1; j <= nvals && r.ok(); ++j) {
      float v = 0.0f;
      r.real(v);
      vv.push_back(v);
    }
    r.finish();
    if (!r.ok())
      diag_lib::diag_print_error("Problem reading data in TSD file: ", fname,
                                 ff_line("  at line", static_cast<long long>(line)));
    check_finite(t, "TSD file", fname, line);
    for (std::size_t k = vv.size() - static_cast<std::size_t>(nvals); k < vv.size(); ++k)
      check_finite(vv[k], "TSD file", fname, line);
    tv.push_back(t);
  }

  warn_unread_lines(f, f.last_line_number(), "TSD file", ntimes);
  times.allocate(ntimes);
  values.allocate(ntimes, nvals);
  std::size_t p = 0;
  for (int i = 1; i <= ntimes; ++i) {
    times(i) = tv[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j <= nvals; ++j) values(i, j) = vv[p++];
  }
}

}  // namespace zefrin::in_lib
