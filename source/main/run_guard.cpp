#include "main/run_guard.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "geospatial/geo_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_stopped.h"

namespace zefrin {

namespace {

// The grid the memory was for: the cells of the grid record, or of the grid file while it is read.
std::string grid_size() {
  const geo_def_t& g = geo_def;
  if (g.ncells > 0)
    return "  Grid: " + std::to_string(g.ncells) + " active cells (" + std::to_string(g.ncellsD) +
           " with the ghost cells)";
  if (g.ncellsfull > 0) return "  Grid: " + std::to_string(g.ncellsfull) + " cells in the grid file";
  return "  Grid: not read yet";
}

std::string megabytes(long long bytes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(bytes) / 1.0e6);
  return buf;
}

// Memory the run could not have: an error block (console and log) naming what was being allocated, the
// grid's size and what the run was doing, instead of the library's bare word.
void memory_stop(const std::string& what) {
  const std::string during = diag_def.phase.empty() ? std::string() : "  During: " + diag_def.phase;
  try {
    if (during.empty()) diag_lib::diag_print_error(what, grid_size(), "  The run needs more memory than it may have");
    diag_lib::diag_print_error(what, grid_size(), during, "  The run needs more memory than it may have");
  } catch (const run_stopped&) {
  } catch (const std::exception& e) {
    // The log itself cannot be written: the console has had the block.
    std::fflush(stdout);
    std::fputs((std::string("ERROR: ") + e.what() + "\n").c_str(), stderr);
  }
}

}  // namespace

int run_guarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const run_stopped&) {
    std::fflush(stdout);
    return 1;
  } catch (const allocation_failed& e) {
    memory_stop("Not enough memory for " + e.label() + ": " + std::to_string(e.count()) + " values (" +
                megabytes(e.bytes()) + " MB)");
    return 1;
  } catch (const std::bad_alloc&) {
    memory_stop("Not enough memory");
    return 1;
  } catch (const std::exception& e) {
    // A fault that no message covers (an array index out of bounds). The log keeps what it holds.
    try {
      diag_lib::diag_log_start(true);
    } catch (const std::exception&) {
    }
    const std::string line = std::string("ERROR: ") + e.what() + "\n";
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    return 1;
  }
}

}  // namespace zefrin
