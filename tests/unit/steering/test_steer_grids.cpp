// The transfers between a flow grid and a wave grid of another size and orientation, through the
// coefficients the run builds: what crosses must keep its total and its direction, and a linear field must
// pass unchanged. The wave run is replaced by results written straight into the wave model's arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "test_fixture.h"
#include "test_grid.h"
#include "waves/wave_def.h"

using namespace zefrin;

namespace {

constexpr double deg = 0.017453292519943295;

class test_steer_grids : public test_in_folder {
 protected:
  test_steer_grids() : test_in_folder("zefrin_steer_grids_") {}

  // The coupling's set-up on the flow grid loaded already: a wave grid of nx x ny cells of dw metres whose
  // origin is (x0, y0), turned by azim degrees; both coefficient tables built; the wave model's result
  // arrays as a run leaves them (pass from corner 0), breaking everywhere.
  void test_wave_grid(int nx, int ny, float dw, float x0, float y0, float azim) {
    flow_def.iwet.allocate(geo_def.ncellsD);
    flow_def.iwet.fill(1);
    zefrin_def.flowpath = zefrin_def.wavepath = dir_.string() + "/";
    wave_def_t& w = wave_def;
    w.NI = nx;
    w.NJ = ny;
    w.dx_wav.allocate(nx);
    w.dy_wav.allocate(ny);
    w.dx_wav.fill(dw);
    w.dy_wav.fill(dw);
    w.dep_wav.allocate(nx, ny);
    w.dep_wav.fill(3.0f);
    w.x0_wav = x0;
    w.y0_wav = y0;
    w.azim_wav = azim;
    steer_init();
    interp_coef_flwav();
    interp_coef_wavfl();
    const int n = std::max(nx, ny) + 1;
    for (array2<float>* a : {&w.hgt_wav, &w.per_wav, &w.dir_wav, &w.diss_wav, &w.fx_wav, &w.fy_wav})
      a->allocate(n, n);
    w.ibr_wav.allocate(n, n);
    w.per_wav.fill(8.0f);
    w.diss_wav.fill(-1.0f);
    w.ibr_wav.fill(1);
    w.imod = 0;
    for (array2<float>* a : {&w.eta_wav, &w.ucur_wav, &w.vcur_wav}) a->allocate(nx, ny);
    steering_def_t& s = steering_def;
    s.nsmoothbrk = s.nsmoothdiss = s.nsmoothper = s.nsmoothstr = 0;
    flow_def.waveflux = false;
  }
};

// A Gaussian forcing of sigma 10 wave cells along the wave grid's x axis, on a wave grid turned 30 degrees
// with cells 3 and 1/3 times the flow cells: the total force reaching the flow grid is the wave grid's,
// pointing 30 degrees from the flow grid's x axis; and a linear height field arrives unchanged.
TEST_F(test_steer_grids, gaussian_total_direction_and_linear_field) {
  for (const float ratio : {3.0f, 1.0f / 3.0f}) {
    SCOPED_TRACE("wave cell / flow cell " + std::to_string(ratio));
    test_reset_keeping_log();
    const float df = ratio > 1.0f ? 10.0f : 30.0f, dw = df * ratio;
    const int nw = 80;
    const double sigma = 10.0 * dw, half_w = 0.5 * nw * dw;
    // The flow grid reaches 4 sigma from the centre (0, 0); the wave grid 4 sigma along its own axes.
    const int nf = static_cast<int>(std::ceil(8.0 * sigma / df));
    test_grid_options o;
    o.ni = o.nj = nf;
    o.dx = o.dy = df;
    o.xorigin = o.yorigin = -0.5f * static_cast<float>(nf) * df;
    test_load_cart(dir_, o);
    const double c = std::cos(30.0 * deg), s = std::sin(30.0 * deg);
    const auto x0 = static_cast<float>(-(half_w * c - half_w * s)), y0 = static_cast<float>(-(half_w * s + half_w * c));
    test_wave_grid(nw, nw, dw, x0, y0, 30.0f);

    wave_def_t& w = wave_def;
    double total_w = 0.0;
    for (int j = 1; j <= nw; ++j)
      for (int i = 1; i <= nw; ++i) {
        const double px = (i - 0.5) * dw - half_w, py = (j - 0.5) * dw - half_w;
        const double g = 0.01 * std::exp(-(px * px + py * py) / (2.0 * sigma * sigma));
        w.fx_wav(i, j) = static_cast<float>(g);
        total_w += g * dw * dw;
        w.hgt_wav(i, j) = static_cast<float>(1.0 + 0.001 * (i - 0.5) * dw + 0.002 * (j - 0.5) * dw);
      }
    getwave();

    const wave_flowgrid_def_t& wf = wave_flowgrid_def;
    double fx = 0.0, fy = 0.0;
    int inside = 0;
    for (int k = 1; k <= geo_def.ncells; ++k) {
      fx += wf.wavestrx2(k) * df * df;
      fy += wf.wavestry2(k) * df * df;
      // The cell centre in the wave grid's axes, from the wave grid's origin.
      const double dx = geo_def.xorigin + geo_def.x(k) - x0, dy = geo_def.yorigin + geo_def.y(k) - y0;
      const double px = c * dx + s * dy, py = -s * dx + c * dy;
      if (px < dw || px > (nw - 1) * dw || py < dw || py > (nw - 1) * dw) continue;
      ++inside;
      const double expect = 1.0 + 0.001 * px + 0.002 * py;
      EXPECT_NEAR(wf.Whgt2(k), expect, 1e-5 * expect) << "flow cell " << k;
    }
    EXPECT_GT(inside, geo_def.ncells / 3);
    EXPECT_NEAR(fx, total_w * c, 0.01 * total_w);
    EXPECT_NEAR(fy, total_w * s, 0.01 * total_w);
  }
}

// On a mesh a wave cell beyond the flow cells takes the nearest cell's level at any distance, and its
// current tapered to 0 at the extrapolation distance; it stays wet for the wave model.
TEST_F(test_steer_grids, mesh_beyond_its_cells) {
  test_load_2dm(dir_,
                "MESH2D\nE4Q 1 1 2 6 5 1\nE4Q 2 2 3 7 6 1\nE4Q 3 3 4 8 7 1\n"
                "ND 1 0 0 3\nND 2 10 0 3\nND 3 20 0 3\nND 4 30 0 3\n"
                "ND 5 0 10 3\nND 6 10 10 3\nND 7 20 10 3\nND 8 30 10 3\n");
  steering_def.flowextrapflag = 1;
  steering_def.flowextrapdist = 20.0f;
  // One row of eight 10 m cells along the strip's axis: centres at x = 5 .. 75, the last five beyond it.
  test_wave_grid(8, 1, 10.0f, 0.0f, 0.0f, 0.0f);
  zefrin_def.iwse_f2w = 1;
  zefrin_def.ivel_f2w = 1;
  zefrin_def.izb_f2w = 0;
  flow_def_t& f = flow_def;
  for (array1<float>* a : {&f.p, &f.u, &f.v, &f.us, &f.vs}) {
    a->allocate(geo_def.ncellsD);
    a->fill(0.0f);
  }
  f.gravinv = 1.0f / f.grav;
  for (int k = 1; k <= geo_def.ncells; ++k) f.p(k) = 0.1f * static_cast<float>(k) * f.grav;
  f.u(3) = 1.0f;
  wave_flowgrid_def.wetmask.fill(1.0f);
  setwave();
  const wave_def_t& w = wave_def;
  // Nearest cell 3 at 10, 20, 30 .. 50 m: taper 0.5 at half the distance, 0 from the distance on.
  const float taper[5] = {0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 4; i <= 8; ++i) {
    SCOPED_TRACE("wave cell " + std::to_string(i));
    EXPECT_NEAR(w.eta_wav(i, 1), 0.3f, 1e-6);
    EXPECT_NEAR(w.ucur_wav(i, 1), taper[i - 4], 1e-6);
    EXPECT_GT(flow_wavegrid_def.htotw(i, 1), 3.0f);
  }
}

}  // namespace
