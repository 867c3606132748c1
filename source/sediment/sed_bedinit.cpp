// The several-class part of the sediment set-up: class diameters and limits, the composition and thickness of
// every bed layer, the mixing layer and the split of the first input layer.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "formulas/sed_lib.h"
#include "geospatial/geo_def.h"
#include "input/card_values.h"
#include "interpolation/dataset_readers.h"
#include "main/zefrin_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_card_values.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "sediment/sediment.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

std::string layer_line(int j) { return "  Bed Layer: " + std::to_string(j); }

// A check of layer j stops at the layer's own block (the last one a card made, when no block gave it).
diag_lib::where layer_place(int j) {
  const bedlayer_type& b = sed_def.bedlay(j);
  if (b.block_line > 0) return card_read_place_at(b.block_line);
  return card_read_place({"BED_LAYERS_CONSTANT_THICKNESS", "BED_LAYER_CONSTANT_THICKNESS", "BED_LAYERS_THICKNESS_CONSTANT",
                          "BED_LAYER_THICKNESS_CONSTANT", "BED_LAYERS_MAX_THICKNESS", "BED_LAYER_THICKNESS_INPUT",
                          "BED_COMPOSITION_INPUT"});
}

bool slot_given(const bedlayer_type& b, int per) { return b.pctds(sed_def.iper(per)).given; }

// The composition method of a layer that names none, from what it was given.
void determine_mode(int j) {
  sed_def_t& s = sed_def;
  bedlayer_type& b = s.bedlay(j);
  const diag_lib::where at = layer_place(j);
  int n = 0;
  for (int m = 1; m <= npercentiles; ++m)
    if (b.pctds(m).given) ++n;
  if (b.icompinp == comp_none) {
    s.nperdset = n;
    if (n == 0) {
      b.icompinp = b.frac.allocated() ? comp_fractions : comp_none;
    } else if (n == 1) {
      if (!slot_given(b, 50) || !(b.sigma >= 1.0f))
        diag_lib::diag_print_error("Could not determine bed layer composition mode for ", layer_line(j));
      b.icompinp = comp_d50_sigma;
    } else if (n == 2) {
      diag_lib::diag_print_error("Invalid number of input percentile diameter datasets for ", layer_line(j));
    } else if (n == 3 && slot_given(b, 16) && slot_given(b, 84)) {
      b.icompinp = comp_d16_d50_d84;
    } else if (n == 3 && slot_given(b, 35) && slot_given(b, 90)) {
      b.icompinp = comp_d35_d50_d90;
    } else {
      b.icompinp = comp_percentiles;
    }
  }
  // Interpolating between percentiles needs two of them, whichever way the method was chosen.
  if (b.icompinp == comp_percentiles && n < 2)
    diag_lib::diag_print_error("Invalid number of input percentile diameter datasets for ", layer_line(j));
}

// The percentile dataset of a layer (mm) into a per-cell array; a slot without a file or whose values
// cannot be read stops the run.
void read_percentile(const bedlayer_type& b, int per, array1<float>& v) {
  const sed_pctds_type& d = b.pctds(sed_def.iper(per));
  v.allocate(geo_def.ncellsD);
  v = 1.0f;  // ghost cells: a harmless diameter
  if (d.file.empty()) dper_read_error_msg(d.file, d.path);
  int status = 0;
  in_lib::readscalh5(d.file, d.path, v, status);
  if (status < 0) dper_read_error_msg(d.file, d.path);
  check_percentile_values(v, d.file, d.path);
}

double active_mean(const array1<float>& v) {
  double sum = 0.0;
  for (int i = 1; i <= geo_def.ncells; ++i) sum += static_cast<double>(v(i));
  return sum / geo_def.ncells;
}

// Class diameters and limits (mm) from the size-class records, or from bed layer 1 when none gives a size.
void class_sizes() {
  sed_def_t& s = sed_def;
  const int n = s.nsed;
  bool any = false;
  for (int k = 1; k <= n; ++k) any = any || s.sedclass(k).idiaminp != diam_none;
  if (any) {
    for (int k = 1; k <= n; ++k) {
      const sedclass_type& c = s.sedclass(k);
      if (c.idiaminp == diam_characteristic) {
        s.diam(k) = c.diameter;
      } else if (c.idiaminp == diam_limits) {
        s.diam(k) = std::sqrt(c.diamlow * c.diamup);
      } else {
        // The class's own block, or the cards that made the classes.
        const diag_lib::where named =
            c.block_line > 0 ? card_read_place_at(c.block_line)
                             : card_read_place({"SEDIMENT_SIZE_CLASS_NUMBER", "SEDIMENT_SIZE_CLASS_BEGIN"});
        diag_lib::diag_print_error("Missing grain size for ", "  Size class: " + std::to_string(k));
      }
    }
    for (int k = 2; k <= n; ++k) {
      const sedclass_type& c = s.sedclass(k);
      if (c.idiaminp == diam_characteristic) {
        s.diamlim(k) = std::sqrt(s.diam(k) * s.diam(k - 1));
      } else {
        s.diamlim(k) = c.diamlow;
        s.diamlim(k + 1) = c.diamup;
      }
    }
    const sedclass_type& first = s.sedclass(1);
    if (first.idiaminp == diam_characteristic) {
      s.diamlim(1) = s.diam(1) * s.diam(1) / s.diamlim(2);
    } else {
      s.diamlim(1) = first.diamlow;
      s.diamlim(2) = first.diamup;
    }
    const sedclass_type& last = s.sedclass(n);
    if (last.idiaminp == diam_characteristic) {
      s.diamlim(n + 1) = s.diam(n) * s.diam(n) / s.diamlim(n);
    } else {
      s.diamlim(n) = last.diamlow;
      s.diamlim(n + 1) = last.diamup;
    }
    return;
  }
  // No class has a size: the limits span layer 1's log-normal bed.
  const bedlayer_type& b = s.bedlay(1);
  array1<float> d50{"sed_init.d50mm"}, lo{"sed_init.dlow"}, hi{"sed_init.dhigh"};
  float sigma = 0.0f;
  switch (b.icompinp) {
    case comp_d50_sigma:
      read_percentile(b, 50, d50);
      sigma = b.sigma;
      break;
    case comp_d16_d50_d84:
      read_percentile(b, 16, lo);
      read_percentile(b, 50, d50);
      read_percentile(b, 84, hi);
      sigma = static_cast<float>(std::sqrt(active_mean(hi) / active_mean(lo)));
      break;
    case comp_d35_d50_d90:
      read_percentile(b, 35, lo);
      read_percentile(b, 50, d50);
      read_percentile(b, 90, hi);
      sigma = static_cast<float>(std::pow(active_mean(hi) / active_mean(lo), 0.61));
      break;
    default: {
      // The limits come from layer 1's bed: its own block names where it was given.
      const diag_lib::where named = layer_place(1);
      diag_lib::diag_print_error("Cannot determine sediment size class diameters");
    }
  }
  d50sigma2diamlim(n, d50, sigma, s.diamlim);
  sed_lib::diamlim2diam(n, s.diamlim, s.diam);
  for (int k = 1; k <= n; ++k) {
    sedclass_type& c = s.sedclass(k);
    c.idiaminp = diam_limits;
    c.diameter = s.diam(k);
    c.diamlow = s.diamlim(k);
    c.diamup = s.diamlim(k + 1);
  }
}

void set_perout(std::initializer_list<int> pers) {
  sed_def_t& s = sed_def;
  for (int p : pers) s.perout(s.iper(p)) = true;
}

[[noreturn]] void no_first_layer() {
  const diag_lib::where named = card_read_place({"BED_LAYER_BEGIN", "BED_COMPOSITION_INPUT"});
  diag_lib::diag_print_error("Bed composition for first layer must be specified",
                             "  Give BED_COMPOSITION_INPUT, or a BED_LAYER_BEGIN block of layer 1 up to BED_LAYER_END",
                             "  File: " + rtrim_blanks(zefrin_def.ctlfile));
}

// The composition of the given layer j (diameters in mm).
void layer_composition(int j) {
  sed_def_t& s = sed_def;
  bedlayer_type& b = s.bedlay(j);
  const int n = s.nsed, nd = geo_def.ncellsD;
  array1<float> a{"sed_init.da"}, m{"sed_init.dm"}, c{"sed_init.dc"};
  switch (b.icompinp) {
    case comp_none:
      if (j == 1) no_first_layer();
      break;
    case comp_d50_sigma:
      set_perout({35, 50, 90});
      read_percentile(b, 50, m);
      bed_d50sigma(n, s.diam, s.diamlim, m, b.sigma, j);
      break;
    case comp_d16_d50_d84:
      set_perout({16, 50, 84});
      read_percentile(b, 16, a);
      read_percentile(b, 50, m);
      read_percentile(b, 84, c);
      bed_d16d50d84(n, s.diam, s.diamlim, a, m, c, j);
      break;
    case comp_d35_d50_d90:
      set_perout({35, 50, 90});
      read_percentile(b, 35, a);
      read_percentile(b, 50, m);
      read_percentile(b, 90, c);
      bed_d35d50d90(n, s.diam, s.diamlim, a, m, c, j);
      break;
    case comp_fractions: {
      set_perout({35, 50, 90});
      if (!b.frac.allocated() && j > 1) {
        // The global fractions card gives layer 1's fractions only: the layers below take those above.
        b.icompinp = comp_none;
        break;
      }
      if (!b.frac.allocated() || b.frac.size() != n)
        diag_lib::diag_print_error("Number of sediment classes is defined incorrectly",
                                   "  Check card: SEDIMENT_SIZE_CLASS_FRACTIONS");
      float sum = 0.0f;
      for (int k = 1; k <= n; ++k) sum += b.frac(k);
      for (int k = 1; k <= n; ++k) b.frac(k) /= sum;
      for (int i = 1; i <= nd; ++i)
        for (int k = 1; k <= n; ++k) sed_pbk_set(i, k, j, b.frac(k));
      break;
    }
    case comp_fractions_dataset:
      set_perout({35, 50, 90});
      read_pbk(j, b.fracfile, b.fracpath);
      break;
    default:
      bed_perdiam(j);
      for (int k = 1; k <= npercentiles; ++k) s.perout(k) = s.perout(k) || b.pctds(k).given;
      break;
  }
}

// A layer without a composition takes that of the nearest layer above that has one.
void copy_composition_down() {
  sed_def_t& s = sed_def;
  const int nd = geo_def.ncellsD;
  for (int j = 2; j <= s.nlay; ++j) {
    if (s.bedlay(j).icompinp != comp_none) continue;
    int k = j - 1;
    while (k > 1 && s.bedlay(k).icompinp == comp_none) --k;
    for (int i = 1; i <= nd; ++i)
      for (int c = 1; c <= s.nsed; ++c) sed_pbk_set(i, c, j, sed_pbk(i, c, k));
    bedlayer_type& to = s.bedlay(j);
    const bedlayer_type& from = s.bedlay(k);
    to.icompinp = from.icompinp;
    // The record too, so the set-up summary shows the layer's own composition, not an empty list.
    to.frac = from.frac;
    to.sigma = from.sigma;
    to.fracfile = from.fracfile;
    to.fracpath = from.fracpath;
    for (int m = 1; m <= npercentiles; ++m) {
      to.pctds(m).file = from.pctds(m).file;
      to.pctds(m).path = from.pctds(m).path;
      to.pctds(m).given = from.pctds(m).given;
    }
  }
}

// The thickness of every layer (m).
void layer_thicknesses() {
  sed_def_t& s = sed_def;
  const int nd = geo_def.ncellsD;
  s.db.allocate(nd, s.nlay);
  s.db1.allocate(nd, s.nlay);
  s.dbd.allocate(nd, s.nlay);
  s.dbd1.allocate(nd, s.nlay);
  for (int j = 1; j <= s.nlay; ++j) {
    bedlayer_type& b = s.bedlay(j);
    const diag_lib::where at = layer_place(j);
    int method = b.ithickinp;
    if (method == thick_none && j > 1) {
      int k = j - 1;
      while (k >= 1 && s.bedlay(k).ithickinp == thick_none) --k;
      if (k >= 1) {
        const bedlayer_type& from = s.bedlay(k);
        b.ithickinp = from.ithickinp;
        b.thick = from.thick;
        b.thickfile = from.thickfile;
        b.thickpath = from.thickpath;
        for (int i = 1; i <= nd; ++i) sed_db_set(i, j, sed_db(i, k));
      } else {
        b.ithickinp = thick_constant;
        b.thick = s.dbmax;
        for (int i = 1; i <= nd; ++i) sed_db_set(i, j, s.dbmax);
      }
      continue;
    }
    switch (method) {
      case thick_none:
        b.thick = s.dbmax;
        for (int i = 1; i <= nd; ++i) sed_db_set(i, j, s.dbmax);
        break;
      case thick_dataset: {
        array1<float> v{"sed_init.thickness"};
        v.allocate(nd);
        int status = 0;
        const dataset_place at = reading_dataset(b.thickfile, b.thickpath);
        in_lib::readscalh5(b.thickfile, b.thickpath, v, status);
        if (status != 0) diag_lib::diag_print_error("Problem reading bed layer thickness dataset");
        for (int i = 1; i <= geo_def.ncells; ++i)
          if (v(i) < 0.0f) {
            const int id = geo_def.active2full.allocated() ? geo_def.active2full(i) : i;
            diag_lib::diag_print_error("Bed layer thickness below zero: " + sed_cards_detail::free_text(v(i)) + " m", layer_line(j),
                                       "  File: " + b.thickfile, "  Path: " + b.thickpath,
                                       "  Cell: " + std::to_string(id));
          }
        for (int i = 1; i <= nd; ++i) sed_db_set(i, j, v(i));
        break;
      }
      default:
        // A listed thickness (LAYER_THICKNESS) is taken like a constant one.
        if (b.thick == -999.0f)
          diag_lib::diag_print_error("Bed layer thickness not specified for ", layer_line(j));
        if (b.thick < 0.0f)
          diag_lib::diag_print_error("Bed layer thickness below zero: " + sed_cards_detail::free_text(b.thick) + " m", layer_line(j));
        for (int i = 1; i <= nd; ++i) sed_db_set(i, j, b.thick);
        break;
    }
  }
}

// The mixing layer out of the first input layer: the rest of it becomes layer 2, the stack moves down one
// layer and the two deepest layers merge.
void split_first_layer() {
  sed_def_t& s = sed_def;
  const int nc = geo_def.ncells, n = s.nsed, nl = s.nlay;
  // The input layers are kept in the previous level while the stack is rebuilt from them.
  kept_field<2> input = sed_layer_thick_level();
  sed_layer_thick().shift(input);
  mixing_layer();
  ZEFRIN_OMP(omp parallel)
  {
    array2<float> keep{"sed_init.split"};  // one cell's fractions of every layer, private to the thread
    keep.allocate(n, nl);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      // The set-up's layers are 4-byte values: the arithmetic is that of the copies.
      if (s.db1(i, 1) + 1.0e-6f < 2.0f * s.dbmin) {
        sed_db_set(i, 1, s.db1(i, 1));
        continue;
      }
      // The mixing layer never takes more than the input layer holds.
      sed_db_set(i, 1, std::min(s.db(i, 1), s.db1(i, 1)));
      for (int j = 1; j <= nl; ++j)
        for (int k = 1; k <= n; ++k) keep(k, j) = s.pbk(i, k, j);
      sed_db_set(i, nl, s.db1(i, nl) + s.db1(i, nl - 1));
      for (int k = 1; k <= n; ++k)
        sed_pbk_set(i, k, nl, (keep(k, nl) * s.db1(i, nl) + keep(k, nl - 1) * s.db1(i, nl - 1)) / s.db(i, nl));
      for (int j = 3; j <= nl - 1; ++j) {
        sed_db_set(i, j, s.db1(i, j - 1));
        for (int k = 1; k <= n; ++k) sed_pbk_set(i, k, j, keep(k, j - 1));
      }
      sed_db_set(i, 2, s.db1(i, 1) - s.db(i, 1));
      for (int k = 1; k <= n; ++k) sed_pbk_set(i, k, 2, keep(k, 1));
    }
  }
  sed_layer_thick().shift(input);
}

}  // namespace

void sed_init_classes_and_layers() {
  sed_def_t& s = sed_def;
  const int nd = geo_def.ncellsD;
  if (s.nlay < 5) {
    s.nlay = 5;
    bedlay_resize();
  }
  s.dbmax = std::max(s.dbmax, 5.0f * s.dbmin);
  if (s.mixlayconst) s.dmconst = std::max(s.dmconst, s.dmmin);
  if (!s.sedclass.allocated() || s.sedclass.size() < s.nsed) sedclass_resize();
  const int n = s.nsed;
  s.diam.allocate(n);
  s.diamlim.allocate(n + 1);

  // The composition methods first: the class limits may come from layer 1's.
  for (int j = 1; j <= s.nlay; ++j)
    if (s.bedlay(j).specified) determine_mode(j);
  class_sizes();

  s.dzbk.allocate(nd, n);
  s.pbk.allocate(nd, n, s.nlay);
  s.pbk1.allocate(nd, n);
  s.pbkd.allocate(nd, n, s.nlay);
  s.pbkd1.allocate(nd, n);
  s.pbkexch.allocate(nd, n);
  for (int j = 1; j <= s.nlay; ++j)
    if (s.bedlay(j).specified) layer_composition(j);
  if (!s.bedlay(1).specified || s.bedlay(1).icompinp == comp_none)
    no_first_layer();
  copy_composition_down();

  for (int k = 1; k <= n; ++k) s.diam(k) /= 1000.0f;
  for (int k = 1; k <= n + 1; ++k) s.diamlim(k) /= 1000.0f;
  kept_field<2> pbk1 = sed_mixing_frac_level();
  for (int i = 1; i <= nd; ++i)
    for (int k = 1; k <= n; ++k) pbk1.set(i, k, sed_pbk(i, k, 1));
  s.logdiamlim.allocate(n + 1);
  for (int k = 1; k <= n + 1; ++k) s.logdiamlim(k) = std::log(s.diamlim(k));
  sedpercentile(50, s.d50);
  sedpercentile(90, s.d90);

  layer_thicknesses();
  split_first_layer();
}

}  // namespace zefrin
