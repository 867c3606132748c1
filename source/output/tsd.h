// Writers of time-series (".tsd") files: a header, then one line per time. in_lib::read_tsd reads them.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin::out_lib {

// Creates (or starts afresh) the file with its two header lines: "TIME_SERIES", then the quoted name and
// units, the column count (nvals + 1), the row count (0: unknown) and the quoted reference date
// "mm/dd/yyyy hh:mm:ss". The reference date is a day number (from 30 December 1899, fraction the time of
// day) in 8 bytes, rounded to the second: a 4-byte day number resolves only minutes today.
void open_tsd(const std::string& file, const std::string& name, const std::string& units, int nvals, int nrows,
              double refday);

// Appends one line: the time (F13.3), a blank, then the values (F11.4), 10000 to a line. A missing file
// stops the run with "Could not find output file: ".
void append_tsd(const std::string& file, int nvals, float time, const array1<float>& values);

}  // namespace zefrin::out_lib
