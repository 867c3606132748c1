// Stopwatch table: each watch accumulates the wall-clock and processor time between its starts and stops.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

struct watch_type {
  bool active = false;   // started at least once since the table was set up
  bool running = false;  // running now
  std::string name;      // at most 30 characters, trailing blanks removed
  double cpu_start = 0.0;    // processor time at the last start, s
  double cpu_total = 0.0;    // accumulated processor time, s
  double clock_start = 0.0;  // clock-scale time at the last start, s
  double clock_total = 0.0;  // accumulated wall-clock time, s
};

struct watch_def_t {
  array1<watch_type> watches{"watch_def.watches"};  // 50 entries while the table is set up
  int nwatches = 0;                                 // names in use
  watch_type watch_default;                         // the empty entry
};

inline watch_def_t watch_def;

}  // namespace zefrin
