// Flow set-up: the values derived from the settings, the arrays of each scheme and their release.
#include <cmath>

#include "flow/flow_lib.h"
#include "test_flow_fixture.h"
#include "utilities/time_lib.h"

namespace zefrin {
namespace {

using test_flow_init = test_flow;

TEST_F(test_flow_init, derived_values_of_the_settings) {
  test_grid(3, 3);
  flow_def.grav = 9.8f;
  flow_def.hdry = 0.1f;
  flow_def.hdryone = 0.7f;  // replaced: narrow channels are off
  flow_def.hmin = 0.3f;
  flow_def.skewcor = true;
  flow_def.ponding = true;  // a closed basin: without ponding it would dry
  flow_init();
  const flow_def_t& fd = flow_def;
  EXPECT_FLOAT_EQ(fd.gravinv, 1.0f / 9.8f);
  EXPECT_FLOAT_EQ(fd.sqrtgrav, std::sqrt(9.8f));
  // UNESCO density of the default water (15 deg C, 35 ppt), viscosity from the dynamic one.
  EXPECT_TRUE(test_close(fd.rhow, 1025.97, 0.01));
  EXPECT_TRUE(test_close(fd.viskin, flow_lib::water_viscosity_dynamic(15.0f, 35.0f) / fd.rhow, 0.0, 1e-6));
  EXPECT_FLOAT_EQ(fd.hdryone, 0.5f);
  EXPECT_FLOAT_EQ(fd.hdrytwo, 0.2f);
  EXPECT_FLOAT_EQ(fd.hmin, 0.1f);
  EXPECT_EQ(fd.ntsch, 1);
  EXPECT_EQ(zefrin_def.nscreen, 20);
  EXPECT_FALSE(fd.skewcor);  // a plain rectangular grid
  EXPECT_FLOAT_EQ(fd.vishorarea, 0.2f * 0.2f * 100.0f);
  EXPECT_FLOAT_EQ(fd.vishorarea2, fd.vishorarea * fd.vishorarea);
  // Start state: the depth from the still water level, previous levels equal to the current ones.
  for (int i = 1; i <= geo_def.ncellsD; ++i) {
    EXPECT_EQ(fd.iwet(i), 1);
    EXPECT_FLOAT_EQ(fd.h(i), 1.0f);
    EXPECT_EQ(fd.h1(i), fd.h(i));
  }
}

TEST_F(test_flow_init, density_given_by_card_sets_the_salinity) {
  test_grid(2, 2);
  struct row {
    float t, rho;
    double sal;
  };
  // The last two lie just above the fresh-water density, where a plain secant step from 25 and 35 ppt
  // lands below 0 ppt, where the density formula is undefined.
  for (const row& r : {row{15.0f, 1025.0f, 33.74}, row{15.0f, 1000.0f, 1.16}, row{15.0f, 999.2f, 0.127},
                       row{0.0f, 999.85f, 0.009}, row{15.0f, 999.105f, 0.005}}) {
    SCOPED_TRACE(testing::Message() << "T " << r.t << " density " << r.rho);
    flow_default();
    zefrin_def.dtime = 60.0f;
    flow_def.wtemp = r.t;
    flow_def.rhow = r.rho;
    flow_def.irhow = rho_card;
    flow_init();
    EXPECT_EQ(flow_def.rhow, r.rho);
    EXPECT_TRUE(test_close(flow_def.wsal, r.sal, 0.01));
    EXPECT_TRUE(test_close(flow_lib::water_density_unesco(r.t, flow_def.wsal), r.rho, 0.005));
    EXPECT_TRUE(std::isfinite(flow_def.viskin));
  }
  EXPECT_EQ(test_take_log(), "");
}

TEST_F(test_flow_init, density_below_fresh_water_warns_and_takes_fresh_water) {
  test_grid(2, 2);
  flow_def.rhow = 990.0f;
  flow_def.irhow = rho_card;
  flow_init();
  EXPECT_EQ(flow_def.wsal, 0.0f);
  EXPECT_TRUE(std::isfinite(flow_def.viskin));
  EXPECT_EQ(test_take_log(),
            "\nWARNING: Water density is below that of fresh water at the water temperature\n"
            "  Density:        990.00 kg/m^3\n"
            "  Fresh water:    999.10 kg/m^3\n"
            "  Salinity set to 0 ppt\n\n");
}

TEST_F(test_flow_init, viscosity_source) {
  test_grid(2, 2);
  flow_def.wtemp = 20.0f;
  flow_def.iviskin = 1;
  flow_init();
  EXPECT_EQ(flow_def.viskin, flow_lib::water_viscosity_kinematic(20.0f));

  flow_default();
  zefrin_def.dtime = 60.0f;
  flow_def.viskin = 2.0e-6f;
  flow_def.iviskin = 0;
  flow_init();
  EXPECT_EQ(flow_def.viskin, 2.0e-6f);
}

TEST_F(test_flow_init, ramp_is_at_least_one_step_and_clock_starts_at_start_time) {
  test_grid(2, 2);
  struct row {
    float rampdur, dtime, starthrs;
    float rampdur_out;
    int nramp;
    float ramp;
  };
  const row rows[] = {
      {0.0f, 60.0f, 0.0f, 60.0f / 3600.0f, 1, 1.0f},  // no ramp card: one step
      {0.01f, 30.0f, 0.0f, 0.01f, 1, 1.0f},           // 36 s is one 30 s step
      {1.0f, 60.0f, 0.0f, 1.0f, 60, 0.0f},            // ramp starts from nothing
      {1.0f, 60.0f, 0.5f, 1.0f, 60, 0.5f},            // a late start: the ramp of the start time
      {1.0f, 60.0f, 2.0f, 1.0f, 60, 1.0f},            // a start after the ramp: full forcing
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "rampdur " << r.rampdur << " dtime " << r.dtime << " from " << r.starthrs);
    flow_default();
    zefrin_def.rampdur = r.rampdur;
    zefrin_def.dtime = r.dtime;
    zefrin_def.timehrs = 0.25f;  // a clock left from before: never read for the ramp
    zefrin_def.timestart = r.starthrs * 3600.0f;
    zefrin_def.ntime = 5;
    zefrin_def.ndtred = 2;
    zefrin_def.ndtsteps = 3;
    flow_init();
    EXPECT_FLOAT_EQ(zefrin_def.rampdur, r.rampdur_out);
    EXPECT_EQ(zefrin_def.nramp, r.nramp);
    EXPECT_TRUE(test_close(zefrin_def.ramp, r.ramp, 1e-6));
    EXPECT_EQ(zefrin_def.timesec, r.starthrs * 3600.0f);
    EXPECT_EQ(zefrin_def.timesecd, static_cast<double>(r.starthrs * 3600.0f));
    EXPECT_EQ(zefrin_def.timehrs, r.starthrs);
    EXPECT_EQ(zefrin_def.ntime, 0);
    EXPECT_EQ(zefrin_def.ndtred, 0);
    EXPECT_EQ(zefrin_def.ndtsteps, 0);
  }
}

TEST_F(test_flow_init, implicit_run_without_time_step_stops) {
  test_grid(2, 2);
  zefrin_def.dtime = 0.0f;
  EXPECT_THROW(flow_init(), run_stopped);
  EXPECT_NE(test_take_log().find("ERROR: Hydrodynamic time step not given"), std::string::npos);
}

TEST_F(test_flow_init, temporal_scheme_and_its_arrays) {
  test_grid(2, 2);
  struct row {
    int isolscheme;
    float wtsch;
    int ntsch, nscreen;
  };
  for (const row& r : {row{0, 0.0001f, 1, 20}, row{0, 0.001f, 2, 20}, row{0, 1.0f, 2, 20}, row{1, 1.0f, 1, 4000},
                       row{2, 1.0f, 1, 4000}}) {
    SCOPED_TRACE(testing::Message() << "scheme " << r.isolscheme << " weight " << r.wtsch);
    reset_all_blocks();
    test_grid(2, 2);
    flow_default();
    zefrin_def.dtime = 60.0f;
    flow_def.isolscheme = r.isolscheme;
    flow_def.wtsch = r.wtsch;
    flow_init();
    EXPECT_EQ(flow_def.ntsch, r.ntsch);
    EXPECT_EQ(zefrin_def.nscreen, r.nscreen);
    for (const array1<float>* a : {&flow_def.u2, &flow_def.v2, &flow_def.p2, &flow_def.h2})
      EXPECT_EQ(a->allocated(), r.ntsch == tsch_three_level) << a->label();
    if (r.ntsch == tsch_three_level) {
      EXPECT_FLOAT_EQ(flow_def.ctsch, 1.0f + r.wtsch / 2.0f);
      EXPECT_FLOAT_EQ(flow_def.ctsch1, 1.0f + r.wtsch);
      EXPECT_FLOAT_EQ(flow_def.ctsch2, r.wtsch / 2.0f);
      EXPECT_EQ(flow_def.h2(1), flow_def.h(1));
    } else {
      EXPECT_EQ(flow_def.ctsch, 1.0f);
      EXPECT_EQ(flow_def.ctsch1, 1.0f);
      EXPECT_EQ(flow_def.ctsch2, 0.0f);
    }
  }
}

TEST_F(test_flow_init, narrow_channels_keep_the_card_drying_depths) {
  test_grid(2, 2);
  flow_def.narrowchan = true;
  flow_def.hdry = 0.02f;
  flow_def.hdryone = 0.7f;
  flow_def.hdrytwo = 0.3f;
  flow_init();
  EXPECT_EQ(flow_def.hdryone, 0.7f);
  EXPECT_EQ(flow_def.hdrytwo, 0.3f);
  EXPECT_EQ(flow_def.hmin, 0.02f);
}

TEST_F(test_flow_init, coriolis_on_the_f_plane_and_beta_plane) {
  test_grid(3, 4, 1000.0f);
  geo_def.avglat = 30.0f;
  flow_init();
  EXPECT_TRUE(test_close(flow_def.fcor0, 7.2722054e-5, 0.0, 1e-6));  // 2 Omega sin 30 deg = Omega
  for (int i = 1; i <= geo_def.ncellsD; ++i) EXPECT_EQ(flow_def.fcor(i), flow_def.fcor0);

  reset_all_blocks();
  test_grid(3, 4, 100000.0f);
  flow_default();
  zefrin_def.dtime = 60.0f;
  geo_def.avglat = 30.0f;
  flow_def.icoriolis = 2;
  flow_init();
  const double beta = 1.4544411e-4 * std::sqrt(0.75) / 6371000.0;  // 2 Omega cos 30 deg / R
  EXPECT_TRUE(test_close(flow_def.betacor, beta, 0.0, 1e-5));
  // The rows lie at y = 50, 150, 250, 350 km about their mean of 200 km; ghost cells follow the line.
  for (int i = 1; i <= geo_def.ncellsD; ++i)
    EXPECT_TRUE(test_close(flow_def.fcor(i) - flow_def.fcor0, beta * (geo_def.y(i) - 200000.0), 1e-12, 1e-4)) << i;
}

TEST_F(test_flow_init, latitude_dataset) {
  // No average-latitude card and no dataset: no rotation.
  test_grid(2, 2);
  flow_init();
  EXPECT_EQ(flow_def.fcor0, 0.0f);

  // "NONE" names no dataset; an unreadable one stops the run rather than lose the rotation.
  for (const char* path : {"NONE", "Missing/Lats"}) {
    SCOPED_TRACE(path);
    flow_default();
    zefrin_def.dtime = 60.0f;
    geo_def.avglat = 45.0f;
    geo_def.latpath = path;
    zefrin_def.mpfile = (dir_ / "missing_mp.h5").string();
    if (std::string(path) == "NONE") {
      flow_init();
      EXPECT_EQ(geo_def.avglat, 45.0f);
      EXPECT_FALSE(flow_def.lats.allocated());
    } else {
      EXPECT_THROW(flow_init(), run_stopped);
      EXPECT_NE(test_take_log().find("ERROR: Could not read the cell latitudes"), std::string::npos);
    }
  }
}

TEST_F(test_flow_init, turbulence_model_and_advection_consistency) {
  test_grid(2, 2);
  struct row {
    int mturb;
    float vishor, visconst;
    int iadvsch;
    int mturb_out, iadvsch_out;
  };
  const row rows[] = {
      {5, 0.0f, 1e-6f, 4, 2, 4},   // subgrid without horizontal shear: parabolic
      {3, 1e-7f, 0.0f, 2, 2, 2},   // the parabolic model keeps the scheme
      {4, 0.2f, 0.0f, 3, 4, 3},    //
      {0, 0.2f, 0.0f, 2, 0, 1},    // no mixing at all: hybrid becomes upwind
      {0, 0.2f, 0.0f, 4, 0, 1},    // and exponential too
      {0, 0.2f, 0.0f, 5, 0, 5},    // a higher-order scheme stays
      {0, 0.2f, 1e-5f, 3, 0, 3},   // a base viscosity keeps the scheme
      {1, 0.2f, 0.0f, 2, 1, 2},    // Falconer's model keeps it
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mturb " << r.mturb << " iadvsch " << r.iadvsch);
    flow_default();
    zefrin_def.dtime = 60.0f;
    flow_def.mturb = r.mturb;
    flow_def.vishor = r.vishor;
    flow_def.visconst = r.visconst;
    flow_def.iadvsch = r.iadvsch;
    flow_init();
    EXPECT_EQ(flow_def.mturb, r.mturb_out);
    EXPECT_EQ(flow_def.iadvsch, r.iadvsch_out);
  }
}

struct test_limits {
  int pressure, velocity, sediment, salinity, maxit;
};

void test_check_limits(const test_limits& e) {
  const solv_def_t& sd = solv_def;
  EXPECT_EQ(sd.nitsolv(1), e.pressure);
  EXPECT_EQ(sd.nitsolv(2), e.velocity);
  EXPECT_EQ(sd.nitsolv(3), e.velocity);
  EXPECT_EQ(sd.nitsolv(4), e.sediment);
  EXPECT_EQ(sd.nitsolv(5), e.salinity);
  EXPECT_EQ(flow_def.maxit, e.maxit);
  for (int ieq = 1; ieq <= 5; ++ieq) {
    EXPECT_EQ(sd.nitsolv0(ieq), sd.nitsolv(ieq));
    EXPECT_EQ(sd.rnorm0(ieq), 1.0e10f);
    EXPECT_EQ(sd.rnorm(ieq), 0.0f);
  }
  EXPECT_EQ(flow_def.maxit0, flow_def.maxit);
}

TEST_F(test_flow_init, iteration_limits_by_solver_type) {
  test_grid(3, 3);  // 9 cells: the cell-count terms are 0
  const test_limits expected[] = {
      {40, 10, 10, 10, 0},  {100, 30, 15, 15, 30}, {80, 20, 15, 15, 30}, {15, 5, 5, 5, 20}, {20, 5, 3, 3, 20},
      {20, 5, 3, 3, 20},    {30, 7, 5, 5, 20},     {30, 7, 5, 5, 20},    {30, 7, 5, 5, 20},
      {0, 0, 0, 0, 0},  // a type outside the table gets no defaults
  };
  for (int type = 0; type <= 9; ++type) {
    SCOPED_TRACE(testing::Message() << "solver type " << type);
    solv_def = solv_def_t{};
    flow_default();
    zefrin_def.dtime = 60.0f;
    flow_def.isolver = type;
    flow_init();
    test_check_limits(expected[type]);
  }
}

TEST_F(test_flow_init, iteration_limits_given_by_cards_are_kept) {
  test_grid(3, 3);
  flow_def.isolver = solver_gs;
  solv_def.nitsolv(1) = 33;
  solv_def.nitsolv0(1) = 33;
  solv_def.nitsolv(4) = 8;  // the sediment cards' count
  solv_def.nitsolv0(4) = 8;
  flow_def.maxit = 7;
  flow_def.maxit0 = 7;
  solv_def.rnorm(2) = 0.5f;
  flow_init();
  test_check_limits({33, 30, 8, 15, 7});
}

TEST_F(test_flow_init, outer_iteration_limit_grows_with_the_cell_count) {
  test_grid(101, 100);  // 10100 cells
  for (const auto& [type, maxit] : {std::pair{1, 10100 / 5000 + 30}, std::pair{4, 10100 / 10000 + 20}}) {
    flow_default();
    zefrin_def.dtime = 60.0f;
    flow_def.isolver = type;
    flow_init();
    EXPECT_EQ(flow_def.maxit, maxit) << "solver type " << type;
  }
}

TEST_F(test_flow_init, keeps_the_solver_type_of_the_solver_set_up_and_skewness_correction) {
  // The replacement of a five-point solver is the solver set-up's alone (before it sizes its storage);
  // the flow set-up takes the type it finds, on any grid.
  test_grid(3, 3);
  geo_def.njointcells = 1;  // only the count is read here
  for (int type : {6, 7, 8, 3}) {
    SCOPED_TRACE(testing::Message() << "solver type " << type);
    solv_def = solv_def_t{};
    flow_default();
    zefrin_def.dtime = 60.0f;
    flow_def.isolver = type;
    flow_init();
    EXPECT_EQ(flow_def.isolver, type);
    EXPECT_TRUE(flow_def.skewcor);
  }
}

TEST_F(test_flow_init, thread_count) {
  test_grid(2, 2);
  flow_def.nthreads = 2;
  flow_init();
  EXPECT_EQ(current_thread_count(), capped_thread_count(2));

  set_thread_count(1);
  flow_default();
  zefrin_def.dtime = 60.0f;
  flow_def.nthreads = 0;  // leaves the runtime's count
  flow_init();
  EXPECT_EQ(current_thread_count(), 1);
}

// ---- Allocation and release ---------------------------------------------------------------------------

TEST_F(test_flow_init, arrays_allocated_by_solution_scheme) {
  test_grid(2, 3);
  const flow_def_t& fd = flow_def;
  // Common to every scheme, then the scheme's own (implicit, explicit, semi-implicit, other).
  const std::vector<const array1<float>*> common = {&fd.p, &fd.h, &fd.u, &fd.su, &fd.sv, &fd.sp, &fd.vis, &fd.us, &fd.vs};
  const std::vector<const array1<float>*> implicit_only = {&fd.su0u, &fd.sp0p, &fd.pp, &fd.dsumap, &fd.uhat,
                                                           &fd.dvhaty, &fd.rsp, &fd.rsv};
  struct row {
    int scheme;
    bool acoef, spu, implicit, explicit_;
  };
  for (const row& r : {row{0, true, true, true, false}, row{1, false, false, false, true},
                       row{2, true, true, false, true}, row{3, false, false, false, false}}) {
    SCOPED_TRACE(testing::Message() << "scheme " << r.scheme);
    reset_all_blocks();
    test_grid(2, 3);
    flow_def.isolscheme = r.scheme;
    flow_alloc();
    for (const array1<float>* a : common) EXPECT_EQ(a->size(), geo_def.ncellsD) << a->label();
    EXPECT_EQ(fd.flux.size(1), geo_def.nmaxfaces);
    EXPECT_EQ(fd.visk.size(2), geo_def.ncellsD);
    EXPECT_EQ(fd.acoef.allocated(), r.acoef);
    EXPECT_EQ(fd.spu.allocated(), r.spu);
    EXPECT_EQ(fd.spv.allocated(), r.spu);
    for (const array1<float>* a : implicit_only) EXPECT_EQ(a->allocated(), r.implicit) << a->label();
    EXPECT_EQ(fd.detax.allocated(), r.explicit_);
    EXPECT_EQ(fd.detay.allocated(), r.explicit_);
    EXPECT_FALSE(fd.h0bal.allocated());
    EXPECT_FALSE(fd.diswall.allocated());
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      EXPECT_EQ(fd.iwet(i), 1);
      EXPECT_EQ(fd.iwet1(i), 1);
    }
  }
}

TEST_F(test_flow_init, option_arrays) {
  test_grid(2, 2);
  flow_def.watbal = true;
  flow_def.volstor = 1.0f;
  flow_def.volflux = 2.0f;
  flow_def.volbnd = 3.0f;
  flow_def.volprecip = 4.0f;
  flow_def.volevap = -5.0f;
  flow_def.volstormax = 6.0f;
  flow_def.mturb = turb_mixing_length;
  flow_alloc();
  EXPECT_EQ(flow_def.h0bal.size(), geo_def.ncellsD);
  EXPECT_EQ(flow_def.volstor + flow_def.volflux + flow_def.volbnd + flow_def.volprecip + flow_def.volevap, 0.0f);
  EXPECT_EQ(flow_def.volstormax, 6.0f);  // the largest storage of the run is never reset
  ASSERT_EQ(flow_def.diswall.size(), geo_def.ncellsD);
  for (int i = 1; i <= geo_def.ncellsD; ++i) EXPECT_EQ(flow_def.diswall(i), 1.0e8f);
}

TEST_F(test_flow_init, cleanup_frees_the_state_and_keeps_the_rest) {
  test_grid(2, 2);
  flow_def.wtsch = 1.0f;
  flow_def.watbal = true;
  flow_def.mturb = turb_mixing_length;
  flow_init();
  ASSERT_TRUE(flow_def.u2.allocated());
  flow_def.ntsch = tsch_two_level;  // as the time loop may leave it
  flow_cleanup();
  const flow_def_t& fd = flow_def;
  for (const array1<float>* a : {&fd.p, &fd.h, &fd.u, &fd.v, &fd.eta, &fd.su, &fd.sp, &fd.pp, &fd.rsv, &fd.u2,
                                 &fd.h2, &fd.vis, &fd.diswall})
    EXPECT_FALSE(a->allocated()) << a->label();
  EXPECT_FALSE(fd.iwet.allocated());
  EXPECT_FALSE(fd.flux.allocated());
  EXPECT_FALSE(fd.acoef.allocated());
  EXPECT_FALSE(fd.visk.allocated());
  for (const array1<float>* a : {&fd.us, &fd.vs, &fd.h0bal, &fd.fcor}) EXPECT_TRUE(a->allocated()) << a->label();
}

}  // namespace
}  // namespace zefrin
