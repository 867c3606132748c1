// Several size classes: the composition kernels by hand-computed cases, the set-up of classes and layers in a
// basin set up through run set-up, the sorting of the mixing layer and the layer bookkeeping, the fractional
// capacity against the published formulas, and the conservation of each class over whole steps.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "flow/flow_def.h"
#include "flow_step/test_flow_imp_fixture.h"
#include "friction/fric_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/out_def.h"
#include "output/out_lib.h"
#include "output/output.h"
#include "output/test_h5_read.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_give.h"
#include "sediment/sed_layers.h"
#include "sediment/sed_morph.h"
#include "sediment/sed_step.h"
#include "sediment/test_sed_basin.h"
#include "sediment/test_sed_gyre.h"
#include "stacking/zefrin_flow.h"
#include "steering/wave_flowgrid_def.h"
#include "structures/struct_def.h"
#include "structures/structures.h"
#include "test_close.h"
#include "utilities/run_stopped.h"

namespace zefrin {
namespace {

array1<float> arr(std::initializer_list<float> v, int lb = 1) { return array1_of<float>("test", lb, v); }

// ---- Percentiles of the bed surface -------------------------------------------------------------------

float percentile_of(const array1<float>& frac, const array1<float>& diam, const array1<float>& lim, float x) {
  const int n = frac.size();
  array1<float> cum{"cum"}, ld{"ld"};
  cum.allocate(bounds(0, n));
  ld.allocate(n + 1);
  for (int k = 1; k <= n; ++k) cum(k) = cum(k - 1) + frac(k);
  for (int k = 1; k <= n + 1; ++k) ld(k) = std::log(lim(k));
  return sedpercentile_k(n, cum, diam, lim, ld, x);
}

TEST(sed_percentile, hand_computed_cases) {
  const array1<float> lim = arr({0.1f, 0.2f, 0.4f});
  const array1<float> diam = arr({0.1414f, 0.2828f});
  struct row {
    const char* what;
    std::vector<float> frac;
    float x, expected;
  };
  const std::vector<row> rows = {
      // exp(ln 0.4 / 3 + 2 ln 0.2 / 3)
      {"median of 0.25, 0.75", {0.25f, 0.75f}, 0.5f, 0.25198f},
      {"per 100 gives the top limit", {0.25f, 0.75f}, 1.0f, 0.4f},
      {"fractions short of the percentile", {0.3f, 0.5f}, 0.9f, 0.4f},
      {"exactly the cumulative fraction of class 1", {0.25f, 0.75f}, 0.25f, 0.2f},
      {"an empty class never brackets", {0.0f, 1.0f}, 0.5f, std::sqrt(0.2f * 0.4f)},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const array1<float> f = arr({r.frac[0], r.frac[1]});
    EXPECT_TRUE(test_close(percentile_of(f, diam, lim, r.x), r.expected, 0.0f, 2e-5f));
  }
  // Two classes of one diameter share their span: the median is the geometric mean of its ends.
  const array1<float> same = arr({0.2f, 0.2f});
  EXPECT_TRUE(test_close(percentile_of(arr({0.5f, 0.5f}), same, lim, 0.5f), std::sqrt(0.1f * 0.4f), 0.0f, 2e-5f));
}

// ---- Composition kernels --------------------------------------------------------------------------------

TEST(sed_composition, fractions_from_percentile_diameters) {
  const array1<float> lim = arr({0.0625f, 0.125f, 0.25f, 0.5f, 1.0f});
  array1<float> frac{"frac"};
  frac.allocate(4);
  // D16, D50, D84 = 0.1, 0.2, 0.4 mm: F = 0, 24.5, 58.5, 100, 100.
  float sum = perdiam_fractions_k(3, arr({16, 50, 84}), arr({0.1f, 0.2f, 0.4f}), 4, lim, frac);
  EXPECT_TRUE(test_close(frac(1), 0.245f, 1e-6f, 1e-5f));
  EXPECT_TRUE(test_close(frac(2), 0.34f, 1e-6f, 1e-5f));
  EXPECT_TRUE(test_close(frac(3), 0.415f, 1e-6f, 1e-5f));
  EXPECT_EQ(frac(4), 0.0f);
  EXPECT_TRUE(test_close(sum, 1.0f, 0.0f, 1e-5f));
  // A limit exactly at the smallest given diameter takes its percent: the 16 % below the lowest limit are
  // lost, the fractions add up to 0.84 and are normalised by the caller.
  sum = perdiam_fractions_k(3, arr({16, 50, 84}), arr({0.0625f, 0.2f, 0.4f}), 4, lim, frac);
  EXPECT_TRUE(test_close(frac(1), (16.0f + 34.0f * 0.0625f / 0.1375f - 16.0f) / 100.0f, 1e-6f, 1e-5f));
  EXPECT_TRUE(test_close(sum, 0.84f, 0.0f, 1e-5f));
}

TEST(sed_composition, lognormal_fractions_follow_the_density) {
  // A bed of median 0.2 mm and deviation 2 over classes of 0.1, 0.2, 0.4 mm: the middle class holds the
  // most, the outer two are equal (symmetric in the logarithm).
  const float r2 = std::sqrt(2.0f);
  const array1<float> lim = arr({0.1f / r2, 0.1f * r2, 0.2f * r2, 0.4f * r2});
  const array1<float> diam = arr({0.1f, 0.2f, 0.4f});
  array1<float> p{"p"};
  p.allocate(3);
  lognormal_fractions_k(3, diam, lim, std::log(0.2f), std::log(2.0f), p);
  const double s = std::log(2.0), z = std::log(2.0) / s;
  // (width) times the density at the class diameter, by hand.
  auto dens = [&](double x, double zz) { return std::exp(-zz * zz / 2.0) / (x * s * std::sqrt(2.0 * std::numbers::pi)); };
  const double w = std::sqrt(2.0) - 1.0 / std::sqrt(2.0);
  EXPECT_TRUE(test_close(p(2), static_cast<float>(0.2 * w * dens(0.2, 0.0)), 0.0f, 1e-5f));
  EXPECT_TRUE(test_close(p(1), static_cast<float>(0.1 * w * dens(0.1, z)), 0.0f, 1e-5f));
  EXPECT_TRUE(test_close(p(1), p(3), 0.0f, 1e-5f));
}

// ---- The basin ------------------------------------------------------------------------------------------

const char* const three = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nMULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\n"
                          "SEDIMENT_SIZE_CLASS_FRACTIONS 3 2 1 1\n";

class test_sed_layers : public test_sed_basin {
 protected:
  // The first line of the error that set-up stops with.
  std::string setup_error(const std::string& cards) {
    std::string what = "(no stop)";
    try {
      basin(3, 10.0, 5.0, cards);
    } catch (const run_stopped& e) {
      what = e.what();
      testing::internal::GetCapturedStdout();
    }
    test_reset_keeping_log();
    return what;
  }
};

TEST_F(test_sed_layers, classes_layers_and_the_first_layer_split) {
  basin(3, 10.0, 5.0, std::string(three) + "MIXING_LAYER_CONSTANT_THICKNESS 0.01 m\n");
  const sed_def_t& s = sed_def;
  ASSERT_FALSE(s.singlesize);
  ASSERT_EQ(s.nsed, 3);
  ASSERT_EQ(s.nlay, 5);
  // Interior limits the geometric means of neighbouring diameters, the outer ones mirrored (m).
  const float lim[] = {0.0707107f, 0.141421f, 0.282843f, 0.565685f};
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(test_close(s.diamlim(k), lim[k - 1] * 1e-3f, 0.0f, 1e-5f)) << k;
  // Fractions 2, 1, 1 stored as 0.5, 0.25, 0.25 in every layer, and in every layer's record, which the set-up
  // summary prints (the card gives layer 1's only); D35, D50, D90 flagged.
  for (int j = 1; j <= 5; ++j) {
    EXPECT_FLOAT_EQ(s.pbk(4, 1, j), 0.5f);
    EXPECT_FLOAT_EQ(s.pbk(4, 3, j), 0.25f);
    ASSERT_TRUE(s.bedlay(j).frac.allocated()) << j;
    EXPECT_FLOAT_EQ(s.bedlay(j).frac(1), 0.5f) << j;
    EXPECT_FLOAT_EQ(s.bedlay(j).frac(3), 0.25f) << j;
  }
  EXPECT_TRUE(s.perout(s.iper(35)) && s.perout(s.iper(50)) && s.perout(s.iper(90)));
  EXPECT_FALSE(s.perout(s.iper(16)));
  // Every layer dbmax (0.5 m); the mixing layer of 0.01 m split off: 0.01, 0.49, 0.5, 0.5, 1.0.
  const float db[] = {0.01f, 0.49f, 0.5f, 0.5f, 1.0f};
  for (int j = 1; j <= 5; ++j) {
    EXPECT_TRUE(test_close(s.db(4, j), db[j - 1], 1e-6f, 1e-6f)) << j;
    EXPECT_EQ(s.db1(4, j), s.db(4, j));
  }
  // The surface median: half the bed finer than the class-1 top, 0.1414 mm.
  EXPECT_TRUE(test_close(s.d50(4), 0.141421e-3f, 0.0f, 1e-5f));
}

TEST_F(test_sed_layers, the_mixing_layer_never_takes_more_than_the_first_input_layer) {
  // A first layer of 0.12 m is split (at least 2 dbmin), but a constant mixing layer of 0.3 m would leave
  // layer 2 at -0.18 m: the mixing layer takes the whole 0.12 m and layer 2 none. A first layer of 0.09 m is
  // not split at all.
  for (const auto& [first, mix, rest] : {std::tuple{0.12f, 0.12f, 0.0f}, std::tuple{0.09f, 0.09f, 0.5f}}) {
    basin(3, 10.0, 5.0,
          std::string(three) + "MIXING_LAYER_CONSTANT_THICKNESS 0.3 m\nBED_LAYERS_THICKNESS 2 " +
              std::to_string(first) + " 0.5\n");
    const sed_def_t& s = sed_def;
    EXPECT_TRUE(test_close(s.db(4, 1), mix, 1e-7f, 1e-6f)) << first;
    EXPECT_TRUE(test_close(s.db(4, 2), rest, 1e-7f, 1e-6f)) << first;
    test_reset_keeping_log();
  }
}

TEST_F(test_sed_layers, the_debug_dump_writes_the_percentiles_of_the_composition_input) {
  basin(3, 10.0, 5.0, three);
  write_debug();
  const std::string file = out_def.diagh5file;
  EXPECT_TRUE(test_has_h5(file, "Simulation_diag/D35") && test_has_h5(file, "Simulation_diag/D90"));
  EXPECT_FALSE(test_has_h5(file, "Simulation_diag/D16"));
  // The class limits 0.0707, 0.1414, 0.2828, 0.5657 mm hold 0.5, 0.25, 0.25: D90 lies in class 3.
  EXPECT_NEAR(test_read_h5(file, "Simulation_diag/D90").values[0], 0.2828 * std::pow(2.0, 0.15 / 0.25), 2e-4);
  sed_def.bedlay(1).icompinp = comp_d16_d50_d84;  // as a layer given by D16, D50 and D84 leaves it
  write_debug();
  EXPECT_TRUE(test_has_h5(file, "Simulation_diag/D16") && test_has_h5(file, "Simulation_diag/D84"));
}

TEST_F(test_sed_layers, the_automatic_mixing_layer) {
  basin(3, 10.0, 5.0, three);
  sed_def_t& s = sed_def;
  s.d50 = 0.0002f;  // 0.5 d50 / 0.007 without waves
  mixing_layer();
  EXPECT_TRUE(test_close(s.db(1, 1), 0.5 * 0.0002 / 0.007, 0.0, 1e-6));  // 0.014286 m
  s.mixlayconst = true;
  s.d50 = 0.3f;  // a coarse bed: at least 2 d50, never above dbmax
  mixing_layer();
  EXPECT_EQ(s.db(1, 1), s.dbmax);
  s.d50 = 0.0f;
  mixing_layer();
  EXPECT_EQ(s.db(1, 1), s.dmconst);
}

TEST_F(test_sed_layers, set_up_errors) {
  struct row {
    std::string cards, first_line;
  };
  const std::string on = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\n";
  const std::vector<row> rows = {
      {on + "BED_COMPOSITION_INPUT SIZE_CLASS_FRACTIONS\nSEDIMENT_SIZE_CLASS_BEGIN\n DIAMETER 0.2\nEND\n",
       "Missing grain size for"},
      {on + "SEDIMENT_SIZE_CLASS_NUMBER 3\nSEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\n",
       "Cannot determine sediment size class diameters"},
      {on + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_LAYER_BEGIN\n D50_DATASET bed.h5 Bed/D50\nEND\n",
       "Could not determine bed layer composition mode for"},
      {on + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_LAYER_BEGIN\n D50_DATASET bed.h5 Bed/D50\n"
            " D90_DATASET bed.h5 Bed/D90\nEND\n",
       "Invalid number of input percentile diameter datasets for"},
      {on + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_LAYER_BEGIN\n D50_DATASET bed.h5 Bed/D50\n"
            " COMPOSITION PERCENTILES\nEND\n",
       "Invalid number of input percentile diameter datasets for"},
      {on + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_LAYER_BEGIN\n LAYER 2\n FRACTIONS 2 1 1\nEND\n",
       "Bed composition for first layer must be specified"},
      {std::string(three) + "BED_LAYER_THICKNESS_INPUT LAYER_THICKNESS\n", "Bed layer thickness not specified for"},
      {on + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_FRACTIONAL_COMPOSITION_DATASET " + (dir_ / "frac_mp.h5").string() +
           " Bed/Frac\n",
       "Could not read bed fraction dataset"},
  };
  test_write(dir_ / "bed.h5", "");
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    if (r.cards.find("frac_mp.h5") != std::string::npos) {
      // A file whose datasets hold no fractions: the grid's own ORVID file made by an earlier set-up.
      basin(3, 10.0, 5.0, three);
      array1<float> v{"v"};
      v.allocate(geo_def.ncellsD);
      out_lib::writescalh5((dir_ / "frac_mp.h5").string(), "Bed/", "Other", v, "none", 0.0f, 1);
      test_reset_keeping_log();
    }
    const std::string e = setup_error(r.cards);
    EXPECT_NE(e.find(r.first_line), std::string::npos) << e;
  }
}

TEST_F(test_sed_layers, compositions_from_datasets) {
  // Percentile and fraction datasets written on the grid of a first set-up, then read by a second.
  basin(3, 10.0, 5.0, three);
  const std::string file = (dir_ / "bed_mp.h5").string();
  array1<float> v{"v"};
  v.allocate(geo_def.ncellsD);
  for (auto [name, value] : {std::pair{"D16", 0.1f}, {"D50", 0.2f}, {"D84", 0.4f}, {"Frac_01 (1) ", 3.0f},
                             {"Frac_02", 1.0f}}) {
    v = value;
    out_lib::writescalh5(file, "Bed/", name, v, "mm", 0.0f, 1);
  }
  test_reset_keeping_log();
  const std::string on = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\n";
  basin(3, 10.0, 5.0,
        on + "SEDIMENT_SIZE_CLASS_LIMITS 5 0.0625 0.125 0.25 0.5 1.0\nBED_LAYER_BEGIN\n D16_DATASET bed_mp.h5 Bed/D16\n"
             " D50_DATASET bed_mp.h5 Bed/D50\n D84_DATASET bed_mp.h5 Bed/D84\n COMPOSITION PERCENTILES\nEND\n");
  const sed_def_t& s = sed_def;
  EXPECT_TRUE(test_close(s.pbk(5, 1, 1), 0.245f, 1e-6f, 1e-5f));
  EXPECT_TRUE(test_close(s.pbk(5, 2, 5), 0.34f, 1e-6f, 1e-5f));  // copied down
  EXPECT_TRUE(s.perout(s.iper(16)) && s.perout(s.iper(84)));
  test_reset_keeping_log();
  // The first name of a class's fraction dataset, else the second.
  basin(3, 10.0, 5.0, on + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_FRACTIONAL_COMPOSITION_DATASET " + file + " Bed/Frac\n");
  EXPECT_FLOAT_EQ(sed_def.pbk(5, 1, 1), 0.75f);
  EXPECT_FLOAT_EQ(sed_def.pbk(5, 2, 3), 0.25f);
  test_reset_keeping_log();
  // No size class: the limits span layer 1's log-normal bed of D16, D50, D84 (deviation sqrt(4) = 2), the
  // last class centred on its 0.98 quantile (z = 2.054), the first on its 0.001 quantile (z = -3.090, 0.0235
  // mm) raised to 0.05 mm.
  basin(3, 10.0, 5.0,
        on + "SEDIMENT_SIZE_CLASS_NUMBER 4\nBED_LAYER_BEGIN\n D16_DATASET bed_mp.h5 Bed/D16\n"
             " D50_DATASET bed_mp.h5 Bed/D50\n D84_DATASET bed_mp.h5 Bed/D84\nEND\n");
  EXPECT_TRUE(test_close(sed_def.diam(1), 0.05e-3f, 0.0f, 1e-5f));
  EXPECT_TRUE(test_close(sed_def.diam(4), 0.2e-3f * std::pow(2.0f, 2.0537f), 0.0f, 5e-3f));
}

// ---- Sorting of the mixing layer ----------------------------------------------------------------------

TEST_F(test_sed_layers, bed_change_and_sorting_satisfy_both_relations) {
  basin(4, 10.0, 5.0, three);
  sed_def_t& s = sed_def;
  s.calcmorph = true;  // a bed change that is kept sorts the mixing layer
  const int nc = geo_def.ncells, n = 3;
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int i = 1; i <= nc; ++i) {
    float a[3], b[3], sa = 0.0f, sb = 0.0f;
    for (int k = 0; k < 3; ++k) {
      a[k] = 0.1f + u(gen);
      b[k] = 0.1f + u(gen);
      sa += a[k];
      sb += b[k];
    }
    sed_db_set(i, 1, 0.01f + 0.02f * u(gen));
    sed_db1_set(i, 1, 0.01f + 0.02f * u(gen));
    s.alphat(i) = 0.2f + u(gen);
    s.dzb(i) = 0.01f * (u(gen) - 0.5f);
    for (int k = 1; k <= n; ++k) {
      sed_pbk1_set(i, k, a[k - 1] / sa);
      sed_pbk_set(i, k, 1, 0.5f * s.pbk1(i, k) + 0.5f * b[k - 1] / sb);
      sed_pbk_set(i, k, 2, b[k - 1] / sb);
      s.Ctk(i, k) = 0.5f * u(gen);
      s.Ctkstar(i, k) = 0.5f * u(gen) * s.pbk(i, k, 1);
      s.Sb(i, k) = 1e-5f * (u(gen) - 0.5f);
    }
  }
  flow_def.iwet(nc) = 0;  // a dry cell changes nothing
  const float keep = s.pbk(nc, 2, 1);
  std::vector<float> pold(static_cast<std::size_t>(nc * n + n + 1)), X(pold.size());
  for (int i = 1; i <= nc; ++i)
    for (int k = 1; k <= n; ++k) pold[static_cast<std::size_t>(i * n + k)] = s.pbk(i, k, 1);
  s.rnormcomp = 0.0f;
  bedchangesort();
  const double Tm = static_cast<double>(s.scalemorph) * zefrin_def.dtime, rho = s.solid * s.rhosed;
  for (int i = 1; i < nc; ++i) {
    double sum = 0.0;
    const double d = s.db(i, 1), d1 = s.db1(i, 1), e = static_cast<double>(s.dzb(i)) - d + d1;
    for (int k = 1; k <= n; ++k) {
      // The relaxed fractions sum to 1 before normalising, so the new fraction is 2 p - p_old.
      const double po = pold[static_cast<std::size_t>(i * n + k)];
      const double pn = 2.0 * s.pbk(i, k, 1) - po;
      const double G = s.Ctkstar(i, k) / po, a = s.alphat(i) * s.wsfall(k), dzk = s.dzbk(i, k);
      // class bed change, then the mixing-layer balance
      EXPECT_NEAR(rho * dzk, Tm * (a * (s.Ctk(i, k) - pn * G) + s.Sb(i, k)), 1e-4 * (std::fabs(rho * dzk) + 1e-3));
      EXPECT_NEAR(d * pn, d1 * s.pbk1(i, k) + dzk - s.pbkexch(i, k) * e, 1e-6);
      sum += dzk;
    }
    EXPECT_NEAR(sum, s.dzb(i), 1e-7);
  }
  EXPECT_EQ(s.dzb(nc), 0.0f);
  EXPECT_EQ(s.dzbk(nc, 1), 0.0f);
  EXPECT_EQ(s.pbk(nc, 2, 1), keep);
  EXPECT_GT(s.rnormcomp, 0.0f);

  // A cell in equilibrium with an unchanged mixing layer keeps its fractions and its bed.
  for (int k = 1; k <= n; ++k) {
    sed_pbk_set(1, k, 1, s.pbk1(1, k));
    s.Ctk(1, k) = s.Ctkstar(1, k) = 0.3f * s.pbk1(1, k);
    s.Sb(1, k) = 0.0f;
  }
  sed_db_set(1, 1, s.db1(1, 1));
  s.dzb(1) = 0.0f;
  for (int i = 2; i <= nc; ++i) flow_def.iwet(i) = 0;
  s.rnormcomp = 0.0f;
  bedchangesort();
  EXPECT_NEAR(s.dzb(1), 0.0f, 1e-9f);
  for (int k = 1; k <= n; ++k) EXPECT_NEAR(s.pbk(1, k, 1), s.pbk1(1, k), 1e-6f);
  EXPECT_LT(s.rnormcomp, 1e-6f);
}

// One sorting per step (the explicit road's): the mixing layer takes its new composition whole, so that
// after the layers below take what crossed its bottom, each class's volume in the cell's layers has changed
// by the class's bed change. Relaxed, as the outer iterations take it, a single call leaves each class off
// by half its composition change (the classes together still balance).
TEST_F(test_sed_layers, sorting_once_keeps_each_class_in_the_layers) {
  basin(4, 10.0, 5.0, std::string(three) + "BED_LAYERS_MIN_THICKNESS 0.05 m\nBED_LAYERS_MAX_THICKNESS 0.5 m\n");
  sed_def_t& s = sed_def;
  s.calcmorph = true;
  const int i = 2, n = 3, nl = s.nlay;
  const float p1[3] = {0.2f, 0.3f, 0.5f}, p2[3] = {0.4f, 0.4f, 0.2f}, c[3] = {0.4f, 0.2f, 0.05f};
  for (bool relaxed : {true, false}) {
    SCOPED_TRACE(relaxed);
    sed_db1_set(i, 1, 0.015f);
    sed_db_set(i, 1, 0.02f);
    for (int l = 2; l <= nl; ++l) {
      sed_db_set(i, l, 0.2f);
      sed_db1_set(i, l, 0.2f);
    }
    s.alphat(i) = 0.5f;
    s.dzb(i) = 0.0f;
    for (int k = 1; k <= n; ++k) {
      sed_pbk1_set(i, k, p1[k - 1]);
      sed_pbk_set(i, k, 1, p1[k - 1]);
      for (int l = 2; l <= nl; ++l) sed_pbk_set(i, k, l, p2[k - 1]);
      s.Ctk(i, k) = c[k - 1];
      s.Ctkstar(i, k) = 0.1f * p1[k - 1];
      s.Sb(i, k) = 0.0f;
    }
    std::vector<double> before(n + 1, 0.0);
    for (int k = 1; k <= n; ++k) {
      before[k] = static_cast<double>(s.db1(i, 1)) * s.pbk1(i, k);
      for (int l = 2; l <= nl; ++l) before[k] += static_cast<double>(s.db(i, l)) * s.pbk(i, k, l);
    }
    bedchangesort(relaxed);
    bedgrad();
    double worst = 0.0, total = 0.0;
    for (int k = 1; k <= n; ++k) {
      double after = 0.0;
      for (int l = 1; l <= nl; ++l) after += static_cast<double>(s.db(i, l)) * s.pbk(i, k, l);
      worst = std::max(worst, std::fabs(after - before[k] - s.dzbk(i, k)));
      total += after - before[k] - s.dzbk(i, k);
    }
    EXPECT_GT(std::fabs(s.dzb(i)), 1e-4f);  // the cell takes sand from the water
    EXPECT_NEAR(total, 0.0, 1e-8);
    if (relaxed) {
      EXPECT_GT(worst, 1e-5);
    } else {
      EXPECT_LT(worst, 1e-8);
    }
  }
}

// A rubble-mound cell holds sand only in the rock's pores (porosity 0.4): the sorting takes the change the
// water gives, the structures raise the bed by it over the porosity, and each class's volume in the
// cell's layers, times the porosity, has changed by the class's share of what the water gave.
TEST_F(test_sed_layers, a_rubble_mound_cell_keeps_each_class_in_its_pores) {
  basin(4, 10.0, 5.0, std::string(three) + "BED_LAYERS_MIN_THICKNESS 0.05 m\nBED_LAYERS_MAX_THICKNESS 0.5 m\n");
  sed_def_t& s = sed_def;
  struct_def_t& t = struct_def;
  s.calcmorph = true;
  const int i = 2, n = 3, nl = s.nlay;
  const float poro = 0.4f;
  t.nrubble = 1;
  t.rmptr.allocate(bounds(0, 1));
  t.rmptr(1) = 1;
  t.rmcell.allocate(1);
  t.rmcell(1) = i;
  t.rmporo.allocate(1);
  t.rmporo(1) = poro;
  struct_bed_share(s.bedshare, s.watershare);
  ASSERT_EQ(s.bedshare(i), poro);
  const float p1[3] = {0.2f, 0.3f, 0.5f}, p2[3] = {0.4f, 0.4f, 0.2f}, c[3] = {0.4f, 0.2f, 0.05f};
  sed_db1_set(i, 1, 0.015f);
  sed_db_set(i, 1, 0.02f);
  for (int l = 2; l <= nl; ++l) {
    sed_db_set(i, l, 0.2f);
    sed_db1_set(i, l, 0.2f);
  }
  s.alphat(i) = 0.5f;
  s.dzb(i) = 0.0f;
  std::vector<double> before(n + 1, 0.0);
  for (int k = 1; k <= n; ++k) {
    sed_pbk1_set(i, k, p1[k - 1]);
    sed_pbk_set(i, k, 1, p1[k - 1]);
    for (int l = 2; l <= nl; ++l) sed_pbk_set(i, k, l, p2[k - 1]);
    s.Ctk(i, k) = c[k - 1];
    s.Ctkstar(i, k) = 0.1f * p1[k - 1];
    s.Sb(i, k) = 0.0f;
    before[k] = sed_db1(i, 1) * sed_pbk1(i, k);
    for (int l = 2; l <= nl; ++l) before[k] += sed_db(i, l) * sed_pbk(i, k, l);
  }
  bedchangesort(false);
  std::vector<double> given(n + 1);
  for (int k = 1; k <= n; ++k) given[k] = s.dzbk(i, k);
  const float dzb = s.dzb(i);
  struct_dzb(s.dzb, s.dzbk, n);
  EXPECT_TRUE(test_close(s.dzb(i), dzb / poro, 0.0f, 1e-6f));
  bedgrad();
  EXPECT_GT(std::fabs(dzb), 1e-4f);
  for (int k = 1; k <= n; ++k) {
    double after = 0.0;
    for (int l = 1; l <= nl; ++l) after += sed_db(i, l) * sed_pbk(i, k, l);
    EXPECT_NEAR(poro * (after - before[k]), given[k], 1e-8) << k;
  }
}

// Where the wave-induced transport runs against the waves (an undertow, Qws < 0), a face carries the
// up-wave cell's transport out of the down-wave cell, whatever that cell holds. Here cell 2 holds little of
// class 1 (a fraction of 1e-4 in a mixing layer of 2 cm) and cell 1, west of it, sends 0.01 kg/m/s of the
// class west: over the step 6 kg through a face of 10 m, 19 times what cell 2 holds. The faces cell 2 gives
// through carry what it holds and no more, so its fraction cannot fall below 0, and nothing is made or
// lost in the closed basin. Under a rubble mound (porosity 0.4) the layer holds 0.4 of that.
TEST_F(test_sed_layers, wave_transport_takes_no_more_of_a_class_than_the_mixing_layer_holds) {
  basin(4, 10.0, 5.0, three);
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const int n = 3, up = 1, giver = 2;
  uniform_flow(5.0f, 0.0f, 0.0f);
  uniform_waves(1.0f, 8.0f, 40.0f, 0.5f, 0.0f);  // towards +x
  s.Qws.allocate(g.ncellsD, n);
  s.Qwsk.allocate(g.ncellsD, n);
  s.qwsout.allocate(bounds(0, n));
  s.Qwsk = 0.02f;
  for (int k = 1; k <= n; ++k) s.Qwsk(up, k) = -0.02f;
  ASSERT_EQ(s.pbk(up, 1, 1), 0.5f);
  const double tm = static_cast<double>(s.scalemorph) * zefrin_def.dtime, bed = s.solid * s.rhosed;
  for (float share : {1.0f, 0.4f}) {
    SCOPED_TRACE(share);
    s.bedshare(giver) = share;
    sed_db_set(giver, 1, 0.02f);
    sed_pbk_set(giver, 1, 1, 1.0e-4f);
    s.Sb = 0.0f;  // what the bed-slope term would have set
    sed_wave();
    const double holds = bed * share * 0.02 * static_cast<double>(s.pbk(giver, 1, 1)) * g.areap(giver);
    EXPECT_LT(holds, 0.1 * tm / 10.0);
    EXPECT_TRUE(test_close(static_cast<float>(-s.Sb(giver, 1) * g.areap(giver) * tm), static_cast<float>(holds), 0.0f, 1e-5f));
    // Class 2, of which cell 2 holds plenty, goes whole: 0.25 x 0.02 kg/m/s over 10 m to the west.
    EXPECT_TRUE(test_close(static_cast<float>(s.Sb(up, 2) * g.areap(up)), 0.25f * 0.02f * 10.0f, 0.0f, 1e-5f));
    for (int k = 1; k <= n; ++k) {
      double total = 0.0;
      for (int c = 1; c <= g.ncells; ++c) total += static_cast<double>(s.Sb(c, k)) * g.areap(c);
      EXPECT_NEAR(total, 0.0, 1e-7) << k;  // kg/s of faces carrying 0.1: the 4-byte rates
    }
  }
}

// A bed of three classes held at its hard bottom: the two classes that gave get back the rest in
// proportion to what they gave (2 : 1), their water gives it back (0.6 x 2650 x 100 / 100 = 1590 kg per
// metre of bed over 100 m^2 at scalemorph 100), the class that was laid down keeps its change, and the
// mixing layer is sorted again from the changes as they now stand: its balance d p = d1 p1 + dzbk - X (dzb -
// d + d1) holds for every class.
TEST_F(test_sed_layers, a_bed_held_at_its_hard_bottom_gives_back_each_class_and_sorts_its_layer) {
  basin(3, 10.0, 5.0, three);
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const int i = 5, n = 3;
  s.scalemorph = 100.0f;
  s.hardzb(i) = g.zb(i) - 0.002f;
  s.nhardbot = 1;
  s.idhardbot.allocate(1);
  s.idhardbot(1) = i;
  s.zbd1(i) = g.zb(i);
  sed_db_set(i, 1, 0.02);
  sed_db1_set(i, 1, 0.02);
  const float given[3] = {-0.004f, -0.002f, 0.001f};
  s.dzb(i) = -0.005f;
  for (int k = 1; k <= n; ++k) {
    s.dzbk(i, k) = given[k - 1];
    s.pbkexch(i, k) = s.pbk1(i, k);
    s.Ctk(i, k) = 1.0f;
    s.btk(i, k) = 1.0f;
  }
  const double before = s.dzb(i);
  sed_hard_guard([&](int) { return 5.0 * 100.0; });  // 500 kg of each class in the water
  const double back = static_cast<double>(s.dzb(i)) - before, kg = 0.6 * 2650.0 * 100.0 / 100.0;
  EXPECT_EQ(s.dzb(i), static_cast<float>(static_cast<double>(s.hardzb(i)) - s.zbd1(i)));
  EXPECT_TRUE(test_close(back, 0.003, 0.0, 1e-4));
  const double share[3] = {2.0 / 3.0, 1.0 / 3.0, 0.0};
  double sum = 0.0;
  for (int k = 1; k <= n; ++k) {
    SCOPED_TRACE(k);
    const double part = back * share[k - 1];
    EXPECT_TRUE(test_close(s.dzbk(i, k), given[k - 1] + part, 1e-9, 1e-5));
    EXPECT_TRUE(test_close(s.Ctk(i, k), 1.0 - part * kg / 500.0, 1e-6, 1e-5));
    sum += s.dzbk(i, k);
    const double d = sed_db(i, 1), d1 = sed_db1(i, 1), e = static_cast<double>(s.dzb(i)) - d + d1;
    EXPECT_TRUE(test_close(d * sed_pbk(i, k, 1), d1 * sed_pbk1(i, k) + s.dzbk(i, k) - s.pbkexch(i, k) * e, 1e-8, 1e-5));
  }
  EXPECT_TRUE(test_close(sum, s.dzb(i), 1e-9, 1e-5));
}

// The load of a cell that falls dry in the step settles onto its bed: each class's volume in its layers
// grows by what its water held (h1 Ctk1 per unit area); a cell dry at both levels changes nothing.
TEST_F(test_sed_layers, a_cell_that_falls_dry_lays_its_load_on_its_bed) {
  basin(4, 10.0, 5.0, std::string(three) + "BED_LAYERS_MIN_THICKNESS 0.05 m\nBED_LAYERS_MAX_THICKNESS 0.5 m\n");
  sed_def_t& s = sed_def;
  flow_def_t& f = flow_def;
  s.calcmorph = true;
  const int i = 6, dry = 7, n = 3, nl = s.nlay;
  const float c[3] = {0.4f, 0.2f, 0.05f};
  std::vector<double> before(n + 1, 0.0);
  for (int cell : {i, dry}) {
    f.iwet1(cell) = cell == i ? 1 : 0;
    f.iwet(cell) = 0;
    f.h1(cell) = 0.3f;
    for (int k = 1; k <= n; ++k) s.Ctk1(cell, k) = c[k - 1];
  }
  for (int k = 1; k <= n; ++k)
    for (int l = 1; l <= nl; ++l) before[k] += sed_db(i, l) * sed_pbk(i, k, l);
  const float zdry = s.db(dry, 2);
  sed_drying_settle();
  bedchangesort(false);
  bedgrad();
  const double bed = static_cast<double>(s.solid) * s.rhosed;
  for (int k = 1; k <= n; ++k) {
    double after = 0.0;
    for (int l = 1; l <= nl; ++l) after += sed_db(i, l) * sed_pbk(i, k, l);
    EXPECT_NEAR(bed * (after - before[k]), 0.3 * c[k - 1] / s.btk1(i, k), 1e-6) << k;
    EXPECT_EQ(s.dzbk(dry, k), 0.0f);
  }
  EXPECT_EQ(s.dzb(dry), 0.0f);
  EXPECT_EQ(s.db(dry, 2), zdry);
}

// ---- The layers below the mixing layer ----------------------------------------------------------------

TEST_F(test_sed_layers, layer_bookkeeping_keeps_each_class) {
  basin(3, 10.0, 5.0, std::string(three) + "BED_LAYERS_MIN_THICKNESS 0.05 m\nBED_LAYERS_MAX_THICKNESS 0.5 m\n");
  sed_def_t& s = sed_def;
  struct row {
    const char* what;
    float S;                 // rise of the bottom of the mixing layer
    std::vector<float> t;    // layers 2..5 before
    std::vector<float> after;  // layers 2..5 after
  };
  const std::vector<row> rows = {
      {"within limits", 0.02f, {0.3f, 0.3f, 0.3f, 0.6f}, {0.32f, 0.3f, 0.3f, 0.6f}},
      // 0.25 + 0.25 is 0.5 in any precision (0.3f + 0.2f is 0.5 only in 4 bytes).
      {"exactly dbmax", 0.25f, {0.25f, 0.3f, 0.3f, 0.6f}, {0.5f, 0.3f, 0.3f, 0.6f}},
      {"too thick, deposit above dbmin", 0.1f, {0.45f, 0.3f, 0.3f, 0.6f}, {0.1f, 0.45f, 0.3f, 0.9f}},
      {"too thick, deposit below dbmin", 0.04f, {0.48f, 0.3f, 0.3f, 0.6f}, {0.26f, 0.26f, 0.3f, 0.9f}},
      {"too thin, thick bottom split", -0.28f, {0.3f, 0.2f, 0.3f, 0.6f}, {0.22f, 0.3f, 0.3f, 0.3f}},
      {"eroded through layers 2 and 3", -0.6f, {0.3f, 0.2f, 0.3f, 1.2f}, {0.2f, 0.6f, 0.3f, 0.3f}},
  };
  const int i = 5, n = 3;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    flow_def.iwet(i) = 1;
    sed_db_set(i, 1, 0.01f);
    sed_db1_set(i, 1, 0.01f);
    s.dzb(i) = r.S;
    std::vector<double> before(n + 1, 0.0);
    for (int l = 2; l <= 5; ++l) {
      sed_db1_set(i, l, r.t[static_cast<std::size_t>(l - 2)]);
      for (int k = 1; k <= n; ++k) {
        sed_pbk_set(i, k, l, (k == l % 3 + 1) ? 0.6f : 0.2f);
        before[static_cast<std::size_t>(k)] += static_cast<double>(s.db1(i, l)) * s.pbk(i, k, l);
      }
    }
    for (int k = 1; k <= n; ++k) {
      s.pbkexch(i, k) = r.S > 0.0f ? (k == 1 ? 0.8f : 0.1f) : s.pbk(i, k, 2);
      before[static_cast<std::size_t>(k)] += static_cast<double>(r.S) * s.pbkexch(i, k);
    }
    bedgrad();
    for (int l = 2; l <= 5; ++l)
      EXPECT_TRUE(test_close(s.db(i, l), r.after[static_cast<std::size_t>(l - 2)], 1e-6f, 1e-5f)) << l;
    for (int k = 1; k <= n; ++k) {
      double after = 0.0;
      for (int l = 2; l <= 5; ++l) after += static_cast<double>(s.db(i, l)) * s.pbk(i, k, l);
      EXPECT_NEAR(after, before[static_cast<std::size_t>(k)], 1e-6) << k;
    }
  }
  // A dry cell gets every thickness back, the mixing layer's included.
  flow_def.iwet(i) = 0;
  sed_db_set(i, 1, 0.3f);
  bedgrad();
  EXPECT_EQ(s.db(i, 1), s.db1(i, 1));
}

// ---- Wu's fractional capacity --------------------------------------------------------------------------

// Wu, Wang and Jia (2000): bed load 0.0053 (tau'/tauc - 1)^2.2 and suspended load
// 2.62e-5 ((tau/tauc - 1) U/ws)^1.74, both times sqrt((s - 1) g d^3), with tauc = 0.03 (rhos - rho) g d xi and
// the grain stress (n'/n)^1.5 tau, n' = d50^(1/6)/20. Under waves the half-cycle bed loads of Wu and Lin's
// wave-current extension. Written here in double from the papers' forms.
struct wu_ref {
  double g = 9.806, rho = 1025.0, rhos = 2650.0;
  double tauc(double d, double xi) const { return 0.03 * (rhos - rho) * g * d * xi; }
  double rate(double d) const { return std::sqrt((rhos / rho - 1.0) * g * d * d * d); }
  double qs(double tau, double tc, double U, double ws, double d) const {
    return 2.62e-5 * std::pow(std::max(tau / tc - 1.0, 0.0) * U / ws, 1.74) * rate(d);
  }
  double conc(double qb, double qs, double h, double U) const { return rhos * (qb + qs) / (h * U); }
};

TEST_F(test_sed_layers, wu_capacity_against_the_published_formulas) {
  basin(3, 10.0, 5.0,
        std::string("CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA WU\nMULTIPLE_GRAIN_SIZES 2 0.2 0.5\n"
                    "SEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\nWATER_DENSITY 1025\n"));
  uniform_flow(3.0f, 1.2f, 0.0f);
  sed_def_t& s = sed_def;
  const fric_def_t& fr = fric_def;
  s.varsigma(5, 2) = 1.3f;
  wu_ref ref;
  ref.g = flow_def.grav;
  ref.rho = flow_def.rhow;
  s.Ctmax = 1000.0f;
  wucapac();
  const double d50 = s.d50(5), n1 = std::pow(d50, 1.0 / 6.0) / 20.0, U = 1.2, h = 3.0;
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    const double d = s.diam(k), tc = ref.tauc(d, s.varsigma(5, k));
    const double tg = std::pow(n1 / fr.coefman(5), 1.5) * fr.taubm(5);
    const double qb = 0.0053 * std::pow(std::max(tg / tc - 1.0, 0.0), 2.2) * ref.rate(d);
    const double qs = ref.qs(fr.taubm(5), tc, U, s.wsfall(k), d);
    ASSERT_GT(qb, 0.0);
    EXPECT_TRUE(test_close(s.CtstarP(5, k), static_cast<float>(ref.conc(qb, qs, h, U)), 0.0f, 2e-4f));
    EXPECT_TRUE(test_close(s.rsk(5, k), static_cast<float>(qs / (qb + qs)), 0.0f, 2e-4f));
  }
  // A dry cell carries nothing, a zero Manning coefficient gives no NaN.
  flow_def.iwet(1) = 0;
  fric_def.coefman(2) = 0.0f;
  wucapac();
  EXPECT_EQ(s.CtstarP(1, 1), 0.0f);
  EXPECT_EQ(s.rsk(1, 1), 0.0f);
  EXPECT_TRUE(std::isfinite(s.CtstarP(2, 1)));

  // Waves at 60 degrees to the current.
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (auto* a : {&w.Whgt, &w.Worb, &w.Worbrep, &w.Wper, &w.waveangle, &w.Wlen}) a->allocate(geo_def.ncellsD);
  w.Worbrep = 0.8f;
  w.Worb = 0.8f;
  w.Wper = 8.0f;
  w.waveangle = static_cast<float>(std::numbers::pi / 3.0);
  zefrin_def.noptset = optset_constant_waves;
  wucapac();
  {
    const double pi = std::numbers::pi, Uw = 0.8, T = 8.0, phi = pi / 3.0, d90 = s.d90(5);
    const double Aw = std::max(Uw * T / (2.0 * pi), 0.01);
    const double lr = Aw / (1.0 + 0.00187 * Aw / d50 * (1.0 - std::exp(-std::pow(0.0002 * Aw / d50, 1.5))));
    const double hr = 0.15 * lr * (1.0 - std::exp(-std::pow(5000.0 * d50 / Aw, 3.5)));
    const double ks = 3.0 * d90 + 12.0 * hr * hr / lr;
    const double r = std::min(n1 / fr.coefman(5), 1.0), cf = fr.cfrict(5);
    const double fwp = 0.237 * std::pow(Aw / (3.0 * d90), -0.52), X = U * U / (U * U + 0.5 * Uw * Uw);
    const double fcw = 2.0 * std::pow(r, 1.5) * cf * X + fwp * (1.0 - X);
    // Symmetric half cycles: each a mean-square orbital velocity of Uw^2/2 (the sin(2 pi/2) terms vanish).
    const double Uc = std::sqrt(0.5) * Uw;
    const double Vc2 = U * U + Uc * Uc + 2.0 * U * Uc * std::cos(phi), Vt2 = U * U + Uc * Uc - 2.0 * U * Uc * std::cos(phi);
    const double tcr = 0.5 * ref.rho * fcw * Vc2, ttr = 0.5 * ref.rho * fcw * Vt2;
    // Directions of the resultants from the law of cosines.
    const double ac = std::acos((U * U + Vc2 - Uc * Uc) / (2.0 * U * std::sqrt(Vc2)));
    const double at = std::acos((U * U + Vt2 - Uc * Uc) / (2.0 * U * std::sqrt(Vt2)));
    const double tcur = ref.rho * cf * U * U, tw = 0.25 * ref.rho * 0.237 * std::pow(Aw / ks, -0.52) * Uw * Uw;
    const double tcw = std::sqrt(tcur * tcur + tw * tw + 2.0 * tcur * tw * std::cos(phi));
    for (int k = 1; k <= 2; ++k) {
      SCOPED_TRACE(k);
      const double d = s.diam(k), tc = ref.tauc(d, s.varsigma(5, k));
      const double qc = 0.0053 * std::pow(std::max(tcr / tc - 1.0, 0.0), 2.2) * 0.5;
      const double qt = 0.0053 * std::pow(std::max(ttr / tc - 1.0, 0.0), 2.2) * 0.5;
      const double qb = std::sqrt(qc * qc + qt * qt + 2.0 * qc * qt * std::cos(ac + at)) * ref.rate(d);
      const double qs = ref.qs(tcw, tc, U, s.wsfall(k), d);
      ASSERT_GT(qb, 0.0);
      EXPECT_TRUE(test_close(s.CtstarP(5, k), static_cast<float>(ref.conc(qb, qs, h, U)), 0.0f, 2e-3f));
    }
  }
  zefrin_def.noptset = optset_flow_only;
}

// ---- Whole steps ---------------------------------------------------------------------------------------

// Each class is neither made nor lost: over 100 steps of a gyre eroding a three-class bed, at the default
// settings, each class's mass in the water plus its bed change stays within 1e-5 of its gross exchange with
// the bed (measured 0.4e-6, 1.1e-6 and 8.2e-6). The iterations run until the composition has converged (26
// or 27 of them, within the limit of 40 that several classes get): the water sees the fractions of the last
// assembly, the bed the new ones, so a composition left unconverged shows as a class's imbalance (with the
// one-size limit of 18 here: 1.4e-5 and 1.2e-4 for classes 2 and 3). The class in the layers themselves
// (water plus thickness times fraction of every layer, as the 4-byte copies hold them) is kept within 1e-5
// too (measured 5.8e-8, 1.1e-6, 5.6e-6): the layers are advanced in 8 bytes. In 4 bytes each update of a
// cell's layer rounded its content of some 0.1 m to 6e-8, and the classes drifted by 1.1e-5, 4.9e-5, 3.7e-5.
// Sediment of class k in the bed layers, kg.
double layer_mass(int k) {
  const sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  double m = 0.0;
  for (int i = 1; i <= g.ncells; ++i)
    for (int l = 1; l <= s.nlay; ++l)
      m += static_cast<double>(g.areap(i)) * static_cast<double>(s.db(i, l)) * static_cast<double>(s.pbk(i, k, l));
  return m * static_cast<double>(s.solid) * static_cast<double>(s.rhosed);
}

// Before morphology starts the step's bed change is thrown away, and with it everything it would have done
// to the layers: thicknesses, fractions and the surface D50 stay to the bit; from the start on they move.
// label: simulation
TEST_F(test_sed_layers, before_morphology_starts_nothing_in_the_layer_column_moves) {
  basin(30, 100.0, 10.0, std::string(three) + "MORPH_START_TIME 0.5 hours\n");
  uniform_flow(10.0f, 0.0f, 0.0f);
  test_sed_gyre(3000.0, 100.0);
  const sed_def_t& s = sed_def;
  auto column = [&] {
    std::vector<float> c(s.db.begin(), s.db.end());
    c.insert(c.end(), s.pbk.begin(), s.pbk.end());
    c.insert(c.end(), s.d50.begin(), s.d50.end());
    return c;
  };
  const std::vector<float> start = column();
  auto same = [&] { return column() == start; };
  for (int step = 1; step <= 29; ++step) {
    sediment_step();
    ASSERT_TRUE(same()) << "step " << step;
  }
  for (int step = 30; step <= 32; ++step) sediment_step();
  EXPECT_FALSE(same());
}

// A 1 m step between two cells of 1 m settles in one iteration (relaxation 1): each cell moves by 0.18757 m.
// The high cell gives the top of its column (all its mixing layer and layer 2, and the rest from layer 3),
// the low cell takes that sand on top: its mixing layer gets the slid composition, layer 2 the rest of the
// deposit over what it had. Thicknesses follow the bed, every class is kept, dzbk carries the classes.
TEST_F(test_sed_layers, avalanching_carries_the_slid_sand_through_the_layers_of_both_cells) {
  basin(2, 1, 1.0, [](int i, int) { return i == 1 ? 3.0 : 2.0; }, std::string(three) + "USE_AVALANCHING ON\n");
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  ASSERT_EQ(s.nlay, 5);
  s.avalrelax = 1.0f;
  const std::vector<std::vector<float>> thick = {{0.01f, 0.2f, 0.5f, 0.5f, 0.5f}, {0.01f, 0.1f, 0.5f, 0.5f, 0.5f}};
  const std::vector<std::vector<std::vector<float>>> frac = {
      {{0, 0, 1}, {0, 0.5f, 0.5f}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
  for (int i = 1; i <= 2; ++i) {
    const std::size_t c = static_cast<std::size_t>(i - 1);
    for (int l = 1; l <= 5; ++l) {
      sed_db_set(i, l, thick[c][static_cast<std::size_t>(l - 1)]);
      sed_db1_set(i, l, thick[c][static_cast<std::size_t>(l - 1)]);
      for (int k = 1; k <= 3; ++k)
        sed_pbk_set(i, k, l, frac[c][static_cast<std::size_t>(l - 1)][static_cast<std::size_t>(k - 1)]);
    }
    s.dzb(i) = 0.0f;
    for (int k = 1; k <= 3; ++k) s.dzbk(i, k) = 0.0f;
  }
  sedpercentile(50, s.d50);
  const float d50_low = s.d50(1);
  g.zb(1) = -3.0f;
  g.zb(2) = -2.0f;
  std::vector<double> mass0(4);
  for (int k = 1; k <= 3; ++k) mass0[static_cast<std::size_t>(k)] = layer_mass(k);
  testing::internal::CaptureStdout();
  avalanche();
  testing::internal::GetCapturedStdout();

  const double slide = (1.0 - std::tan(32.0 * std::numbers::pi / 180.0)) / 2.0;
  const double given[4] = {0.0, 0.01, 0.1, slide - 0.11};
  EXPECT_NEAR(g.zb(1), -3.0 + slide, 1e-5);
  auto column = [&](int i) {
    double t = 0.0;
    for (int l = 1; l <= 5; ++l) t += s.db(i, l);
    return t;
  };
  EXPECT_NEAR(column(1), 1.71 + slide, 2e-6);
  EXPECT_NEAR(column(2), 1.61 - slide, 2e-6);
  EXPECT_EQ(s.db(1, 1), 0.01f);
  EXPECT_EQ(s.db(2, 1), 0.01f);
  double sum1 = 0.0, sum2 = 0.0;
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(layer_mass(k), mass0[static_cast<std::size_t>(k)], 1e-6 * s.solid * s.rhosed);
    EXPECT_NEAR(s.pbk(1, k, 1), given[k] / slide, 1e-5);
    EXPECT_NEAR(s.pbk(2, k, 1), k == 3 ? 1.0 : 0.0, 1e-6);
    EXPECT_NEAR(s.dzbk(1, k), given[k], 1e-6);
    EXPECT_NEAR(s.dzbk(2, k), -given[k], 1e-6);
    sum1 += s.dzbk(1, k);
    sum2 += s.dzbk(2, k);
  }
  EXPECT_NEAR(sum1, s.dzb(1), 1e-6);
  EXPECT_NEAR(sum2, s.dzb(2), 1e-6);
  // Layer 2 of the low cell: the rest of the deposit, its old mixing layer and its old layer 2.
  EXPECT_NEAR(s.db(1, 2), slide - 0.01 + 0.01 + 0.2, 2e-6);
  EXPECT_NEAR(s.pbk(1, 2, 2), ((slide - 0.01) * 0.1 / slide + 0.1) / s.db(1, 2), 1e-5);
  // The finer sand on top of the low cell.
  EXPECT_LT(s.d50(1), d50_low);
}

// label: simulation
TEST_F(test_sed_layers, a_closed_basin_keeps_each_class) {
  basin(30, 100.0, 10.0, three);
  uniform_flow(10.0f, 0.0f, 0.0f);
  test_sed_gyre(3000.0, 100.0);
  const sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  std::vector<double> m0(4), bed(4, 0.0), gross(4, 0.0), lay0(4);
  for (int k = 1; k <= 3; ++k) m0[static_cast<std::size_t>(k)] = water_mass(k);
  for (int k = 1; k <= 3; ++k) lay0[static_cast<std::size_t>(k)] = layer_mass(k);
  for (int step = 1; step <= 100; ++step) {
    const std::string out = sediment_step();
    if (step == 1) {
      EXPECT_NE(out.find("pbk_err"), std::string::npos);
    }
    for (int i = 1; i <= g.ncells; ++i)
      for (int k = 1; k <= 3; ++k) {
        const double dm = static_cast<double>(g.areap(i)) * s.dzbk(i, k) * (s.solid * s.rhosed / s.scalemorph);
        bed[static_cast<std::size_t>(k)] += dm;
        gross[static_cast<std::size_t>(k)] += std::fabs(dm);
      }
  }
  for (int k = 1; k <= 3; ++k) {
    const std::size_t q = static_cast<std::size_t>(k);
    ASSERT_GT(gross[q], 0.0);
    EXPECT_LT(std::fabs(water_mass(k) + bed[q] - m0[q]), 1e-5 * gross[q]) << k << " gross " << gross[q];
    const double in_layers = std::fabs(water_mass(k) + layer_mass(k) - lay0[q] - m0[q]) / gross[q];
    EXPECT_LT(in_layers, 1e-5) << k;
  }
  EXPECT_EQ(s.maxitsed, 40);
}

// The step holds the layers in 8 bytes; a component that writes the 4-byte layers between steps (dredging,
// between the sediment step and the time-level copy) sets them: the next steps start from what it wrote, and
// a layer the step does not touch keeps it to the bit.
TEST_F(test_sed_layers, layers_written_between_steps_are_the_layers_the_next_steps_take) {
  basin(30, 100.0, 10.0, three);
  uniform_flow(10.0f, 0.0f, 0.0f);
  test_sed_gyre(3000.0, 100.0);
  sed_def_t& s = sed_def;
  for (int step = 1; step <= 5; ++step) sediment_step();
  const int c = 15 * 30 + 15;
  testing::internal::CaptureStdout();
  timing();
  sed_imp();
  testing::internal::GetCapturedStdout();
  const float thick4 = 0.123f;
  sed_db_set(c, 4, thick4);
  const float frac4[3] = {0.25f, 0.35f, 0.4f};
  for (int k = 1; k <= 3; ++k) sed_pbk_set(c, k, 4, frac4[k - 1]);
  flow_update();
  for (int step = 1; step <= 5; ++step) {
    sediment_step();
    EXPECT_EQ(s.db(c, 4), thick4) << step;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(s.pbk(c, k, 4), frac4[k - 1]) << step;
  }
}

}  // namespace
}  // namespace zefrin
