// The benchmarks' seiche: run set-up from a control file, then the first mode (5 cm) along x over the basin
// at rest, with the start values a run makes (wet flags, gradients, face fluxes, friction, eddy viscosity).
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow_step/flow_eddyvis.h"
#include "flow_step/flow_imp.h"
#include "flow_step/flow_imp_utils.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "main/get_com_arg.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_flow.h"
#include "steering/steering_settings.h"

namespace zefrin {

// length: the basin's extent along x (m).
inline void bench_seiche_setup(const std::filesystem::path& control, float length) {
  steering_default();
  get_com_arg({control.string()});
  prestart();
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncellsD; ++i) {
    const float x = std::clamp(g.x(std::min(i, g.ncells)), 0.0f, length);
    f.p(i) = f.grav * 0.05f * std::cos(std::numbers::pi_v<float> * x / length);
    f.h(i) = f.p(i) * f.gravinv - g.zb(i);
  }
  flow_wetdry(0);
  flow_grad_interp();
  flow_convflux();
  fric_eval();
  flow_eddyvis();
  flow_update();
}

}  // namespace zefrin
