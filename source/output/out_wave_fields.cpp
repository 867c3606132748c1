/*
 * Guards wave output: a writer calls in by name, and the run ends with an error unless the wave
 * arrays are allocated.
 */
#include <string>

#include "output/out_lib.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"

namespace zefrin::out_lib {

// Tests allocation only, not sizes or values; one unallocated array of the four is enough to fail.
void wave_fields_check(std::string_view writer) {
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  if (w.Whgt.allocated() && w.Wper.allocated() && w.wunitx.allocated() && w.Wlen.allocated()) return;
  diag_lib::diag_print_error("Wave output is due but the wave fields do not exist",
                             "  Writer: " + std::string(writer),
                             "  The wave coupling has not been started for this run");
}

}  // namespace zefrin::out_lib
