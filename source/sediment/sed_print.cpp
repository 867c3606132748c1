// The sediment section of the settings summary, with its bed composition block: the settings as the
// sediment initialisation leaves them, first on the console and then in the diagnostic log.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "derivatives/der_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "schemes/comp_lib.h"
#include "sediment/sed_def.h"
#include "sediment/sediment.h"
#include "solvers/solv_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

using ffmt::f;
using ffmt::i;

// The word of a table at a code, nothing for a code outside it.
std::string word(const array1<std::string>& t, int k) {
  // Both bounds are inclusive and come from the array itself, so tables that start at 0 or 1 both
  // work. An unallocated table gives an empty word, and the label is printed without a value.
  return t.allocated() && k >= t.lbound() && k <= t.ubound() ? t(k) : std::string();
}
// The same lookup for the fixed tables, whose codes count from 0. The lower bound is tested before
// the cast, since a negative code would become a huge index.
template <std::size_t N>
std::string word(const std::array<std::string_view, N>& t, int k) {
  return k >= 0 && k < static_cast<int>(N) ? std::string(t[static_cast<std::size_t>(k)]) : std::string();
}

// The smallest, largest and mean fraction (percent) of each class in each layer over the active cells.
struct bed_stats {
  // The three arrays are indexed by class, then layer. They stay unallocated in a default-built
  // object, which is what a run with one grain size passes around.
  array2<float> fmin{"sed_print.fmin"};
  array2<float> fmax{"sed_print.fmax"};
  array2<float> fmean{"sed_print.fmean"};
};

bed_stats fraction_stats() {
  const sed_def_t& s = sed_def;
  const int n = geo_def.ncells;
  bed_stats st;
  st.fmin.allocate(s.nsed, s.nlay);
  st.fmax.allocate(s.nsed, s.nlay);
  st.fmean.allocate(s.nsed, s.nlay);
  // Starting values far outside the range of a fraction, so that the first cell read replaces both
  // of them.
  st.fmin.fill(1.0e6f);
  st.fmax.fill(-1.0e6f);
  for (int l = 1; l <= s.nlay; ++l)
    for (int k = 1; k <= s.nsed; ++k) {
      float sum = 0.0f;
      for (int c = 1; c <= n; ++c) {
        const float fr = s.pbk(c, k, l);
        st.fmin(k, l) = std::min(st.fmin(k, l), fr);
        st.fmax(k, l) = std::max(st.fmax(k, l), fr);
        sum += fr;
      }
      // Fractions become percent after the loop over the cells. Two cells with 0.2 and 0.4 give
      // 20, 40 and a mean of 30.
      st.fmin(k, l) *= 100.0f;
      st.fmax(k, l) *= 100.0f;
      // A plain mean over the cells, with no weighting by cell area or layer thickness.
      st.fmean(k, l) = sum * 100.0f / static_cast<float>(n);
    }
  return st;
}

// The dataset of percentile p of a layer's record.
const sed_pctds_type& percentile_of(const bedlayer_type& b, int p) { return b.pctds(sed_def.iper(p)); }

// "    D16 Dataset File:           " and its path line, for the percentiles of a composition method.
void percentile_lines(std::vector<std::string>& out, const bedlayer_type& b, std::initializer_list<int> ps) {
  // The percentiles passed in must be ones that iper knows, because percentile_of uses the number
  // to find the record's position.
  for (int p : ps) {
    const std::string d = "    D" + std::to_string(p) + " Dataset ";
    out.push_back(d + "File:           " + percentile_of(b, p).file);
    out.push_back(d + "Path:           " + percentile_of(b, p).path);
  }
}

// Lower and upper limit and diameter of class k, mm, in the layout of the class tables.
std::string class_columns(int k) {
  const sed_def_t& s = sed_def;
  // Class k lies between limits k and k + 1, so diamlim must hold one entry more than there are
  // classes. The factor 1000 turns metres into millimetres: 0.000125 prints as 0.125.
  return "   " + i(k, 5) + "  " + f(s.diamlim(k) * 1000.0f, 8, 3) + "  " + f(s.diamlim(k + 1) * 1000.0f, 8, 3) + "  " +
         f(s.diam(k) * 1000.0f, 8, 3) + "    ";
}

void stats_table(std::vector<std::string>& out, const bed_stats& st, int l) {
  out.emplace_back("    Layer grain size distribution summary (all cells)");
  out.emplace_back("            Lower     Upper  Characteristic   Minimum    Maximum     Mean");
  out.emplace_back("    Class  bound,mm  bound,mm  diameter,mm   fraction,% fraction,% fraction,%");
  // The rows share class_columns with the fraction table, so a change of width there has to be
  // matched in the headings of both tables.
  for (int k = 1; k <= sed_def.nsed; ++k)
    out.push_back(class_columns(k) + "   " + f(st.fmin(k, l), 8, 2) + "   " + f(st.fmax(k, l), 8, 2) + "   " +
                  f(st.fmean(k, l), 8, 2));
}

// One group of bed layers, described by its first layer l (last the layer before the next described one).
void layer_group(std::vector<std::string>& out, const bed_stats& st, int l, int last) {
  const sed_def_t& s = sed_def;
  const bedlayer_type& b = s.bedlay(l);
  out.push_back(last == l ? "   Bed Layer: " + i(l, 2) : "   Bed Layers: " + i(l, 2) + " - " + i(last, 2));
  out.push_back("    Layer Thickness Method:     " + word(s.thickinpnames, b.ithickinp));
  // A range test on the method codes, so it depends on their order: a code inserted between these
  // two would print a thickness as well.
  if (b.ithickinp >= thick_none && b.ithickinp <= thick_layer)
    out.push_back("    Layer Thickness:          " + f(b.thick, 6, 2) + " m");
  if (b.ithickinp == thick_dataset) {
    out.push_back("    Layer Thickness Dataset File:   " + b.thickfile);
    out.push_back("    Layer Thickness Dataset Path:   " + b.thickpath);
  }
  out.push_back("    Composition Method:         " + word(s.compinpnames, b.icompinp));
  switch (b.icompinp) {
    case comp_d50_sigma:
      percentile_lines(out, b, {50});
      out.push_back("    Geometric standard deviation:" + f(b.sigma, 6, 3) + " mm");
      break;
    case comp_d16_d50_d84:
      percentile_lines(out, b, {16, 50, 84});
      break;
    case comp_d35_d50_d90:
      percentile_lines(out, b, {35, 50, 90});
      break;
    case comp_fractions:
      out.emplace_back("            Lower     Upper  Characteristic  Size Class");
      out.emplace_back("    Class  bound,mm  bound,mm  diameter,mm   Fraction,% ");
      for (int k = 1; k <= s.nsed; ++k) {
        // The layer may hold fewer fractions than there are classes, or none at all. The missing
        // ones print as 0 rather than being read past the end.
        const float fr = b.frac.allocated() && k <= b.frac.ubound() ? b.frac(k) : 0.0f;
        out.push_back(class_columns(k) + "   " + f(fr * 100.0f, 8, 2));
      }
      break;
    case comp_percentiles:
      // Here the records are walked by position and percentiles(p) supplies the number for the
      // label, the reverse of the lookup through iper. Positions without a dataset are skipped.
      for (int p = 1; p <= npercentiles; ++p) {
        const sed_pctds_type& d = b.pctds(p);
        if (!d.given) continue;
        out.push_back("    D" + i(s.percentiles(p), 2) + " Dataset" + " File:            " + d.file);
        out.push_back("    D" + i(s.percentiles(p), 2) + " Dataset" + " Path:            " + d.path);
      }
      break;
    default:
      break;
  }
  // The table follows the methods that start from percentile datasets, where the class fractions
  // are a result and not an input. The fractions method has already listed its own values. The
  // first test relies on the order of the codes.
  if ((b.icompinp >= comp_d50_sigma && b.icompinp <= comp_d35_d50_d90) || b.icompinp == comp_percentiles)
    stats_table(out, st, l);
}

// The bed block: whether D50 varies with one grain size; the mixing layer and the layer groups with several.
void bed_block(std::vector<std::string>& out, const bed_stats& st) {
  const sed_def_t& s = sed_def;
  if (s.singlesize) {
    if (s.vard50) {
      // With one grain size the layer records may not exist, so they are checked before layer 1 is
      // read. Without them the file and path lines are still printed, but empty.
      const bool layer1 = s.bedlay.allocated() && s.bedlay.size() >= 1;
      out.emplace_back("  Variable D50:                 ON");
      out.push_back("    D50 Dataset File:           " + (layer1 ? percentile_of(s.bedlay(1), 50).file : ""));
      out.push_back("    D50 Dataset Path:           " + (layer1 ? percentile_of(s.bedlay(1), 50).path : ""));
    } else {
      out.emplace_back("  Variable D50:                 OFF");
    }
    // This return must come before the layer groups: the statistics are not allocated with one
    // grain size, and the groups would read them.
    return;
  }
  out.emplace_back("  Mixing Layer");
  if (s.mixlayconst) {
    out.emplace_back("    Formulation:                CONSTANT");
    out.push_back("    Thickness:                 " + f(s.dmconst, 6, 2));
  } else {
    out.emplace_back("    Formulation:                AUTOMATIC");
  }
  out.push_back("  Minimum Layer Thickness:    " + f(s.dbmin, 6, 2));
  out.push_back("  Maximum Layer Thickness:    " + f(s.dbmax, 6, 2));
  out.push_back("  Number of Bed Layers:         " + i(s.nlay, 2));
  // A layer with a composition input starts a group that runs to the next such layer.
  for (int l = 1; l <= s.nlay; ++l) {
    // A layer without its own composition is covered by the group before it. With five layers and
    // input in layers 1 and 3, the groups are 1 - 2 and 3 - 5. Layers ahead of the first input
    // appear in no group.
    if (s.bedlay(l).icompinp == comp_none) continue;
    // After the scan m is the next described layer, or nlay + 1 when there is none, so the group
    // ends at m - 1. The bound is tested first, which keeps the scan from reading beyond the last
    // layer.
    int m = l + 1;
    while (m <= s.nlay && s.bedlay(m).icompinp == comp_none) ++m;
    layer_group(out, st, l, m - 1);
  }
}

void class_lines(std::vector<std::string>& out) {
  const sed_def_t& s = sed_def;
  // The Shields parameter and critical stress are shown for these two formulas alone. The flag
  // picks the headings and the row layout together, and the two must stay in step.
  const bool threshold = s.icapac == capac_lundkamo || s.icapac == capac_watanabe;
  if (s.singlesize) {
    out.push_back("    Charactestic Diameter:    " + f(s.diam(1) * 1000.0f, 8, 3) + "   mm");
    out.push_back("    Fall Velocity:          " + f(s.wsfall(1), 10, 4) + " m/s");
    out.push_back("    Corey Shape Factor:     " + f(s.coreyk(1), 10, 4));
    if (threshold) {
      out.push_back("    Shields Parameter:      " + f(s.thetacr(1), 10, 4));
      out.push_back("    Critical Shear Stress:  " + f(s.taucr(1), 10, 4) + " Pa");
    }
    // The first flag that holds decides the line, so a diameter taken from the D50 dataset hides
    // the other two settings. If none holds, no origin is printed.
    if (s.d50grain) {
      out.emplace_back("    Grain Size Determined from D50 Dataset");
    } else if (s.transgrain) {
      out.emplace_back("    Transport Grain Size Specified");
    } else if (s.constgrain) {
      out.emplace_back("    Constant Grain Size Specified");
      // Reached when the constant grain size wins although a D50 dataset is present.
      if (s.vard50) out.emplace_back("    WARNING: D50 Dataset will be Ignored");
    }
    return;
  }
  if (threshold) {
    out.emplace_back("    Size   Characteristic    Fall        Shields    Critical   Corey Shape");
    out.emplace_back("    Class   Diameter,mm   Velocity,m/s  Parameter   Stress,Pa     Factor");
  } else {
    out.emplace_back("    Size   Characteristic    Fall      Corey Shape");
    out.emplace_back("    Class   Diameter,mm   Velocity,m/s   Factor");
  }
  for (int k = 1; k <= s.nsed; ++k) {
    std::string l = "   " + i(k, 3) + " " + "   " + f(s.diam(k) * 1000.0f, 10, 4) + "   " + f(s.wsfall(k), 10, 4);
    if (threshold)
      l += "   " + f(s.thetacr(k), 10, 4) + "   " + f(s.taucr(k), 10, 4) + "  " + f(s.coreyk(k), 10, 3);
    else
      l += "   " + f(s.coreyk(k), 10, 4);
    // Each row is finished before it is added, because its tail depends on whether the threshold
    // columns are shown.
    out.push_back(l);
  }
}

void adaptation_lines(std::vector<std::string>& out) {
  const sed_def_t& s = sed_def;
  const std::string length = "    Adaptation length:         ";
  const std::string time = "    Adaptation time:           ";
  out.emplace_back("  Total-load Adaptation Coefficient");
  out.push_back("    Method:                     " + word(s.adapttotnames, s.iadapttot));
  // Each method prints the parameters it uses. A code that matches no case prints its method line
  // and nothing more.
  switch (s.iadapttot) {
    case adapttot_length: out.push_back(length + f(s.Ltotconst, 6, 2) + " m"); break;
    case adapttot_time: out.push_back(time + f(s.Ttot, 6, 2) + " sec"); break;
    case adapttot_spatial:
      out.push_back("    Adaptation length file:     " + s.adaptfile);
      out.push_back("    Adaptation length path:     " + s.adaptpath);
      break;
    case adapttot_erosdepo:
      out.push_back("    Erosion length:            " + f(s.Lerostot, 6, 2) + " m");
      out.push_back("    Deposition length:         " + f(s.Ldepotot, 6, 2) + " m");
      break;
    // The maximum and the average of the two loads need the same inputs, so they share one case.
    // The bed and suspended parts are then each described by a method line and at most one
    // parameter.
    case adapttot_maxbedsus:
    case adapttot_avgbedsus:
      // The total load from its bed and suspended parts, each with its own method.
      out.emplace_back("  Bed-load Adaptation Coefficient");
      out.push_back("    Method:                     " + word(s.adaptbednames, s.iadaptbed));
      if (s.iadaptbed == adaptbed_length) out.push_back(length + f(s.Lbedconst, 6, 2) + " m");
      if (s.iadaptbed == adaptbed_time) out.push_back(time + f(s.Tbed, 6, 2) + " sec");
      if (s.iadaptbed == adaptbed_depth) out.push_back("    Depth dependant factor:    " + f(s.fdepthbed, 6, 2));
      out.emplace_back("  Suspended-load Adaptation Coefficient ");
      out.push_back("    Method:                     " + word(s.adaptsusnames, s.iadaptsus));
      if (s.iadaptsus == adaptsus_length) out.push_back(length + f(s.Lsusconst, 6, 2) + " m");
      if (s.iadaptsus == adaptsus_time) out.push_back(time + f(s.Tsus, 6, 2) + " sec");
      if (s.iadaptsus == adaptsus_alpha) out.push_back("    Adaptation coefficient:    " + f(s.alphasus, 6, 2));
      break;
    default: break;
  }
}

std::vector<std::string> sed_summary_lines() {
  const sed_def_t& s = sed_def;
  const flow_def_t& fd = flow_def;
  // The list opens with an empty line that sets the section apart, also when transport is off.
  std::vector<std::string> out{""};
  if (!s.sedtrans) {
    out.emplace_back("Sediment Transport:             OFF");
    return out;
  }
  // Computed before anything is written.
  const bed_stats st = s.singlesize ? bed_stats{} : fraction_stats();
  const float dtime = zefrin_def.dtime;
  out.emplace_back("Sediment Transport:             ON");
  out.push_back("  Transport Model:              " + word(s.sedmodelnames, s.isedmodel));
  if (s.isedmodel == sedmodel_net) out.push_back("  Max Total-load Conc. Capacity: " + f(s.Ctmax, 8, 2) + " kg/m^3");
  out.push_back("  Transport Capacity Formula:   " + word(s.capacnames, s.icapac));
  out.emplace_back("  Timing");
  // The transport and morphologic steps both show the run's dtime.
  out.push_back("    Transport Time Step:       " + f(dtime, 8, 2) + " sec");
  out.push_back("    Morphologic Time Step:     " + f(dtime, 8, 2) + " sec");
  out.push_back("    Morphology Starting Time:  " + f(s.tStartMorph, 8, 2) + " hrs");
  // A start time for the bed composition has meaning only where there are at least two classes to
  // sort.
  if (s.nsed >= 2) out.push_back("    Composition Starting Time: " + f(s.tStartBedComp, 8, 2) + " hrs");
  out.emplace_back("  Sediment Properties");
  out.push_back("    Density:                   " + f(s.rhosed, 8, 2) + " kg/m^3");
  out.push_back("    Porosity:                 " + f(s.poro, 6, 2) + " ");
  class_lines(out);
  adaptation_lines(out);
  if (s.hardbottom) {
    out.emplace_back("  Hardbottom:                   ON");
    out.push_back("    Hardbottom file:           " + s.hardfile);
    // The path line is dropped when no path is set, while the file line is printed either way.
    if (!s.hardpath.empty()) out.push_back("    Hardbottom path:           " + s.hardpath);
  } else {
    out.emplace_back("  Hardbottom:                   OFF");
  }
  if (s.aval) {
    // The initialisation holds the repose angle as its tangent.
    out.emplace_back("  Avalanching:                  ON");
    // The arctangent restores the angle and the division turns radians into degrees: a stored
    // 0.6249 prints as 32.00. Printing the stored value directly would show the tangent.
    out.push_back("    Repose angle:               " + f(std::atan(s.a_repose) / deg2rad_f, 6, 2) + " deg");
    out.push_back("    Relaxation coefficient:     " + f(s.avalrelax, 6, 2));
    out.push_back("    Maximum iterations:         " + i(s.avalmaxiter, 3));
  } else {
    out.emplace_back("  Avalanching:                  OFF");
  }
  out.emplace_back(s.wavesedtrans ? "  Wave-Induced Transport:       ON" : "  Wave-Induced Transport:       OFF");
  out.emplace_back("  Scaling factors ");
  out.push_back("    Suspended Load:           " + f(s.scalesus, 6, 2));
  out.push_back("    Bed Load:                 " + f(s.scalebed, 6, 2));
  out.push_back("    Morphologic:              " + f(s.scalemorph, 6, 2));
  out.emplace_back("  Bed slope effects");
  out.push_back("    Diffusion coefficient:    " + f(s.dcoeff, 6, 2));
  out.push_back("    Transport Correction:       " + word(s.bedslopenames, s.ibedslope));
  if (s.ibedslope == bedslope_bailard) {
    out.push_back("    Bed-load coefficient:     " + f(s.bslbedcoef, 6, 2));
    out.push_back("    Susp-load coefficient:    " + f(s.bslsuscoef, 6, 2));
  }
  // Wider than the test for several sizes: one grain size over a varying D50 also has hiding and
  // exposure to report.
  if (s.vard50 || !s.singlesize) {
    out.emplace_back("  Hiding and Exposure");
    out.push_back("    Formulation                 " + word(s.hidexpnames, s.ihidexpform));
    // The coefficient is listed for these two formulations; the others show their name alone.
    if (s.ihidexpform == hidexpform_parker || s.ihidexpform == hidexpform_wu)
      out.push_back("    Coefficient:              " + f(s.hidexpcoef, 6, 2));
  }
  // An ordering test on the model codes: those ahead of sedmodel_exner get the mixing and profile
  // settings. A new model code has to be placed with this in mind.
  if (s.isedmodel < sedmodel_exner) {
    // The two are alternatives: a constant mixing coefficient is reported in place of the Schmidt
    // number, not beside it.
    if (s.lsedmix)
      out.push_back("  Constant Mixing Coefficient:" + f(s.sedmixconst, 6, 2));
    else
      out.push_back("  Schmidt Number:             " + f(s.schmidt, 8, 2));
  }
  out.push_back("  Inflow Loading Factor:      " + f(s.bcloadfac, 6, 2));
  if (s.isedmodel < sedmodel_exner) {
    // A constant correction factor needs no profile. Otherwise the profile is named, and a code
    // other than the exponential one is reported as Rouse.
    if (s.ibt == btk_constant) {
      out.push_back("  Constant Total Load Correction Factor: " + f(s.btkconst, 6, 2));
    } else {
      out.emplace_back(s.ibt == btk_exponential ? "  Concentration profile:        EXPONENTIAL"
                                                : "  Concentration profile:        ROUSE");
      out.emplace_back("   Note: Used for Total Load Correction Factor");
    }
  }
  bed_block(out, st);
  out.emplace_back(s.sedbalance ? "  Global Sediment Balance Log:  ON" : "  Global Sediment Balance Log:  OFF");
  out.emplace_back("  Numerical Methods");
  out.push_back("    Matrix Solver:              " + word(solv_def.solvname, fd.isolver));
  // Two cases are told apart: whatever is not two-level is reported as three-level, together with
  // its weighting factor.
  if (fd.ntsch == tsch_two_level) {
    out.emplace_back("    Temporal Scheme:            TWO-LEVEL");
  } else {
    out.emplace_back("    Temporal Scheme:            THREE-LEVEL");
    out.push_back("    Implicit Weighting Factor:  " + f(fd.wtsch, 6, 2));
  }
  out.push_back("    Advection Scheme:           " + word(advschemenames, fd.iadvsch));
  out.push_back("    Spatial Derivative Scheme:  " + word(dergradnames, der_def.idergrad));
  out.push_back("    Maximum transport iterations:" + i(s.maxitsed, 3));
  // The bed iteration limit is listed with several grain sizes, next to the transport limit that
  // is shown in either case.
  if (!s.singlesize) out.push_back("    Maximum bed iterations:    " + i(s.maxitbed, 3));
  return out;
}

}  // namespace

// The whole section is built as a list of lines and handed over in a single call, so console and
// log receive the same text.
void sed_print() { diag_lib::diag_print_lines(sed_summary_lines()); }

}  // namespace zefrin
