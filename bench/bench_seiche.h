// The benchmarks' seiche: run set-up from a control file, then the first mode (5 cm) along x over the basin
// at rest, with the start values a run makes (wet flags, gradients, face fluxes, friction, eddy viscosity).
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "structures/structures.h"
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
#include "test_grid.h"

namespace zefrin {

// Square basin of n x n cells of 100 m, 10 m deep, written as dir/seiche.cart with its control file
// dir/seiche.zfcards (steps of dt seconds, no ramp); cards, when given, stand before its end.
inline void bench_seiche_files(const std::filesystem::path& dir, int n, int threads, const std::string& cards = {},
                               double dt = 60.0) {
  test_grid_options o;
  o.ni = o.nj = n;
  o.dx = o.dy = 100.0f;
  o.angle = 0.0f;
  o.depth = [](int, int) { return 10.0; };
  test_write_cart(dir / "seiche.cart", o);
  std::ofstream c(dir / "seiche.zfcards");
  c << "GRID_FILE \"seiche.cart\"\nAVERAGE_LATITUDE 30.0\nHYDRO_TIMESTEP " << dt << " sec\nDURATION_RUN 10.0 hrs\n"
    << "DURATION_RAMP 0.0 hrs\nNUM_THREADS " << threads << "\n" << cards << "END_PARAMETERS\n";
}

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
  flow_wetdry(0, structure_wetdry());
  // The water the cells hold is the seiche's, as prestart would have taken it from an initial level.
  flow_hold_start(false);
  flow_grad_interp();
  flow_convflux();
  fric_eval();
  flow_eddyvis();
  flow_update();
}

}  // namespace zefrin
