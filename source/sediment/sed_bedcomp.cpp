// The initial composition of a bed layer from its input (log-normal parameters, percentile datasets,
// fraction datasets), the class limits of a log-normal bed, and the percentile diameters of the bed surface.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "geospatial/geo_def.h"
#include "input/card_places.h"
#include "input/in_lib_items.h"
#include "interpolation/dataset_readers.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "utilities/diag_lib.h"
#include "utilities/math_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Normalises one cell's fractions into pbk(i,:,L): each divided by the sum of the fractions counted at least
// 1e-20, so a negative one stays negative.
void store_normalised(int i, int n, const array1<float>& p, int L) {
  kept_field<3> pbk = sed_layer_frac();
  // The floor keeps the divisor above zero: a cell whose fractions are all 0 gets n times 1e-20
  // here and stays all 0 instead of turning into NaN.
  float sum = 0.0f;
  for (int k = 1; k <= n; ++k) sum += std::max(p(k), 1.0e-20f);
  for (int k = 1; k <= n; ++k) pbk.set(i, k, L, p(k) / sum);
}

// The log-normal composition of every active cell, mu_s(i) giving the logarithms of its median and deviation.
template <class F>
void lognormal_layer(int n, const array1<float>& diam, const array1<float>& lim, int L, F mu_s) {
  // Only active cells are filled, the ghost cells' fractions stay as they were. Threads need no
  // lock, since each cell writes its own fractions and p is private.
  const int nc = geo_def.ncells;
  ZEFRIN_OMP(omp parallel)
  {
    array1<float> p{"bed_lognormal.p"};  // one cell's fractions, private to the thread
    p.allocate(n);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      // Both are logarithms, filled by the callback for this cell; the median must be in the unit
      // of diam and lim, which is still mm when the set-up composes its layers.
      float mu = 0.0f, sd = 0.0f;
      mu_s(i, mu, sd);
      lognormal_fractions_k(n, diam, lim, mu, sd, p);
      store_normalised(i, n, p, L);
    }
  }
}

}  // namespace

// Each class gets the density at its own diameter times its width, a one-point estimate of the
// integral, so the fractions need not add up to 1 and lognormal_layer normalises them afterwards.
// lim needs n + 1 ascending values.
void lognormal_fractions_k(int n, const array1<float>& diam, const array1<float>& lim, float mu, float s,
                           array1<float>& frac) {
  for (int k = 1; k <= n; ++k) frac(k) = (lim(k + 1) - lim(k)) * math_lib::lognpdf(diam(k), mu, s);
}

// Returns the sum of the fractions without dividing by it, so the caller can judge how much of the
// curve the classes cover before it normalises. Both dpct and lim must ascend. With 10, 50 and 90
// percent at 0.1, 0.2 and 0.4 mm, a limit of 0.3 mm has 70 percent finer, and a class from 0.2 to
// 0.3 mm gets (70 - 50) / 100 = 0.2.
float perdiam_fractions_k(int np, const array1<float>& pct, const array1<float>& dpct, int n, const array1<float>& lim,
                          array1<float>& frac) {
  // Percent finer at each class limit, linear in the diameter between the given percentiles; 0 below the
  // smallest, 100 above the largest.
  std::vector<float> F(static_cast<std::size_t>(n) + 2, 0.0f);
  // The limits ascend, so the search for the next one can resume at the bracket that held the
  // last.
  int start = 1;
  for (int j = 1; j <= n + 1; ++j) {
    const float d = lim(j);
    // The curve jumps from 0 to pct(1) at the smallest diameter, so the class that spans it takes
    // all the material finer than that percentile.
    if (d < dpct(1)) {
      F[static_cast<std::size_t>(j)] = 0.0f;
      continue;
    }
    if (d > dpct(np)) {
      // Later limits are larger still, so all of them are at 100 too and the loop can end.
      for (int m = j; m <= n + 1; ++m) F[static_cast<std::size_t>(m)] = 100.0f;
      break;
    }
    F[static_cast<std::size_t>(j)] = pct(1);  // a limit exactly at the smallest diameter
    for (int m = start; m <= np - 1; ++m) {
      // The strict lower end means a bracket of two equal diameters never matches, which keeps the
      // divisor below positive.
      if (dpct(m) < d && d <= dpct(m + 1)) {
        start = m;
        const float w = std::clamp((d - dpct(m)) / (dpct(m + 1) - dpct(m)), 0.0f, 1.0f);
        F[static_cast<std::size_t>(j)] = (1.0f - w) * pct(m) + w * pct(m + 1);
        break;
      }
    }
  }
  float sum = 0.0f;
  for (int k = 1; k <= n; ++k) {
    frac(k) = (F[static_cast<std::size_t>(k) + 1] - F[static_cast<std::size_t>(k)]) / 100.0f;
    sum += std::max(frac(k), 1.0e-20f);
  }
  return sum;
}

// Spaces the class limits evenly in the logarithm, over a range that covers the beds of all active
// cells: the low end comes from the smallest median, the high end from the largest. n must be at
// least 2, as the spacing divides by n - 1.
void d50sigma2diamlim(int n, const array1<float>& d50, float sigmag, array1<float>& lim) {
  const int nc = geo_def.ncells;
  float dmin = 1000.0f, dmax = -1000.0f;
  for (int i = 1; i <= nc; ++i) {
    dmin = std::min(dmin, d50(i));
    dmax = std::max(dmax, d50(i));
  }
  const float ls = std::log(sigmag);
  // The low end is held at 0.05 mm or more, however fine or widely graded the bed is.
  const float lo = std::max(math_lib::logninv(0.001f, std::log(dmin), ls), 0.05f);
  const float hi = math_lib::logninv(0.98f, std::log(dmax), ls);
  const float llo = std::log(lo);
  const float delta = (std::log(hi) - llo) / static_cast<float>(n - 1);
  // The shift of 1.5 makes lo and hi the geometric centres of the first and last class, not their
  // outer limits. With lo = 0.1, hi = 0.4 and n = 3 the limits are about 0.071, 0.141, 0.283 and
  // 0.566.
  for (int j = 1; j <= n + 1; ++j) lim(j) = std::exp(llo + (static_cast<float>(j) - 1.5f) * delta);
}

void bed_d50sigma(int n, const array1<float>& diam, const array1<float>& lim, const array1<float>& d50, float sigmag,
                  int L) {
  const float ls = std::log(sigmag);
  lognormal_layer(n, diam, lim, L, [&](int i, float& mu, float& sd) {
    mu = std::log(d50(i));
    sd = ls;
  });
}

void bed_d16d50d84(int n, const array1<float>& diam, const array1<float>& lim, const array1<float>& d16,
                   const array1<float>& d50, const array1<float>& d84, int L) {
  lognormal_layer(n, diam, lim, L, [&](int i, float& mu, float& sd) {
    mu = std::log(d50(i));
    // In a log-normal bed d16 and d84 lie one deviation either side of the median, so half the
    // logarithm of their ratio is the deviation: 0.1 and 0.4 mm give ln 2 = 0.69.
    sd = std::log(std::sqrt(d84(i) / d16(i)));
  });
}

void bed_d35d50d90(int n, const array1<float>& diam, const array1<float>& lim, const array1<float>& d35,
                   const array1<float>& d50, const array1<float>& d90, int L) {
  lognormal_layer(n, diam, lim, L, [&](int i, float& mu, float& sd) {
    mu = std::log(d50(i));
    // class_sizes applies the same exponent to the layer means, so the two must change together.
    // For 0.15 and 0.6 mm the deviation is 0.61 ln 4 = 0.85.
    sd = std::log(std::pow(d90(i) / d35(i), 0.61f));
  });
}

void check_percentile_values(const array1<float>& v, const std::string& file, const std::string& path) {
  for (int i = 1; i <= geo_def.ncells; ++i) {
    // Written as a test for good values so that a NaN, which fails both comparisons, is reported
    // too. Logarithms and ratios of these diameters are taken later, so zero and negative values
    // must not get through.
    if (v(i) > 0.0f && v(i) <= max_grain_mm) continue;
    diag_lib::diag_print_error("Percentile diameter is not a grain size: " + in_lib::value_piece(v(i)).substr(9) + " mm",
                               "  Cell: " + std::to_string(geo_def.active2full(i)),
                               "  Values must be above 0 and at most 1000 mm", "       File: " + file,
                               "       Path: " + path);
  }
}

void dper_read_error_msg(const std::string& file, const std::string& path) {
  diag_lib::diag_print_error("Could not find percentile dataset ", "       File: " + file, "       Path: " + path,
                             "Check input files and restart");
}

// Uses s.diamlim in mm, so it has to run before the set-up converts the limits to metres.
// determine_mode has already made sure that at least two percentiles are given.
void bed_perdiam(int L) {
  sed_def_t& s = sed_def;
  const int nc = geo_def.ncells, nd = geo_def.ncellsD, n = s.nsed;
  bedlayer_type& b = s.bedlay(L);
  std::vector<int> given;  // slots read, in increasing percent
  for (int m = 1; m <= npercentiles; ++m) {
    sed_pctds_type& slot = b.pctds(m);
    if (!slot.given) continue;
    array1<float> v{"bed_perdiam.values"};
    v.allocate(nd);
    int status = 0;
    in_lib::readscalh5(slot.file, slot.path, v, status);
    if (status < 0) {
      slot.given = false;
      dper_read_error_msg(slot.file, slot.path);
    }
    check_percentile_values(v, slot.file, slot.path);
    // The move empties v, so the check has to come first; the cell loop below reads the diameters
    // from the slot.
    slot.val = std::move(v);
    given.push_back(m);
  }
  s.nperdset = static_cast<int>(given.size());
  const int np = s.nperdset;
  array1<float> pct{"bed_perdiam.pct"};
  pct.allocate(np);
  for (int m = 1; m <= np; ++m) pct(m) = static_cast<float>(s.percentiles(given[static_cast<std::size_t>(m - 1)]));

  std::vector<int> low;  // cells whose fractions add up to less than 0.8, warned about after the loop
  ZEFRIN_OMP(omp parallel)
  {
    array1<float> D{"bed_perdiam.D"}, p{"bed_perdiam.p"};  // one cell's diameters and fractions
    D.allocate(np);
    p.allocate(n);
    std::vector<int> mine;
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      for (int m = 1; m <= np; ++m) D(m) = b.pctds(given[static_cast<std::size_t>(m - 1)]).val(i);
      const float sum = perdiam_fractions_k(np, pct, D, n, s.diamlim, p);
      // A low sum means the class limits miss part of the given curve. The fractions are still
      // scaled to add up to 1, so the warning is the only trace of it.
      if (sum < 0.8f) mine.push_back(i);
      for (int k = 1; k <= n; ++k) sed_pbk_set(i, k, L, p(k) / sum);
    }
    ZEFRIN_OMP(omp critical(bed_perdiam_low))
    low.insert(low.end(), mine.begin(), mine.end());
  }
  // Threads append in whatever order they finish; sorting makes the warnings come out the same for
  // any thread count.
  std::sort(low.begin(), low.end());
  const diag_lib::where named =
      card_read_place({"BED_LAYER_NUMBER", "LAYER_NUMBER", "BED_LAYER_ID", "LAYER", "LAYER_ID"}, std::to_string(L));
  for (int i : low)
    diag_lib::diag_print_warning("Sum of fractions is less than 0.8",
                                 "  Cell: " + std::to_string(i) + "  Bed Layer: " + std::to_string(L));
}

// Reads one dataset per class, then normalises in a second pass because the sum needs every class.
void read_pbk(int L, const std::string& file, const std::string& path) {
  sed_def_t& s = sed_def;
  const int nc = geo_def.ncells, nd = geo_def.ncellsD, n = s.nsed;
  // " (1) " for layers 1 to 9, " (10)" from layer 10 on: five characters.
  const std::string layer_label = (" (" + std::to_string(L) + ")  ").substr(0, 5);
  array1<float> v{"read_pbk.values"};
  v.allocate(nd);
  for (int k = 1; k <= n; ++k) {
    const std::string cls = (k < 10 ? "_0" : "_") + std::to_string(k);
    // For class 3 of layer 1 the names tried are the path with "_03 (1) " and then with "_03"
    // alone, so a dataset without a layer number can serve any layer.
    const std::string first = path + cls + layer_label, second = path + cls;
    int status = 0;
    float t = 0.0f;
    in_lib::readscalsteph5(file, first, 1, t, v, status);
    // Status 4 counts as a successful read, like 0.
    if (status != 0 && status != 4) in_lib::readscalsteph5(file, second, 1, t, v, status);
    if (status != 0 && status != 4)
      diag_lib::diag_print_error("Could not read bed fraction dataset", "  File: " + file, "  Path: " + second);
    for (int i = 1; i <= nc; ++i) sed_pbk_set(i, k, L, v(i));
  }
  for (int i = 1; i <= nc; ++i) {
    float sum = 0.0f;
    for (int k = 1; k <= n; ++k) sum += std::max(s.pbk(i, k, L), 1.0e-20f);
    for (int k = 1; k <= n; ++k) sed_pbk_set(i, k, L, s.pbk(i, k, L) / sum);
  }
}

float sedpercentile_k(int n, const array1<float>& cum, const array1<float>& diam, const array1<float>& diamlim,
                      const array1<float>& logdiamlim, float x) {
  // Also catches a total that rounding left just below x, so the search below starts with x under
  // cum(n).
  if (x >= cum(n)) return diamlim(n + 1);
  int j = 1;
  while (j < n && !(cum(j - 1) < x && x <= cum(j))) ++j;
  // The classes sharing class j's diameter form one span.
  int k1 = j, k2 = j;
  // Looks for the lowest class of the span; class j matches itself, so both searches always end
  // with a hit.
  for (int m = 1; m <= j; ++m)
    if (std::fabs(diam(m) - diam(j)) < 1.0e-6f) {
      k1 = m;
      break;
    }
  for (int m = n; m >= j; --m)
    if (std::fabs(diam(m) - diam(j)) < 1.0e-6f) {
      k2 = m;
      break;
    }
  const float fac = (cum(k2) - x) / (cum(k2) - cum(k1 - 1));
  return std::exp((1.0f - fac) * logdiamlim(k2 + 1) + fac * logdiamlim(k1));
}

void sedpercentile(int per, array1<float>& dper) {
  const sed_def_t& s = sed_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const float x = static_cast<float>(per) / 100.0f;
  ZEFRIN_OMP(omp parallel)
  {
    array1<float> cum{"sedpercentile.cum"};  // one cell's cumulative fractions, private to the thread
    // Index 0 holds the zero below the first class, which the interpolation reads as cum(k1 - 1).
    cum.allocate(bounds(0, n));
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      cum(0) = 0.0f;
      for (int k = 1; k <= n; ++k) cum(k) = cum(k - 1) + s.pbk(i, k, 1);
      dper(i) = sedpercentile_k(n, cum, s.diam, s.diamlim, s.logdiamlim, x);
    }
  }
}

}  // namespace zefrin
