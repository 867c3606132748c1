// The sediment set-up after the grid: the derived constants, the single size class, the state arrays with
// their start values and the settings left to be chosen here.
#include <algorithm>
#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "formulas/sed_lib.h"
#include "geospatial/geo_def.h"
#include "input/card_values.h"
#include "input/in_lib_items.h"
#include "interpolation/dataset_readers.h"
#include "main/zefrin_def.h"
#include "sediment/beta_lib.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "sediment/sed_morph.h"
#include "sediment/sed_step.h"
#include "sediment/sediment.h"
#include "solvers/solv_def.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

// Sediment transport is on but nothing gives the grains their size.
[[noreturn]] void no_grain_size() {
  diag_lib::diag_print_error("No sediment grain size specified",
                             "  Give SEDIMENT_GRAIN_SIZE, MULTIPLE_GRAIN_SIZES, a size class block or a D50 dataset",
                             "  File: " + rtrim_blanks(zefrin_def.ctlfile));
}

// What the step divides by must be positive.
void require_positive(float value, const char* card) {
  // The test passes only values above 0, so a NaN, which fails every comparison, is reported just
  // like 0 or a negative number.
  if (value > 0.0f) return;
  const diag_lib::where named = card_read_place({card});
  diag_lib::diag_print_error(std::string("Invalid value for sediment setting: ") + card, "  Must be larger than 0.0");
}

// Tests only the settings that the chosen options use, so a 0 in a setting of another option does
// not stop the run. sed_init calls it before the adaptation arrays are filled from these
// constants.
void check_divisors() {
  const sed_def_t& s = sed_def;
  // With lsedmix on, sed_init later replaces schmidt by a huge number, so the value read for it is
  // never a divisor and needs no test.
  if (!s.lsedmix) require_positive(s.schmidt, "SCHMIDT_NUMBER");
  switch (s.iadapttot) {
    case adapttot_length: require_positive(s.Ltotconst, "ADAPTATION_LENGTH_TOTAL"); break;
    case adapttot_time: require_positive(s.Ttot, "ADAPTATION_TIME_TOTAL"); break;
    case adapttot_erosdepo:
      require_positive(s.Lerostot, "ADAPTATION_EROS_LENGTH_TOTAL");
      require_positive(s.Ldepotot, "ADAPTATION_DEPO_LENGTH_TOTAL");
      break;
    // These two options rest on a bed setting and a suspended setting, each with its own choice of
    // method, so two independent switches follow one another.
    case adapttot_maxbedsus:
    case adapttot_avgbedsus:
      switch (s.iadaptbed) {
        case adaptbed_length: require_positive(s.Lbedconst, "ADAPTATION_LENGTH_BED"); break;
        case adaptbed_time: require_positive(s.Tbed, "ADAPTATION_TIME_BED"); break;
        case adaptbed_erosdepo:
          require_positive(s.Lerosbed, "ADAPTATION_EROS_LENGTH_BED");
          require_positive(s.Ldepobed, "ADAPTATION_DEPO_LENGTH_BED");
          break;
        case adaptbed_depth: require_positive(s.fdepthbed, "ADAPTATION_DEPTH_FACTOR_BED"); break;
        default: break;
      }
      switch (s.iadaptsus) {
        case adaptsus_length: require_positive(s.Lsusconst, "ADAPTATION_LENGTH_SUSPENDED"); break;
        case adaptsus_time: require_positive(s.Tsus, "ADAPTATION_TIME_SUSPENDED"); break;
        case adaptsus_alpha: require_positive(s.alphasus, "ADAPTATION_COEFFICIENT_SUSPENDED"); break;
        case adaptsus_erosdepo:
          require_positive(s.Lerossus, "ADAPTATION_EROS_LENGTH_SUSPENDED");
          require_positive(s.Ldeposus, "ADAPTATION_DEPO_LENGTH_SUSPENDED");
          break;
        default: break;
      }
      break;
    // A length per cell (adapttot_spatial) is not tested here: sed_init checks its values cell by
    // cell once the dataset has been read.
    default: break;
  }
}

// Allocates entries 1..n and sets them all to v. With n = ncellsD the ghost cells get the start
// value too, so nothing reads them unset.
template <class A>
void alloc1(A& a, int n, float v) {
  a.allocate(n);
  a = v;
}
template <class A>
void alloc2(A& a, int n, int m, float v) {
  a.allocate(n, m);
  a = v;
}

// The single-size path: d50 from the card or the D50 dataset, d90 = 2.5 d50, one class.
void single_size(int nd) {
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  // Only counts of 1 or less reach this path, so the result is exactly 1, also when the count was
  // left at 0 or negative.
  s.nsed = std::max(s.nsed, 1);
  // One class in one layer with fraction 1 everywhere, so that code weighting by pbk(cell, class,
  // layer) also holds for a single size.
  s.pbk.allocate(nd, 1, 1);
  s.pbk = 1.0f;
  const bool layer1 = s.bedlay.allocated() && s.bedlay.size() >= 1;
  const int slot50 = s.iper(50);
  const bool d50file = layer1 && !s.bedlay(1).pctds(slot50).file.empty();
  // The order of these tests matters: a D50 dataset turns the variable D50 on, constgrain then
  // overrules it, and a variable D50 without a dataset falls back with a warning. After them
  // vard50 is true only if bed layer 1 exists and names a file, which the read below relies on.
  if (s.nlay == 1 && d50file) s.vard50 = true;
  if (s.constgrain) s.vard50 = false;
  if (s.vard50 && !d50file) {
    diag_lib::diag_print_warning("Missing D50 dataset for variable D50", "  Using transport grain size as D50");
    s.vard50 = false;
  }
  if (s.vard50) {
    const sed_pctds_type& ds = s.bedlay(1).pctds(slot50);
    int status = 0;
    in_lib::readscalh5(ds.file, ds.path, s.d50, status);
    if (status < 0) dper_read_error_msg(ds.file, ds.path);
    // The check must come before the conversion to metres, since its upper limit is in mm. A value
    // of 0.25 mm passes and then becomes 0.00025 m.
    check_percentile_values(s.d50, ds.file, ds.path);
    for (int i = 1; i <= nd; ++i) s.d50(i) /= 1000.0f;
  }
  if (!s.sedclass.allocated() || s.sedclass.size() < 1) {
    // No grain-size card: the class is the mean of the D50 dataset, when there is one.
    if (!s.vard50) no_grain_size();
    s.d50grain = true;
    s.nsed = 1;
    s.nlay = 1;
    sedclass_resize();
    bedlay_resize();
    double sum = 0.0;
    for (int i = 1; i <= g.ncells; ++i) sum += static_cast<double>(s.d50(i));
    // Class diameters are held in mm and d50 is already in m, hence the 1000: two active cells of
    // 0.0002 and 0.0004 m give 0.3 mm. Ghost cells stay out of the mean, and the sum is in double
    // so that many small terms keep their digits.
    s.sedclass(1).diameter = static_cast<float>(1000.0 * sum / g.ncells);
    s.sedclass(1).idiaminp = diam_characteristic;
  }
  // Written as a negation so that a NaN diameter stops the run as well as 0 or a negative one.
  if (!(s.sedclass(1).diameter > 0.0f)) no_grain_size();
  s.diam.allocate(s.nsed);
  s.diam = s.sedclass(1).diameter / 1000.0f;
  // Without a dataset all cells, ghost cells included, take the class diameter, now in m; d90
  // below is derived from it.
  if (!s.vard50) s.d50 = s.diam(1);
  for (int i = 1; i <= nd; ++i) s.d90(i) = 2.5f * s.d50(i);
}

}  // namespace

// The order of the steps counts: the number of classes must be final before the per-class arrays
// are sized, the diameters known before the fall velocity and incipient motion, and Ctk2 allocated
// or not before btk2 is decided.
void sed_init() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  const int nd = g.ncellsD;

  // Derived constants.
  s.specgrav = s.rhosed / f.rhow;
  s.solid = 1.0f - s.poro;
  s.gprime = (s.specgrav - 1.0f) * f.grav;
  // The dimensionless diameter is proportional to the grain diameter, so its value for a grain of
  // 1 m serves as a factor: dstar of a class is diam times dstarfac.
  s.dstarfac = sed_lib::diam2dstar(f.grav, f.viskin, s.specgrav, 1.0f);
  s.d50.allocate(nd);
  s.d90.allocate(nd);

  // One grain size, or several classes with their bed layers.
  if (s.nsed <= 1 && !s.singlesize) s.nsed = 5;
  // After these two tests singlesize holds exactly when nsed is 1 or less: several classes without
  // a count get 5, and a count of 2 or more overrules singlesize.
  if (s.nsed >= 2) s.singlesize = false;
  if (s.singlesize) {
    single_size(nd);
  } else {
    sed_init_classes_and_layers();
  }

  // Per-class properties.
  const int n = s.nsed;
  // n is taken only after the branches above, because they can still change nsed.
  alloc1(s.wsfall, n, 0.0f);
  alloc1(s.dstar, n, 0.0f);
  alloc1(s.thetacr, n, 0.0f);
  alloc1(s.taucr, n, 0.0f);
  alloc1(s.coreyk, n, s.corey);
  for (int ks = 1; ks <= n; ++ks) {
    const sedclass_type& c = s.sedclass(ks);
    s.coreyk(ks) = c.corey;
    s.dstar(ks) = s.diam(ks) * s.dstarfac;
    if (c.ifallvel == fall_value) {
      s.wsfall(ks) = c.fallvel;
    } else if (c.ifallvel == fall_wu) {
      s.wsfall(ks) = sed_lib::fallvel_wu_wang(f.viskin, s.coreyk(ks), s.diam(ks), s.dstar(ks));
    } else {
      s.wsfall(ks) = sed_lib::fallvel_soulsby(f.viskin, s.diam(ks), s.dstar(ks), 0.0f);
    }
    // A negative velocity stops here with its class named; 0 and NaN pass this test and are
    // stopped by require_positive below.
    if (s.wsfall(ks) < 0.0f) {
      // A class given in its own block is reported at that block, any other at the cards that can
      // set the velocity.
      const diag_lib::where named =
          c.block_line > 0 ? card_read_place_at(c.block_line)
                           : card_read_place({"SEDIMENT_FALL_VELOCITY", "SEDIMENT_FALL_VELOCITIES",
                                              "SEDIMENT_FALL_VELOCITY_FORMULA", "FALL_VELOCITY", "FALL_VELOCITY_FORMULA"});
      diag_lib::diag_print_error("Problem specifying sediment fall velocity", "  Size class: " + std::to_string(ks));
    }
    require_positive(s.wsfall(ks), "SEDIMENT_FALL_VELOCITY");
    // Converts between a Shields number and a stress. For 1650 kg/m3 of excess density, gravity
    // 9.81 and a 0.0002 m grain it is 3.24 Pa, so a Shields number of 0.05 means 0.16 Pa. Each
    // branch sets both values, which keeps taucr = unit * thetacr.
    const float unit = (s.rhosed - f.rhow) * f.grav * s.diam(ks);
    if (c.icrit == crit_shields) {
      s.thetacr(ks) = c.shieldscrit;
      s.taucr(ks) = unit * s.thetacr(ks);
    } else if (c.icrit == crit_stress) {
      s.taucr(ks) = c.taucrit;
      s.thetacr(ks) = s.taucr(ks) / unit;
    } else if (c.icrit == crit_wu) {
      s.thetacr(ks) = sed_lib::shields_wuwang(s.dstar(ks));
      s.taucr(ks) = unit * s.thetacr(ks);
    } else {
      s.thetacr(ks) = sed_lib::shields_soulsby(s.dstar(ks));
      s.taucr(ks) = unit * s.thetacr(ks);
    }
    if (s.thetacr(ks) < 0.0f || s.taucr(ks) < 0.0f) {
      const diag_lib::where named =
          c.block_line > 0 ? card_read_place_at(c.block_line)
                           : card_read_place({"CRITICAL_SHEAR_STRESS", "CRITICAL_SHEAR_FORMULA", "SHIELDS_PARAMETER"});
      diag_lib::diag_print_error("Problem specifying incipient motion", "  Size class: " + std::to_string(ks));
    }
  }
  check_divisors();

  // State arrays.
  alloc2(s.Ctk, nd, n, 0.0f);
  alloc2(s.Ctk1, nd, n, 0.0f);
  alloc1(s.Ct, nd, 0.0f);
  // The older time level exists only when the scheme or its weight calls for it; sed_update_levels
  // tests its allocation before shifting into it.
  if (f.ntsch == tsch_three_level || f.wtsch > 1.0e-4f) alloc2(s.Ctk2, nd, n, 0.0f);
  alloc2(s.Ctkstar, nd, n, 0.0f);
  alloc2(s.CtstarP, nd, n, 0.0f);
  alloc1(s.Ctstar, nd, 0.0f);
  alloc2(s.rsk, nd, n, 1.0f);
  alloc1(s.rs, nd, 1.0f);
  alloc2(s.Crefk, nd, n, 0.0f);
  alloc2(s.epsvk, nd, n, 0.0f);
  alloc2(s.dCtkx, nd, n, 0.0f);
  alloc2(s.dCtky, nd, n, 0.0f);
  alloc1(s.rsc, nd, 0.0f);
  alloc1(s.rsct, nd, 0.0f);
  alloc1(s.qtx, nd, 0.0f);
  alloc1(s.qty, nd, 0.0f);
  alloc1(s.dzb, nd, 0.0f);
  s.zb1.allocate(nd);
  s.zbd.allocate(nd);
  s.zbd1.allocate(nd);
  // The bed is also kept in double because sed_imp adds each change to zbd1: near 10 m a float
  // resolves only about 1e-6 m, so a change of 1e-7 m per step would be lost.
  for (int i = 1; i <= nd; ++i) {
    s.zb1(i) = g.zb(i);
    s.zbd(i) = static_cast<double>(g.zb(i));
    s.zbd1(i) = s.zbd(i);
  }
  // A zb0 that already exists is left alone, so the start bed is copied only when nothing has set
  // it before.
  if (!g.zb0.allocated()) {
    g.zb0.allocate(nd);
    for (int i = 1; i <= nd; ++i) g.zb0(i) = g.zb(i);
  }
  alloc1(s.alphat, nd, 1.0f);

  // Adaptation lengths.
  if (s.iadapttot >= adapttot_maxbedsus) {
    alloc1(s.Lbed, nd, s.Lbedconst);
    alloc1(s.Lsus, nd, s.Lsusconst);
  }
  if (s.iadapttot >= adapttot_maxbedsus || s.iadapttot == adapttot_spatial) alloc1(s.Ltot, nd, s.Ltotconst);
  if (s.iadapttot == adapttot_spatial) {
    int status = 0;
    dataset_place at = reading_dataset(s.adaptfile, s.adaptpath);
    in_lib::readscalh5(s.adaptfile, s.adaptpath, s.Ltot, status);
    for (int i = 1; i <= g.ncells; ++i) {
      // The index is set before the test so that a message can name the cell, by its full-grid
      // number when the grid has that map.
      at.set_index(g.active2full.allocated() ? g.active2full(i) : i);
      if (!(s.Ltot(i) > 0.0f))
        diag_lib::diag_print_error("Invalid value for sediment setting: ADAPTATION_LENGTH_DATASET",
                                   "  Must be larger than 0.0", in_lib::value_piece(s.Ltot(i)));
    }
  }

  // The angle in degrees is overwritten by its tangent, 32 degrees becoming about 0.625, so this
  // set-up must run only once on the same input.
  s.a_repose = std::tan(s.a_repose * deg2rad_f);
  alloc2(s.Sb, nd, n, 0.0f);
  alloc2(s.settle, nd, n, 0.0f);
  s.ibedslope = std::max(s.ibedslope, 0);
  alloc2(s.qbk, nd, n, 0.0f);

  // A negative value marks a choice left open. One class with a D50 that varies by cell takes
  // Parker, everything else Wu.
  if (s.ihidexpform < 0) s.ihidexpform = (s.nsed == 1 && s.vard50) ? hidexpform_parker : hidexpform_wu;
  alloc2(s.varsigma, nd, n, 1.0f);
  // Only a negative coefficient is replaced, by the default of the capacity formula; a given 0 or
  // larger stays.
  if (s.hidexpcoef < 0.0f) {
    switch (s.icapac) {
      case capac_lundkamo: s.hidexpcoef = 1.0f; break;
      case capac_vanrijn: s.hidexpcoef = 0.3f; break;
      case capac_watanabe: s.hidexpcoef = 0.5f; break;
      case capac_soulsby: s.hidexpcoef = 0.3f; break;
      case capac_wu: s.hidexpcoef = 0.6f; break;
      default: break;
    }
  }

  hardbottom_init();
  // These shares cover the active cells only, so they must not be indexed with a ghost cell.
  s.bedshare.allocate(g.ncells);
  s.watershare.allocate(g.ncells);
  struct_bed_share(s.bedshare, s.watershare);

  if (s.maxitsed < 0) {
    // The derived count grows with the morphologic factor; held below a thousand iterations a step, so that a
    // factor far above its recommended limit (2147483647 asked for 10^7 iterations a step) cannot stall
    // the run. "SEDIMENT_MAX_ITERATIONS" still sets any count.
    constexpr double most = 999.0 - 18.0;
    // For 10000 cells, one class and a factor of 1, m is 0.47 and the count 18. Five classes give
    // m = 3.27 and 21, which the floor for several classes below lifts to 40.
    const double m = 0.15 * std::sqrt(g.ncells / 1000.0) * std::pow(static_cast<double>(s.nsed), 1.2) *
                     std::pow(static_cast<double>(s.scalemorph), 0.8);
    // The limit is applied in double, before the conversion, because a value beyond the range of
    // int has no defined result when converted.
    s.maxitsed = static_cast<int>(std::min(m, most)) + 18;
    // With several classes the composition needs more: a step cut off before it settles makes or loses
    // sediment of a class (the water sees the fractions of the last assembly, the bed the new ones).
    if (s.nsed > 1) s.maxitsed = std::max(s.maxitsed, 40);
  }
  // This floor also holds for a count from the card. sed_imp starts its regular convergence test
  // at half the count, so with 5 it starts at iteration 2.
  s.maxitsed = std::max(s.maxitsed, 5);
  // The HYBRID solver raises the sweeps of the sediment equation to three times the velocity's once it
  // turns to sweeping, whatever the card gave.
  if (f.isolver == solver_hybrid && !s.itercard.empty())
    diag_lib::diag_print_warning(s.itercard + " is overridden by the HYBRID solver",
                                 "  The sediment equation takes " + std::to_string(3 * solv_def.nitsolv0(2)) +
                                     " iterations once the solver sweeps");

  if (s.sedbalance) {
    for (auto* b : {&s.balcur, &s.balcum, &s.balnet}) b->allocate(bounds(0, s.nsed));
    s.balstore0.allocate(bounds(0, s.nsed));
    s.balcum8.allocate(bounds(0, s.nsed), 5);
    s.zbbal0.allocate(nd);
    alloc2(s.bndcoef, nd, s.nsed, 0.0f);
    s.balstarted = false;
  }

  // Wave-induced transport needs waves on the flow grid: inline, from datasets or constant (the coupling
  // mode is settled before this set-up).
  if (s.wavesedtrans && zefrin_def.noptset < optset_inline_waves) {
    // Switching it off here, ahead of the next block, leaves the wave factors and arrays unset,
    // and sed_imp then skips sed_wave.
    s.wavesedtrans = false;
    const diag_lib::where named = card_read_place({"WAVE_INDUCED_SED_TRANS", "WAVE-INDUCED_SED_TRANS"});
    diag_lib::diag_print_warning("WAVE_INDUCED_SED_TRANS is ON but the run has no waves:",
                                 "  wave-induced sediment transport is off");
  }
  if (s.wavesedtrans) {
    // Products that stay constant are formed once. The roller acts on the suspended part only and
    // the asymmetry on the bed part only, while the undertow enters both.
    s.cwroller = s.scalesus * s.fonshore * s.froller;
    s.cwasym = s.scalebed * s.fonshore * s.fasym;
    s.cwundsus = s.scalesus * s.foffshore * s.fundertow;
    s.cwundbed = s.scalebed * s.foffshore * s.fundertow;
    alloc2(s.Qws, nd, n, 0.0f);
    alloc2(s.Qwsk, nd, n, 0.0f);
    s.qwsout.allocate(bounds(0, n));
  }
  s.awatrhog = s.awatanabe / f.rhow * f.gravinv;
  sedbnd_init();

  alloc2(s.btk, nd, n, s.btkconst);
  alloc2(s.btk1, nd, n, s.btkconst);
  // btk2 must exist whenever Ctk2 does: sed_update_levels tests only the allocation of Ctk2 before
  // writing to both.
  if (s.Ctk2.allocated()) alloc2(s.btk2, nd, n, s.btkconst);
  if (s.ibt > btk_constant) beta_lib::bs_init();
  alloc2(s.bsk, nd, n, s.btkconst);
  alloc2(s.ubk, nd, n, 0.0f);

  // The face diffusivity in sed_imp is visk1 / schmidt + sedmixconst. The huge divisor makes the
  // first term vanish and leaves the constant; otherwise the constant is zeroed and the eddy
  // viscosity alone counts.
  if (s.lsedmix) {
    s.schmidt = 1.0e25f;
  } else {
    s.sedmixconst = 0.0f;
  }
  // Concentration cannot exceed the dry mass in a unit volume of settled bed: a porosity of 0.4
  // and grains of 2650 kg/m3 give 1590 kg/m3. sed_imp clips each solved class to this limit.
  s.Ctmax = std::min(s.Ctmax, (1.0f - s.poro) * s.rhosed);

  if (g.bathyupdate)
    diag_lib::diag_print_warning("Bathymetry update dataset does not move the bed when sediment transport is on");
}

}  // namespace zefrin
