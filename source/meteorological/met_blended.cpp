// The Blended Sea Winds daily files: 6-hourly global wind fields, one file per day, each a sequence of
// binary records in big-endian byte order, every record framed by its byte length (a 4-byte big-endian
// integer) before and after its data. A day holds four pairs of records, at 00, 06, 12 and 18 h: the x
// components, then the y components, each the whole field of nrow x ncol 4-byte reals in array order
// (first index fastest). No setting selects the format; a run never reaches this reader.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "meteorological/met_lib_read.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/time_lib.h"

namespace zefrin::met_lib {

namespace {

constexpr double record_step = 6.0;  // hours between records

// The run's start on the scale of the day counts, in hours, in 8 bytes: a 4-byte day count resolves only
// minutes, and the records must be found by their hour.
double start_hours() {
  const zefrin_def_t& z = zefrin_def;
  return 24.0 * static_cast<double>(time_lib::julday(z.iyr, z.imon, z.iday)) + static_cast<double>(z.ihr) +
         static_cast<double>(z.imin) / 60.0 + static_cast<double>(z.isec) / 3600.0;
}

std::uint32_t big_endian_u32(const unsigned char* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
}

// One framed record of n big-endian reals into a (array order); false when the frame or the data is not
// there.
bool read_record(std::ifstream& in, int n, array2<float>& a) {
  const std::size_t nbytes = static_cast<std::size_t>(n) * 4;
  unsigned char head[4], tail[4];
  if (!in.read(reinterpret_cast<char*>(head), 4) || big_endian_u32(head) != nbytes) return false;
  std::vector<unsigned char> data(nbytes);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(nbytes))) return false;
  if (!in.read(reinterpret_cast<char*>(tail), 4) || big_endian_u32(tail) != nbytes) return false;
  float* out = a.data();
  for (int k = 0; k < n; ++k) {
    const std::uint32_t bits = big_endian_u32(&data[static_cast<std::size_t>(k) * 4]);
    float v = 0.0f;
    static_assert(sizeof v == sizeof bits);
    std::memcpy(&v, &bits, sizeof v);
    out[k] = v;
  }
  return true;
}

}  // namespace

std::string blended_winds_file(const std::string& prefix, int year, int month, int day) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
  return rtrim_blanks(prefix) + date;
}

float blended_record_before_start() {
  const double s = start_hours();
  return static_cast<float>(std::floor(s / record_step + 1e-9) * record_step - s);
}

void read_blended_winds(const std::string& prefix, float& time, array2<float>& u, array2<float>& v, int& status) {
  status = 0;
  const int nrow = u.size(1), ncol = u.size(2);
  // The first record time at or after the one asked for, on the 6-hourly marks of the calendar: an hour
  // past 18 h is the next day's 00 h record.
  const double start = start_hours();
  const double mark = std::ceil((start + static_cast<double>(time)) / record_step - 1e-9) * record_step;
  const double dayd = std::floor(mark / 24.0);
  const int hour = static_cast<int>(std::lround(mark - 24.0 * dayd));
  int year = 0, month = 0, day = 0;
  time_lib::gregdate(static_cast<int>(dayd), year, month, day);
  const std::string file = blended_winds_file(prefix, year, month, day);
  diag_lib::diag_console_line(" Reading Blended Sea Winds File: " + file);
  if (!file_exists(file)) diag_lib::diag_print_error("Could not find Blended Sea Winds file: " + file);
  std::ifstream in(file, std::ios::binary);
  if (!in) diag_lib::diag_print_error("Could not open Blended Sea Winds file: " + file);
  const int pairs = hour / 6 + 1;
  for (int n = 1; n <= pairs; ++n) {
    const bool ok = read_record(in, nrow * ncol, u) && read_record(in, nrow * ncol, v);
    if (!ok)
      diag_lib::diag_print_error("Problem reading Blended Sea Winds file: " + file,
                                 "  Record pair " + std::to_string(n) + " of " + std::to_string(pairs) + " (the " +
                                     std::to_string(6 * (n - 1)) + " h fields)",
                                 "  Each record must hold " + std::to_string(nrow) + " x " + std::to_string(ncol) +
                                     " big-endian 4-byte reals between its length markers");
  }
  for (const array2<float>* a : {&u, &v})
    for (const float x : *a)
      if (!std::isfinite(x))
        diag_lib::diag_print_error("Value is not a finite number in Blended Sea Winds file: " + file,
                                   "  The " + std::to_string(hour) + " h fields");
  // The time of the record read.
  time = static_cast<float>(mark - start);
}

}  // namespace zefrin::met_lib
