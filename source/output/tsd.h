// Writers of time-series (".tsd") files: a header, then one line per time. in_lib::read_tsd reads them.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin::out_lib {

// Creates (or starts afresh) the file with its two header lines: "TIME_SERIES", then the quoted name and
// units, the column count (nvals + 1), the row count (0: unknown) and the quoted reference date
// "mm/dd/yyyy hh:mm:ss". The reference date is a day number (from 30 December 1899, fraction the time of
// day) in 8 bytes, rounded to the second: a 4-byte day number resolves only minutes today. A continued run
// (the echo of a nested string) keeps the file it continues up to `first_time`, the first time (the file's
// seconds) it writes, and appends: it writes again from there what the run it continues wrote.
void open_tsd(const std::string& file, const std::string& name, const std::string& units, int nvals, int nrows,
              double refday, float first_time = 0.0f);

// Appends one line: the time (F13.3), a blank, then the values (F11.4), 10000 to a line. A missing file
// stops the run with "Could not find output file: ".
void append_tsd(const std::string& file, int nvals, float time, const array1<float>& values);

// The older single-call writer, kept for callers of its layout: no "TIME_SERIES" line, a free-format header
// line (name, units, nvals, nrows and the date with blanks for leading zeros, "m/d/yyyy h:m:s" each part
// right-aligned in 2 characters) and free-format rows "time value...". values is (nrows, nvals). Mode 0 or
// below writes the header only, mode 1 the header and the rows, mode 2 or above appends the rows; at least
// one row is written. The file must exist already: else the run stops with "Could not open file: ".
void write_tsd(const std::string& file, const std::string& name, int mode, const std::string& units, int nvals,
               int nrows, double refday, const array1<float>& times, const array2<float>& values);

}  // namespace zefrin::out_lib
