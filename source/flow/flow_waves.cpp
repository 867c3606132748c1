/*
 * Answers from global state at each call, checking Whgt alone among the wave fields.
 */
#include "flow/flow_waves.h"

#include "main/zefrin_def.h"
#include "steering/wave_flowgrid_def.h"

namespace zefrin {

bool waves_on_flow_grid() {
  const int mode = zefrin_def.noptset;
  return mode >= 3 && mode <= 5 && wave_flowgrid_def.Whgt.allocated();
}

}  // namespace zefrin
