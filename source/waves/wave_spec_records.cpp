// The records of the spectrum input (the spectrum file, or "nest.dat" in its place) and of the second
// spectrum file, read line by line and checked against the file's own counts. A list-directed read would
// run on into the next line, so a record one line short would take the next record's header as densities
// and every later record would be read shifted; here the frequency list and the densities of a record must
// fill whole lines, a header must hold its values on its own line, and every value must be a number that
// means something, or the run stops naming the file and the line. At set-up every record of the inputs is
// walked once, so that a record broken anywhere stops the run before the first spectrum is run.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "utilities/diag_lib.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

std::string at_line(const card_file& f) {
  return "  File: " + f.name() + ", line " + std::to_string(f.last_line_number());
}

// The next line that holds anything but blanks; false at the end of the file.
bool next_filled_line(card_file& f, std::string& line) {
  while (f.read_line(line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) return true;
  return false;
}

// Items left on a line after the values a list needs (a lone slash ends the line).
int items_left(list_reader& r) {
  int n = 0;
  for (;;) {
    std::string item;
    r.read(item);
    if (!r.ok() || r.last_null()) return n;
    ++n;
  }
}

std::string stamp_text(double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

const char* const header_names[8] = {"time stamp",  "wind speed", "wind direction", "peak frequency",
                                     "water level", "location x", "location y",     "location wave height"};

}  // namespace

int read_value_lines(card_file& f, int n, float* into, const value_name& name, value_kind kind,
                     const std::string& what) {
  int k = 0, first = 0;
  float before = 0.0f;
  std::string line;
  while (k < n) {
    if (!next_filled_line(f, line)) return k;
    if (first == 0) first = f.last_line_number();
    list_reader r(line);
    while (k < n) {
      float v = 0.0f;
      r.read(v);
      if (r.status() == io_end) break;
      if (!r.ok() || r.last_null()) read_stop(name(k), f);
      check_value(name(k), v, f, kind == value_kind::density);
      if (kind == value_kind::frequency && !(v > 0.0f && (k == 0 || v > before)))
        diag_lib::diag_print_error(v > 0.0f ? "The frequencies of the spectrum input must rise: " + name(k)
                                            : "Wave input value must be positive: " + name(k),
                                   "  Value: " + list_text(v) + (k > 0 ? " after " + list_text(before) : std::string()),
                                   at_line(f));
      before = v;
      if (into) into[k] = v;
      ++k;
    }
    if (k < n) continue;
    const int left = items_left(r);
    if (left > 0)
      diag_lib::diag_print_error(what + " does not fill whole lines",
                                 "  Its " + std::to_string(n) + " values, from line " + std::to_string(first) +
                                     ", end inside line " + std::to_string(f.last_line_number()) + " (" +
                                     std::to_string(left) + (left == 1 ? " value" : " values") + " left over)",
                                 "  A line is missing, or one too many", at_line(f));
  }
  return k;
}

bool read_record_header(card_file& f, int most, record_header& h) {
  std::string line;
  if (!next_filled_line(f, line)) return false;
  // A header of a nested location is read from its first 150 characters.
  list_reader r(most > 5 ? line.substr(0, 150) : line);
  int got = 0;
  for (; got < most; ++got) {
    double v = 0.0;
    r.read(v);
    if (r.status() == io_end || (r.ok() && r.last_null() && got >= 5)) break;
    if (!r.ok() || r.last_null()) read_stop(std::string("spectrum record header, ") + header_names[got], f);
    if (got == 0) {
      h.stamp = v;
    } else {
      h.values[static_cast<std::size_t>(got - 1)] = static_cast<float>(v);
    }
  }
  if (got < 5)
    diag_lib::diag_print_error("A spectrum record header holds " + std::to_string(got) + " of its 5 values",
                               "  Time stamp, wind speed, wind direction, peak frequency and water level",
                               at_line(f));
  // Values after those the header needs are ignored.
  h.count = got;
  // An index, or a date code YYYYMMDDHHMM: both split into integers.
  if (!(h.stamp >= 0.0 && h.stamp < 1.0e12))
    diag_lib::diag_print_error("Wave input value out of range: time stamp", "  Value: " + stamp_text(h.stamp),
                               "  An index of 0 or more, or a date code YYYYMMDDHHMM", at_line(f));
  for (int k = 1; k < got; ++k) {
    // Speeds, frequencies and heights are magnitudes; directions, levels and positions take any sign.
    const bool magnitude = k == 1 || k == 3 || k == 7;
    check_value(header_names[k], h.values[static_cast<std::size_t>(k - 1)], f, magnitude);
  }
  return true;
}

bool read_densities(card_file& f, int nfreq, int ndir, float* into) {
  const auto name = [ndir](int k) {
    return "spectral density (frequency " + std::to_string(k / ndir + 1) + ", direction " +
           std::to_string(k % ndir + 1) + ")";
  };
  const int n = nfreq * ndir;
  std::vector<float> kept;
  if (into == nullptr) {
    kept.resize(static_cast<std::size_t>(n));
    into = kept.data();
  }
  return read_value_lines(f, n, into, name, value_kind::density,
                          "A spectrum record (" + std::to_string(nfreq) + " x " + std::to_string(ndir) +
                              " densities)") == n;
}

void read_frequency_list(card_file& f, int n, float* into) {
  const auto name = [](int k) { return "frequency " + std::to_string(k + 1); };
  if (read_value_lines(f, n, into, name, value_kind::frequency, "The frequency list") < n)
    diag_lib::diag_print_error("The spectrum input ends inside its frequency list",
                               "  " + std::to_string(n) + " frequencies expected",
                               "  File: " + f.name() + ", line " + std::to_string(f.line_count()));
}

void check_records(card_file& f, int nfreq, int ndir, int spectra, bool nest_lines) {
  const int at = f.next_line_number();
  int records = 0;
  for (bool ended = false; !ended;) {
    for (int p = 1; p <= spectra; ++p) {
      record_header h;
      if (!read_record_header(f, nest_lines || p > 1 ? 8 : 5, h)) {
        if (p > 1) ended_in_record(f);
        ended = true;
        break;
      }
      if (!read_densities(f, nfreq, ndir, nullptr)) ended_in_record(f);
    }
    if (!ended) ++records;
  }
  if (records == 0)
    diag_lib::diag_print_error("The spectrum input holds no spectrum record",
                               "  File: " + f.name() + ", line " + std::to_string(f.line_count()));
  f.set_next_line(at);
}

bool records_left(const card_file& f) {
  for (int n = f.next_line_number(); n <= f.line_count(); ++n)
    if (f.line(n).find_first_not_of(" \t\r") != std::string::npos) return true;
  return false;
}

void ended_in_record(const card_file& f) {
  console_line("end of file encountered reading boundary spectrum");
  diag_lib::diag_print_error("The spectrum input ends inside a record",
                             "  File: " + f.name() + ", line " + std::to_string(f.line_count()));
}

}  // namespace zefrin::wave_lib
