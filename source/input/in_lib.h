// Readers of the plain-text input files: xy-series and ".tsd" time-series files, steps of TARVEN fort.63 and
// fort.64 global output, and ASCII dataset files (".dat"). They parse and store what the file holds, with no
// unit conversion and no mapping onto the grid; every failure ends the run through the message service,
// naming the file and, where it is known, the line.
#pragma once

#include <array>
#include <string>

#include "input/card_file.h"
#include "utilities/arrays.h"

namespace zefrin::in_lib {

// ---------------------------------------------------------------------------------------------------------
// Time series

// xy-series file: a header line (word, integer, point count n), then x1 y1 x2 y2 ... xn yn in free format.
// x and y are (re)allocated with n elements.
void read_xys(const std::string& filename, int& npts, array1<float>& x, array1<float>& y);

// ".tsd" file: an optional "TIME_SERIES" line, the series line (name, units, column count with the time
// column, row count (0 or less: counted), reference date "mm/dd/yyyy hh:mm:ss"), then one row per time.
// nvals = columns - 1; reftime is the reference date as a day count; values(i, j) is value j of row i.
// refcal, when given, receives the reference date's fields (year, month, day, hour, minute, second), for
// callers that need the date finer than a 4-byte day count holds.
void read_tsd(const std::string& filename, std::string& name, std::string& units, int& nvals, int& ntimes,
              float& reftime, array1<float>& times, array2<float>& values, std::array<int, 6>* refcal = nullptr);

// ---------------------------------------------------------------------------------------------------------
// TARVEN global output: one output time read from the current position of an open file. The caller has
// passed over the file's two header lines. ierr is 0 on return (every failure ends the run).

// fort.63: the time-stamp line, then n pairs (node number, water level) into wse(1..n).
void readstep63(card_file& file, int n, float& timesec, array1<float>& wse, int& ierr);
// fort.64: the time-stamp line, then one line per node (node number, u, v) into un(1..n), vn(1..n).
void readstep64(card_file& file, int n, float& timesec, array1<float>& un, array1<float>& vn, int& ierr);

// ---------------------------------------------------------------------------------------------------------
// ASCII dataset files

// One dataset of a ".dat" file. Step k is the k-th "TS" line: times(k), values(..., k) and stat(:, k).
// stat exists only when a step carried status flags; a step without flags then holds 1 (active) there.
struct scaldat_type {
  std::string name;                   // 50 characters at most
  int objtype = 0;
  int nd = 0;                         // points, values per step
  int nc = 0;
  int nt = 0;                         // steps read
  bool rtflag = false;                // an "RT_JULIAN" line was read
  float rtjulian = -1.0f;
  int istat = 0;                      // switch of the last "TS" line: 1 when flags followed it
  array1<float> times{"scaldat.times"};
  std::string timeunits = "seconds";  // 10 characters at most
  array2<int> stat{"scaldat.stat"};   // (nd, nt)
  array2<float> values{"scaldat.values"};  // (nd, nt)
};

struct vecdat_type {
  std::string name;
  int objtype = 0;
  int nd = 0;
  int nc = 0;
  int nt = 0;
  bool rtflag = false;
  float rtjulian = -1.0f;
  int istat = 0;
  array1<float> times{"vecdat.times"};
  std::string timeunits = "seconds";
  array2<int> stat{"vecdat.stat"};
  array3<float> values{"vecdat.values"};  // (nd, 2, nt): x and y of point j at step k
};

struct scalvecdat_type {
  std::string name;
  int objtype = 0;
  int nd = 0;
  int nc = 0;
  int nt = 0;
  bool rtflag = false;
  float rtjulian = -1.0f;
  int istat = 0;
  array1<float> times{"dsetdat.times"};
  std::string timeunits = "seconds";
  int ncomp = 0;                          // 1 scalar, 2 vector
  array2<int> stat{"dsetdat.stat"};
  array3<float> values{"dsetdat.values"};  // (nd, ncomp, nt)
};

// Reads every dataset of the file: the scalar ones into scaldat(1..nscal), the vector ones into
// vecdat(1..nvec), each in file order. The lists are replaced.
void read_dat(const std::string& datfile, int& nscal, array1<scaldat_type>& scaldat, int& nvec,
              array1<vecdat_type>& vecdat);
// Reads one record from the line after its "BEGSCL" / "BEGVEC" line through its "ENDDS" line and appends it.
void read_scal(card_file& file, int& nscal, array1<scaldat_type>& scaldat);
void read_vec(card_file& file, int& nvec, array1<vecdat_type>& vecdat);

// As read_dat, with both kinds in one list in file order (ncomp 1 after "BEGSCL", 2 after "BEGVEC").
void read_datnew(const std::string& datfile, int& ndset, array1<scalvecdat_type>& dsetdat);
void read_scalvec(card_file& file, int ncomp, int& ndset, array1<scalvecdat_type>& dsetdat);

}  // namespace zefrin::in_lib
