/*
 * Turns meteorological text files into arrays on the run's time axis. The field readers take one
 * record per call from a file the caller keeps open, so calls must follow the order of the
 * records. The flag open travels with the file: whichever reader meets the end closes the file and
 * clears the flag, and later calls then return at once with -4. Station files are instead read
 * whole, year by year, into growing lists that are copied to the output arrays at the end. Values
 * that are not finite stop the run in both cases.
 */
#include "meteorological/met_lib_read.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "input/card_places.h"
#include "input/in_lib_items.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/math_const.h"
#include "utilities/time_lib.h"

namespace zefrin::met_lib {

namespace {


// The text of columns first..last (1-based) without blanks; a blank field reads as zero.
std::string column_text(const std::string& line, int first, int last) {
  std::string s;
  // Columns past the end of the line add nothing, so a short line gives the same zero as a blank
  // field. Dropping blanks lets a month written as " 7" parse as 7.
  for (int c = first; c <= last && c <= static_cast<int>(line.size()); ++c)
    if (line[static_cast<std::size_t>(c - 1)] != ' ') s += line[static_cast<std::size_t>(c - 1)];
  return s.empty() ? std::string("0") : s;
}
bool column_int(const std::string& line, int first, int last, int& v) {
  long long x = 0;
  // The output v is left alone when the text is not an integer.
  if (!parse_int_item(column_text(line, first, last), x)) return false;
  v = static_cast<int>(x);
  return true;
}

// Hours from the start of the run of a calendar date and time, formed in 4-byte reals.
float record_time(int year, int month, int day, int hour, int minute) {
  // The start jhrstart must count hours from the same origin as julday for the difference to be
  // run time. An hour of 6 and a minute of 30 add 6.5.
  return static_cast<float>(24 * time_lib::julday(year, month, day)) + static_cast<float>(hour) +
         static_cast<float>(minute) / 60.0f - zefrin_def.jhrstart;
}

void close_file(card_file& f, bool& open) {
  // Assigning a fresh card_file discards the old one with its name and position, so callers that
  // want these for a message must take them first.
  f = card_file{};
  open = false;
}

// Reads one Oceanweather snapshot header; false when it cannot be read.
bool read_owi_header(card_file& f, float& time) {
  std::string line;
  if (!f.read_line(line)) return false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  // One unreadable date field fails the header just as the end of the file does, and the callers
  // then close the file with status -1.
  if (!column_int(line, 69, 72, year) || !column_int(line, 73, 74, month) || !column_int(line, 75, 76, day) ||
      !column_int(line, 77, 78, hour) || !column_int(line, 79, 80, minute))
    return false;
  time = record_time(year, month, day, hour, minute);
  return true;
}

// A field value that is not a number stops the run at its line: later it would only show as a diverged
// step, naming nothing.
[[noreturn]] void not_finite(card_file& f, bool& open, std::string_view kind, float x) {
  // Name and place are copied before close_file resets f. The function is declared not to return,
  // so it relies on diag_print_error ending the run.
  const std::string name = f.name();
  const std::string where = in_lib::where_piece(f, io_ok);
  close_file(f, open);
  diag_lib::diag_print_error("Value is not a finite number in " + std::string(kind), "  File: " + name, where,
                             in_lib::value_piece(x));
}

// One block of nrow x ncol values in array order (rows fastest) in one free-format read.
bool read_owi_block(card_file& f, bool& open, std::string_view kind, int nrow, int ncol, array2<float>& a) {
  in_lib::strict_read r(f);
  // The row index runs innermost: with 3 rows the order is a(1,1), a(2,1), a(3,1), a(1,2).
  for (int j = 1; j <= ncol; ++j)
    for (int i = 1; i <= nrow; ++i) {
      r.real(a(i, j));
      // The test waits for r.ok(), so a failed read is reported through the return value and not
      // as a value that is not finite.
      if (r.ok() && !std::isfinite(a(i, j))) {
        r.finish();
        not_finite(f, open, kind, a(i, j));
      }
    }
  r.finish();
  return r.ok();
}

}  // namespace

void read_wind_owi(card_file& f, bool& open, int nrow, int ncol, float& time, array2<float>& u, array2<float>& v,
                   int& status) {
  const file_place at = reading(f);
  if (!open) {
    status = -4;
    return;
  }
  // The header date goes to a copy, and time changes only once the header has been read in full.
  float t = time;
  if (!read_owi_header(f, t)) {
    close_file(f, open);
    diag_lib::diag_print_warning("End of Oceanweather Wind File Reached");
    status = -1;
    return;
  }
  time = t;
  status = 0;
  // The y block follows the x block in the file, so it is read only if x succeeded. Values go
  // straight into the arrays: after -2 or -3 time is already that of the broken record, and u and
  // v may hold part of it.
  if (!read_owi_block(f, open, "Oceanweather Wind File", nrow, ncol, u)) status = -2;
  else if (!read_owi_block(f, open, "Oceanweather Wind File", nrow, ncol, v)) status = -3;
  if (status != 0) {
    close_file(f, open);
    diag_lib::diag_print_warning("Missing data in Oceanweather Wind File");
  }
}

void read_pres_owi(card_file& f, bool& open, int nrow, int ncol, float& time, array2<float>& p, int& status) {
  const file_place at = reading(f);
  if (!open) {
    status = -4;
    return;
  }
  float t = time;
  if (!read_owi_header(f, t)) {
    close_file(f, open);
    diag_lib::diag_print_warning("End of Oceanweather Pressure File Reached");
    status = -1;
    return;
  }
  time = t;
  if (!read_owi_block(f, open, "Oceanweather Pressure File", nrow, ncol, p)) {
    close_file(f, open);
    diag_lib::diag_print_warning("Missing data in Oceanweather Pressure File");
    status = -2;
    return;
  }
  // Scaling waits until the block is complete, so an array left by status -2 has not been
  // converted. It runs over the whole of p, and 1013.25 becomes 101325.
  for (float& x : p) x *= 100.0f;  // hPa to Pa
  status = 0;
}

// The file holds all speeds first and then all directions, so components can only be formed in a
// second sweep over the same cells. Until then u serves as storage for the speed.
void read_met_spddir(card_file& f, bool& open, int nrow, int ncol, float& time, array2<float>& u, array2<float>& v,
                     int& status) {
  const file_place at = reading(f);
  if (!open) {
    status = -4;
    return;
  }
  // Kept here because both lambdas below close the file, which clears its name.
  const std::string name = f.name();
  auto ended = [&]() {
    close_file(f, open);
    diag_lib::diag_print_warning("End of Meteorologic Fleet File Reached");
    status = -1;
  };
  auto invalid = [&](const card_file& g, int st) {
    const std::string where = in_lib::where_piece(g, st);
    close_file(f, open);
    diag_lib::diag_print_error("Invalid format for Meteorologic Fleet File", "  File: " + name, where);
  };
  std::string line;
  if (!f.read_line(line)) return ended();
  int year = 0, month = 0, day = 0, hour = 0;
  // A date that cannot be read stops the run here, unlike in the Oceanweather readers, where it
  // counts as the end of the file.
  if (!column_int(line, 1, 4, year) || !column_int(line, 5, 6, month) || !column_int(line, 7, 8, day) ||
      !column_int(line, 9, 10, hour))
    invalid(f, io_error);
  time = record_time(year, month, day, hour, 0);
  for (int pass = 1; pass <= 2; ++pass) {
    for (int i = 1; i <= nrow; ++i) {
      for (int j = 1; j <= ncol; ++j) {
        float x = 0.0f;
        // A new strict_read for each value keeps to the layout of one number per line.
        in_lib::strict_read r(f);
        r.real(x);
        r.finish();
        // The file may end in the middle of a record. Then time has already moved on and u can
        // hold a mix of speeds and components, so the arrays are usable only with status 0.
        if (r.status() == io_end) return ended();
        if (!r.ok()) invalid(f, r.status());
        if (!std::isfinite(x)) not_finite(f, open, "Meteorologic Fleet File", x);
        if (pass == 1) {
          u(i, j) = x;
        } else {
          // The speed must be saved before u is overwritten, since v needs it too. The minus signs
          // turn the direction the wind comes from into the one it blows to: 10 m/s from 270
          // degrees gives u = 10 and v = 0.
          const float w = u(i, j);
          u(i, j) = -w * std::sin(x * deg2rad_f);
          v(i, j) = -w * std::cos(x * deg2rad_f);
        }
      }
    }
  }
  status = 0;
}

void read_met_uvp(card_file& f, bool& open, int nrow, int ncol, float& time, array2<float>& u, array2<float>& v,
                  array2<float>& p, float increment, int& status) {
  const file_place at = reading(f);
  status = 0;
  if (!open) {
    status = -4;
    return;
  }
  // These files carry no date, so time is counted up from the caller's value, and before the data
  // are read. For a first record at hour 0 with an increment of 3 the caller must pass -3; at the
  // end of the file time has still advanced.
  time += increment;
  for (int i = 1; i <= nrow; ++i) {
    for (int j = 1; j <= ncol; ++j) {
      in_lib::strict_read r(f);
      r.real(u(i, j)).real(v(i, j)).real(p(i, j));
      r.finish();
      if (r.status() == io_end) {
        close_file(f, open);
        diag_lib::diag_print_warning("End of Meteorologic Single File Reached");
        status = -1;
        return;
      }
      if (!r.ok()) {
        const std::string name = f.name();
        const std::string where = in_lib::where_piece(f, r.status());
        close_file(f, open);
        diag_lib::diag_print_error("Invalid format for Meteorologic Single File", "  File: " + name, where);
      }
      for (const float x : {u(i, j), v(i, j), p(i, j)})
        if (!std::isfinite(x)) not_finite(f, open, "Meteorologic Single File", x);
    }
  }
}

void read_stdmetfile(const std::string& station, const std::string& folder, float tstart, float tend, int& n,
                     array1<float>& times, array1<float>& speed, array1<float>& direction, array1<float>* pressure) {
  // Only the two years are used; the other parts are overwritten by the second call and ignored.
  int y1 = 0, y2 = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  time_lib::julian2calendar(tstart, y1, mo, d, h, mi, s);
  time_lib::julian2calendar(tend, y2, mo, d, h, mi, s);
  // Sub-hourly files hold more records than hours, so the lists grow as records come.
  std::vector<float> t, w, dir, pr;
  std::vector<std::string> files;
  constexpr float one_hour = 0.041667f;  // day
  // A run from December to February opens two files. Taking the years in rising order keeps the
  // joined lists in time order if each file is.
  for (int year = y1; year <= y2; ++year) {
    const std::string name = folder + station + "h" + std::to_string(year) + ".txt";
    files.push_back("  File: " + name);
    if (!file_exists(name)) diag_lib::diag_print_error("Could not find Met Station File: " + name);
    card_file f;
    in_lib::open_or_stop(f, name);
    const file_place at = reading(f);
    std::string line;
    // The first two lines are skipped without being parsed.
    f.read_line(line);
    f.read_line(line);
    // Read to the end of the file (or past the end of the run): a file of sub-hourly records holds far
    // more lines than a year has hours.
    while (f.read_line(line)) {
      int iy = 0, im = 0, id = 0, ih = 0, imin = 0;
      float wd = 0.0f, ws = 0.0f, skip = 0.0f, p = 0.0f;
      list_reader r(line);
      r >> iy >> im >> id >> ih >> imin >> wd >> ws;
      // Direction and speed are items 6 and 7; five unused items stand between them and the
      // pressure, item 13. All must be present for the line to count as a record.
      for (int q = 8; q <= 12; ++q) r >> skip;
      r >> p;
      if (!r.ok() || r.last_null()) {
        // The records end at a line that is not one; said unless it is blank, so that a mistyped record does
        // not drop the rest of the year without a word.
        if (line.find_first_not_of(" \t\r") != std::string::npos)
          diag_lib::diag_print_warning("Met Station File " + name + " line " + std::to_string(f.last_line_number()) +
                                           " is not a record (year, month, day, hour, minute, direction, speed, ...): "
                                           "its records end there and the lines after it are not read",
                                       "  Line " + std::to_string(f.last_line_number()) + ": " + rtrim_blanks(line));
        break;
      }
      for (const float x : {wd, ws, p})
        if (!std::isfinite(x)) {
          // The helper needs a flag to clear; this file belongs to the loop, so a local one will
          // do.
          bool open = true;
          not_finite(f, open, "Met Station File", x);
        }
      // A direction of 999 or a speed of 99 marks the record as not valid. It is skipped and
      // reading goes on, whereas a line that does not parse ends the file.
      if (std::fabs(wd - 999.0f) < 1e-4f || std::fabs(ws - 99.0f) < 1e-4f) continue;
      float jd = 0.0f;
      time_lib::calendar2julian(iy, im, id, ih, imin, 0, jd);
      // Both margins are in days, like jd, so one hour is 1/24. The records are taken to be in
      // time order, as the first one past the end stops the reading of this file.
      if (jd > tend + one_hour) break;
      if (jd >= tstart - one_hour) {
        // A record 0.02 days before the start would lie at -0.48 h and is set to 0. With
        // sub-hourly data several records can land there.
        t.push_back(std::max(24.0f * (jd - tstart), 0.0f));
        w.push_back(ws);
        dir.push_back(wd);
        pr.push_back(p);
      }
    }
  }
  // A year without usable records is accepted as long as another year supplies some; only an empty
  // total stops the run, with the files tried in the message.
  if (t.empty()) {
    std::vector<std::string> pieces{"No valid data found for Met Station: ", station};
    pieces.insert(pieces.end(), files.begin(), files.end());
    pieces.emplace_back(" Remove station or replace with another");
    diag_lib::diag_print_error_v(pieces);
  }
  n = static_cast<int>(t.size());
  times.allocate(n);
  speed.allocate(n);
  direction.allocate(n);
  if (pressure) pressure->allocate(n);
  for (int k = 1; k <= n; ++k) {
    // The output arrays count from 1 and the vectors from 0.
    const auto q = static_cast<std::size_t>(k - 1);
    times(k) = t[q];
    speed(k) = w[q];
    direction(k) = dir[q];
    if (pressure) (*pressure)(k) = pr[q];
  }
}

void check_series_finite(const std::string& file, const std::string& path, const std::string& what, int n,
                         const array1<float>& a) {
  // The second bound keeps the loop inside the array when n is larger than its size.
  for (int i = 1; i <= n && i <= a.size(); ++i)
    if (!std::isfinite(a(i)))
      diag_lib::diag_print_error("Value is not a finite number in: " + file, "  Path: " + path,
                                 "  " + what + " " + std::to_string(i), in_lib::value_piece(a(i)));
}

}  // namespace zefrin::met_lib
