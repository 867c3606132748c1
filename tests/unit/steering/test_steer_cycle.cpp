// The steering cycle's per-step fields and ramp, and the two transfers between the grids on hand-made
// interpolation tables (the tables themselves are tested with their builders).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "roller/rol_def.h"
#include "roller/roller.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "test_fixture.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

class test_steer_cycle : public test_in_folder {
 protected:
  test_steer_cycle() : test_in_folder("zefrin_steer_cycle_") {}

  // nc active cells and ng ghost cells with the flow arrays the transfers read.
  static void test_cells(int nc, int ng = 0) {
    geo_def_t& g = geo_def;
    g.ncells = nc;
    g.ncellsD = nc + ng;
    g.nsimplecells = nc;
    g.zb.allocate(nc + ng);
    flow_def_t& f = flow_def;
    for (array1<float>* a : {&f.h, &f.u, &f.v, &f.us, &f.vs, &f.p}) a->allocate(nc + ng);
    f.iwet.allocate(nc + ng);
    f.iwet.fill(1);
    wave_flgrid_init();
  }

  // An nx x ny wave grid whose cell (i, j) is flow cell i + (j - 1) nx in both directions, with the wave
  // model's local-frame result arrays.
  static void test_matched_grids(int nx, int ny) {
    test_cells(nx * ny);
    wave_wavegrid_def_t& ww = wave_wavegrid_def;
    ww.nx = nx;
    ww.ny = ny;
    ww.nxy = nx * ny;
    wave_wavegrid_init();
    flow_wavegrid_init();
    wave_flowgrid_def_t& wf = wave_flowgrid_def;
    flow_wavegrid_def_t& fw = flow_wavegrid_def;
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        const int c = i + (j - 1) * nx;
        wf.iwavfl(1, c) = i;
        wf.iwavfl(2, c) = j;
        wf.cwavfl(1, c) = 1.0f;
        fw.iflwav(1, i, j) = 1;
        fw.iflwav(2, i, j) = c;
        fw.cflwav(1, i, j) = 1.0f;
        fw.htotw(i, j) = 5.0f;
      }
    wave_def_t& w = wave_def;
    const int n = std::max(nx, ny) + 1;
    for (array2<float>* a : {&w.hgt_wav, &w.per_wav, &w.dir_wav, &w.diss_wav, &w.fx_wav, &w.fy_wav})
      a->allocate(n, n);
    w.ibr_wav.allocate(n, n);
    for (array2<float>* a : {&w.eta_wav, &w.ucur_wav, &w.vcur_wav, &w.dep_wav}) a->allocate(nx, ny);
    flow_def.waveflux = false;
    steering_def.nsmoothbrk = steering_def.nsmoothdiss = steering_def.nsmoothper = steering_def.nsmoothstr = 0;
  }
};

// ---- Current fields at the flow time, and the ramp

TEST_F(test_steer_cycle, current_fields_pick_blend_and_renormalise) {
  test_cells(2);
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  zefrin_def.noptset = optset_constant_waves;  // no wave run: the per-step part alone
  zefrin_def.ramp = 1.0f;
  steering_def.twave1 = 100.0f;
  steering_def.twave2 = 200.0f;
  for (int i = 1; i <= 2; ++i) {
    w.Whgt1(i) = 1.0f, w.Whgt2(i) = 3.0f;
    w.Wper1(i) = 4.0f, w.Wper2(i) = 8.0f;
    w.wunitx1(i) = 1.0f, w.wunity1(i) = 0.0f;  // 0 degrees, then 90
    w.wunitx2(i) = 0.0f, w.wunity2(i) = 1.0f;
  }
  // Cell 2 has no direction at either level.
  w.wunitx1(2) = w.wunitx2(2) = w.wunity2(2) = 0.0f;
  struct row {
    float t;
    bool interp;
    float hgt, ux, uy;
  };
  const float r = std::sqrt(0.5f);
  for (const row& c : {row{100.0f, true, 1.0f, 1.0f, 0.0f}, row{200.0f, true, 3.0f, 0.0f, 1.0f},
                       row{150.0f, true, 2.0f, r, r}, row{150.0f, false, 1.0f, 1.0f, 0.0f},
                       row{90.0f, true, 1.0f, 1.0f, 0.0f}, row{250.0f, true, 3.0f, 0.0f, 1.0f}}) {
    SCOPED_TRACE("t " + std::to_string(c.t) + (c.interp ? "" : " no interpolation"));
    zefrin_def.timesec = c.t;
    steering_def.wavetimeinterp = c.interp;
    wave_eval();
    EXPECT_FLOAT_EQ(w.Whgt(1), c.hgt);
    EXPECT_NEAR(w.wunitx(1), c.ux, 1e-6);
    EXPECT_NEAR(w.wunity(1), c.uy, 1e-6);
    EXPECT_FLOAT_EQ(w.waveangle(1), std::atan2(c.uy, c.ux));
    EXPECT_EQ(w.wunitx(2), 0.0f);
    EXPECT_EQ(w.wunity(2), 0.0f);
    EXPECT_EQ(w.waveangle(2), 0.0f);
  }
  // Equal wave times never blend: the flow time at or before them takes level 1, after them level 2.
  steering_def.twave1 = steering_def.twave2 = 100.0f;
  steering_def.wavetimeinterp = true;
  zefrin_def.timesec = 100.0f;
  wave_eval();
  EXPECT_FLOAT_EQ(w.Whgt(1), 1.0f);
  zefrin_def.timesec = 100.5f;
  wave_eval();
  EXPECT_FLOAT_EQ(w.Whgt(1), 3.0f);
}

TEST_F(test_steer_cycle, ramp_scales_forcing_and_height_on_active_cells) {
  test_cells(1, 1);  // cell 2 is a ghost cell
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  zefrin_def.noptset = optset_constant_waves;
  steering_def.twave1 = steering_def.twave2 = 0.0f;
  zefrin_def.timesec = 0.0f;
  for (int i = 1; i <= 2; ++i) {
    w.Whgt1(i) = 2.0f, w.Wper1(i) = 0.5f, w.wavestrx1(i) = 0.4f, w.wavestry1(i) = -0.2f, w.wavediss1(i) = 3.0f;
    w.wavebrk1(i) = 1.0f;
  }
  struct row {
    float ramp, hgt, fx;
  };
  for (const row& c : {row{0.0f, 0.0f, 0.0f}, row{1e-11f, 0.0f, 4e-12f}, row{0.25f, 1.0f, 0.1f}, row{1.0f, 2.0f, 0.4f}}) {
    SCOPED_TRACE("ramp " + std::to_string(c.ramp));
    zefrin_def.ramp = c.ramp;
    wave_eval();
    EXPECT_FLOAT_EQ(w.Whgt(1), c.hgt);
    EXPECT_FLOAT_EQ(w.wavestrx(1), c.fx);
    EXPECT_FLOAT_EQ(w.wavestry(1), -0.5f * c.fx);
    EXPECT_FLOAT_EQ(w.Wper(1), 1.0f);  // at least 1 s on an active cell
    // Dissipation and breaking are not ramped; the ghost cell is left as the levels give it.
    EXPECT_FLOAT_EQ(w.wavediss(1), 3.0f);
    EXPECT_FLOAT_EQ(w.wavebrk(1), 1.0f);
    EXPECT_FLOAT_EQ(w.Whgt(2), 2.0f);
    EXPECT_FLOAT_EQ(w.Wper(2), 0.5f);
  }
}

// ---- Wave to flow

// The wave model's results of each corner reach the same grid cells, and a field along the wave grid's x
// axis arrives at azimw - gridangle on the flow grid, forcing and direction alike.
TEST_F(test_steer_cycle, getwave_undoes_the_corner_and_turns_once) {
  const int nx = 3, ny = 2;
  test_matched_grids(nx, ny);
  wave_wavegrid_def.azimw = 40.0f;
  geo_def.gridangle = 10.0f;
  wave_def_t& w = wave_def;
  const wave_flowgrid_def_t& wf = wave_flowgrid_def;
  for (int imod = 0; imod <= 3; ++imod) {
    SCOPED_TRACE("imod " + std::to_string(imod));
    w.imod = imod;
    // The corner table: grid cell (i, j) lies at this local cell of the pass.
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        int a = i, b = j;
        if (imod == 1) a = j, b = nx + 1 - i;
        if (imod == 2) a = nx + 1 - i, b = ny + 1 - j;
        if (imod == 3) a = ny + 1 - j, b = i;
        w.hgt_wav(a, b) = static_cast<float>(10 * i + j);
        w.per_wav(a, b) = 8.0f;
        w.dir_wav(a, b) = 0.0f;  // grid axes already
        w.ibr_wav(a, b) = 1;
        w.diss_wav(a, b) = -0.01f;
        // The grid's x axis seen from the pass's local frame.
        const float lx[4] = {1.0f, 0.0f, -1.0f, 0.0f}, ly[4] = {0.0f, -1.0f, 0.0f, 1.0f};
        w.fx_wav(a, b) = 0.2f * lx[imod];
        w.fy_wav(a, b) = 0.2f * ly[imod];
      }
    getwave();
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        const int c = i + (j - 1) * nx;
        EXPECT_FLOAT_EQ(wf.Whgt2(c), static_cast<float>(10 * i + j));
        EXPECT_NEAR(wf.wavestrx2(c), 0.2f * std::cos(30.0f * 0.017453292f), 1e-6);
        EXPECT_NEAR(wf.wavestry2(c), 0.2f * std::sin(30.0f * 0.017453292f), 1e-6);
        EXPECT_NEAR(wf.wunitx2(c), 0.8660254f, 1e-6);
        EXPECT_NEAR(wf.wunity2(c), 0.5f, 1e-6);
        EXPECT_FLOAT_EQ(wf.wavediss2(c), 0.01f * flow_def.rhow);
        EXPECT_FLOAT_EQ(wf.wavebrk2(c), 1.0f);
      }
  }
}

TEST_F(test_steer_cycle, getwave_breaking_masks_forcing) {
  test_matched_grids(3, 1);
  wave_def_t& w = wave_def;
  const wave_flowgrid_def_t& wf = wave_flowgrid_def;
  w.imod = 0;
  for (int i = 1; i <= 3; ++i) w.fx_wav(i, 1) = 1.0f, w.per_wav(i, 1) = 0.5f;
  w.ibr_wav(1, 1) = 0, w.diss_wav(1, 1) = -1.0f;  // no flag: no dissipation, no forcing
  w.ibr_wav(2, 1) = 2, w.diss_wav(2, 1) = -1.0f;  // nothing caps the index at 1
  w.ibr_wav(3, 1) = 1, w.diss_wav(3, 1) = -1e-7f;  // breaking too weak to count
  getwave();
  EXPECT_EQ(wf.wavebrk2(1), 0.0f);
  EXPECT_EQ(wf.wavediss2(1), 0.0f);
  EXPECT_EQ(wf.wavestrx2(1), 0.0f);
  EXPECT_FLOAT_EQ(wf.wavebrk2(2), 2.0f);
  EXPECT_FLOAT_EQ(wf.wavediss2(2), 2.0f * flow_def.rhow);
  EXPECT_FLOAT_EQ(wf.wavestrx2(2), 2.0f);
  EXPECT_EQ(wf.wavebrk2(3), 0.0f);
  EXPECT_EQ(wf.wavestrx2(3), 0.0f);
  EXPECT_FLOAT_EQ(wf.Wper2(1), 1.0f);  // periods under 1 s are raised to 1 s
}

TEST_F(test_steer_cycle, stokes_stress_needs_three_columns_and_rows) {
  for (const auto& [nx, ny, changes] : {std::tuple{2, 5, false}, std::tuple{5, 2, false}, std::tuple{3, 3, true}}) {
    SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny));
    test_reset_keeping_log();
    test_matched_grids(nx, ny);
    wave_wavegrid_def_t& ww = wave_wavegrid_def;
    for (int i = 1; i <= nx; ++i) ww.xw(i) = 10.0f * static_cast<float>(i);
    for (int j = 1; j <= ny; ++j) ww.yw(j) = 10.0f * static_cast<float>(j);
    rol_init();
    // Waves growing along x: a gradient of the mass-flux momentum at the middle cell.
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        ww.hgtw(i, j) = 0.5f * static_cast<float>(i);
        ww.perw(i, j) = 8.0f;
        ww.dirxw(i, j) = 1.0f;
        ww.fxw(i, j) = 0.3f;
      }
    stokes_stress();
    EXPECT_EQ(ww.fxw(2, 2) != 0.3f, changes);
    EXPECT_EQ(ww.fxw(1, 1), 0.3f);  // edges keep the wave model's forcing
    EXPECT_EQ(ww.fyw(2, 2), 0.0f);
  }
}

TEST_F(test_steer_cycle, wave_grid_of_one_row_stops_the_set_up) {
  test_matched_grids(4, 1);
  EXPECT_THROW(rol_init(), run_stopped);
  EXPECT_NE(test_take_log().find("coupling with the flow needs at least two of each"), std::string::npos);
}

// ---- Flow to wave

TEST_F(test_steer_cycle, setwave_dry_test_and_depth_refresh) {
  test_matched_grids(4, 1);
  flow_wavegrid_def_t& fw = flow_wavegrid_def;
  wave_flowgrid_def_t& wf = wave_flowgrid_def;
  wave_def_t& w = wave_def;
  flow_def.hdry = 0.1f;
  zefrin_def.iwse_f2w = 1;
  zefrin_def.ivel_f2w = 0;
  zefrin_def.izb_f2w = 1;
  fw.depw0.allocate(4, 1);
  fw.depw0.fill(9.0f);
  w.dep_wav.fill(7.0f);
  const float zb[4] = {-2.0f, -4.0f, -0.1f, -0.09f};
  for (int i = 1; i <= 4; ++i) geo_def.zb(i) = zb[i - 1], flow_def.p(i) = 0.0f, wf.wetmask(i) = 1.0f;
  // Wave cell 2 lies between flow cells 1 and 2, the second wet for part of the interval only: weight 0.9.
  fw.iflwav(1, 2, 1) = 2;
  fw.iflwav(2, 2, 1) = 1, fw.iflwav(3, 2, 1) = 2;
  fw.cflwav(1, 2, 1) = fw.cflwav(2, 2, 1) = 0.5f;
  wf.wetmask(2) = 0.8f;
  setwave();
  EXPECT_FLOAT_EQ(w.dep_wav(1, 1), 2.0f);   // weight 1: refreshed
  EXPECT_FLOAT_EQ(fw.depw(2, 1), 3.0f);     // weight 0.9: computed but not handed over
  EXPECT_FLOAT_EQ(w.dep_wav(2, 1), 7.0f);
  EXPECT_FLOAT_EQ(fw.htotw(3, 1), 0.1f);    // exactly the drying depth is wet
  EXPECT_FLOAT_EQ(w.dep_wav(3, 1), 0.1f);
  EXPECT_FLOAT_EQ(fw.htotw(4, 1), 1e-5f);   // shallower is dry
  EXPECT_EQ(w.eta_wav(4, 1), 0.0f);

  // A wave cell beyond the flow grid near an open boundary (taper weight 0.5) blends the flow's depth with
  // its start depth instead of taking half the depth.
  fw.iflwav(1, 1, 1) = 0;
  fw.cflwav(1, 1, 1) = 0.5f;
  setwave();
  EXPECT_FLOAT_EQ(w.dep_wav(1, 1), 5.5f);

  // Without a bed method the wave model's depth is never touched.
  zefrin_def.izb_f2w = 0;
  w.dep_wav.fill(7.0f);
  setwave();
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(w.dep_wav(i, 1), 7.0f);
}

TEST_F(test_steer_cycle, setwave_bed_change_and_bathymetry_series_methods) {
  // "WAVE_BED_ELEVATION CHANGE" (2): the wave grid's start depth less the flow bed's change since the start;
  // "INTERPOLATE" (3): the bathymetry series' depth at the time, blended with the start depth through the
  // ramp. Matched grids, every cell well wet (weight 1): the wave model takes the depth as computed.
  test_matched_grids(4, 1);
  flow_wavegrid_def_t& fw = flow_wavegrid_def;
  wave_def_t& w = wave_def;
  geo_def_t& g = geo_def;
  flow_def.hdry = 0.01f;
  zefrin_def.iwse_f2w = 1;
  zefrin_def.ivel_f2w = 0;
  fw.depw0.allocate(4, 1);
  fw.depw0.fill(9.0f);
  g.zb0.allocate(g.ncellsD);
  const float zb0[4] = {-2.0f, -3.0f, -4.0f, -5.0f}, change[4] = {0.5f, -0.25f, 0.0f, 1.0f};
  for (int i = 1; i <= 4; ++i) {
    g.zb0(i) = zb0[i - 1];
    g.zb(i) = zb0[i - 1] + change[i - 1];
    flow_def.p(i) = 0.0f;
    wave_flowgrid_def.wetmask(i) = 1.0f;
  }
  zefrin_def.izb_f2w = 2;
  setwave();
  for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(w.dep_wav(i, 1), 9.0f - change[i - 1]) << i;

  // The series' two records bracket the time as one record held (the end of the dataset).
  zefrin_def.izb_f2w = 3;
  const float series[4] = {2.5f, 3.5f, 4.5f, 6.0f};
  g.bathy1.allocate(g.ncellsD);
  g.bathy2.allocate(g.ncellsD);
  for (int i = 1; i <= 4; ++i) g.bathy1(i) = g.bathy2(i) = series[i - 1];
  g.bathyt1 = g.bathyt2 = g.bathytlast = 0.0f;
  zefrin_def.timehrs = 1.0f;
  for (float ramp : {1.0f, 0.5f}) {
    zefrin_def.ramp = ramp;
    setwave();
    for (int i = 1; i <= 4; ++i)
      EXPECT_FLOAT_EQ(w.dep_wav(i, 1), ramp * series[i - 1] - (1.0f - ramp) * zb0[i - 1]) << "ramp " << ramp << " " << i;
  }
}

TEST_F(test_steer_cycle, setwave_level_and_current_methods) {
  test_matched_grids(2, 1);
  flow_wavegrid_def_t& fw = flow_wavegrid_def;
  wave_def_t& w = wave_def;
  zefrin_def.izb_f2w = 0;
  fw.depw.fill(5.0f);
  wave_flowgrid_def.wetmask.fill(1.0f);
  flow_def.gravinv = 1.0f / flow_def.grav;
  for (int i = 1; i <= 2; ++i) flow_def.p(i) = 0.5f * flow_def.grav, flow_def.u(i) = 1.0f;
  flow_def.us(1) = 0.4f;  // the wave mass-flux velocity is not handed over
  steering_def.tide_flow = 0.1f;
  steering_def.tide_wave = 0.3f;
  geo_def.gridangle = 30.0f;
  wave_wavegrid_def.azimw = 0.0f;
  struct row {
    int wse;
    float level;
  };
  for (const row& c : {row{0, 0.0f}, row{1, 0.5f}, row{2, 0.3f}, row{3, 0.7f}}) {
    zefrin_def.iwse_f2w = c.wse;
    zefrin_def.ivel_f2w = 1;
    setwave();
    EXPECT_NEAR(w.eta_wav(1, 1), c.level, 1e-6) << "method " << c.wse;
  }
  // A wave cell the table leaves alone (beyond the grid away from open boundaries) keeps the level and the
  // current it was given last, cycle after cycle.
  fw.iflwav(1, 2, 1) = -1;
  fw.etaw(2, 1) = 0.25f;
  fw.uw(2, 1) = 0.5f;
  for (int cycle = 1; cycle <= 2; ++cycle) setwave();
  EXPECT_FLOAT_EQ(w.eta_wav(2, 1), 0.25f);
  EXPECT_FLOAT_EQ(w.ucur_wav(2, 1), 0.5f);
  fw.iflwav(1, 2, 1) = 1;
  zefrin_def.iwse_f2w = 3;
  setwave();
  // Flow-grid x turned by gridangle - azimw into wave-grid axes.
  EXPECT_NEAR(w.ucur_wav(1, 1), 0.6f * std::cos(30.0f * 0.017453292f), 1e-6);
  EXPECT_NEAR(w.vcur_wav(1, 1), 0.6f * std::sin(30.0f * 0.017453292f), 1e-6);
  EXPECT_NEAR(w.ucur_wav(2, 1), std::cos(30.0f * 0.017453292f), 1e-6);
  zefrin_def.ivel_f2w = 0;
  setwave();
  EXPECT_EQ(w.ucur_wav(2, 1), 0.0f);
}

// ---- The roller in the cycle

TEST_F(test_steer_cycle, the_transfer_runs_the_roller_and_the_cycle_carries_its_energy) {
  // Waves of 1 m, 8 s along +x breaking in columns 2 and 3 of an 8 x 2 wave grid of 1 m cells.
  const int nx = 8, ny = 2;
  test_matched_grids(nx, ny);
  wave_wavegrid_def_t& ww = wave_wavegrid_def;
  for (int i = 1; i <= nx; ++i) ww.xw(i) = static_cast<float>(i);
  for (int j = 1; j <= ny; ++j) ww.yw(j) = static_cast<float>(j);
  rol_def.calc_roller = true;
  rol_init();
  wave_def_t& w = wave_def;
  w.hgt_wav.fill(1.0f);
  w.per_wav.fill(8.0f);
  for (int j = 1; j <= ny; ++j)
    for (int i = 2; i <= 3; ++i) {
      w.ibr_wav(i, j) = 1;
      w.diss_wav(i, j) = -0.1f;
    }
  test_take_log();
  getwave();
  EXPECT_NE(test_take_log().find("*** Starting Roller ****"), std::string::npos);
  const rol_def_t& r = rol_def;
  const wave_flowgrid_def_t& wf = wave_flowgrid_def;
  EXPECT_GT(r.roller_strx(6, 1), 0.0f);
  for (int i = 1; i <= nx; ++i) {
    SCOPED_TRACE(i);
    // The wave model's forcing is 0: the forcing is the roller's alone; the dissipation includes the roller's.
    EXPECT_EQ(wf.wavestrx2(i), r.roller_strx(i, 1));
    EXPECT_EQ(wf.wavediss2(i), ww.dissw(i, 1));
    EXPECT_EQ(ww.dissw(i, 1), (i == 2 || i == 3 ? 0.1f * flow_def.rhow : 0.0f) + r.roller_diss(i, 1));
  }

  // Each step the roller energy comes to the flow cells, ramped with the wave mass flux on.
  zefrin_def.noptset = optset_constant_waves;  // no wave run: the per-step part alone
  zefrin_def.ramp = 0.5f;
  wave_eval();
  EXPECT_EQ(wf.Eroller(5), r.roller_energy(5, 1));
  flow_def.waveflux = true;
  wave_eval();
  EXPECT_EQ(wf.Eroller(13), 0.5f * r.roller_energy(5, 2));
}

}  // namespace
