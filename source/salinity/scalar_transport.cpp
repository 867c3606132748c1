/*
 * Carries a scalar such as salinity through one implicit step, and builds its starting field and
 * boundary series. The caller describes the field by a scalar_equation of pointers. A step solves
 * for the change from the previous level, not for the field: rows are assembled, adjusted for dry
 * cells, strings and structures, given the previous level's face terms, and then iterated and
 * published by scalar_iterate. The rows live in flow_def.acoef, sp and su, which other equations
 * use as well, so one equation must be finished before the next is assembled. Set-up ends with
 * scalar_old_levels, which gives the first step its previous level.
 */
#include "salinity/scalar_transport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_apply.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "geospatial/geo_lib.h"
#include "input/card_file.h"
#include "input/card_values.h"
#include "input/card_places.h"
#include "input/in_lib_items.h"
#include "interpolation/dataset_readers.h"
#include "orvid.h"
#include "orvid_group_handle.h"
#include "output/output.h"
#include "schemes/defcor.h"
#include "solvers/solv_def.h"
#include "solvers/solv_lib.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void scalar_add_name(array1<std::string>& names, const std::string& name) {
  // The list has no counter of its own, so its length is taken from the array, or 0 before the
  // first name. scalar_append raises n, which then points at the new last entry.
  int n = names.allocated() ? names.size() : 0;
  scalar_append(names, n);
  names(n) = name;
}

std::vector<std::string> scalar_summary_lines(const scalar_summary& t) {
  std::vector<std::string> out{""};
  if (!t.on) {
    out.push_back(t.off_line);
    return out;
  }
  out.push_back(t.on_line);
  // Kinds 1 and 2 are named here, and every other value is shown as a scatter set, the same split
  // sal_init makes.
  if (t.kind == 1) {
    out.push_back(t.constant_label + " " + ffmt::f(t.constant, 13, 3));
  } else if (t.kind == 2) {
    out.push_back(std::string("  Initial Condition File:      ") + " " + rtrim_blanks(t.file));
    out.push_back(std::string("  Initial Condition Dataset:   ") + " " + rtrim_blanks(t.path));
  } else {
    out.push_back(std::string("  Initial Condition Scatter:   ") + " " + rtrim_blanks(t.scatter));
  }
  out.push_back(t.iteration_label + " " + ffmt::i(t.maxit, 3));
  return out;
}

std::vector<std::string> scalar_string_lines(std::string_view heading, std::string_view unit,
                                             const std::vector<scalar_string_summary>& strings) {
  const auto num = [](float v) {
    // Formatted in 14 places and then stripped of the leading blanks, so that 35 reads "35.000" in
    // running text.
    const std::string t = ffmt::f(v, 14, 3);
    return t.substr(t.find_first_not_of(' '));
  };
  // A label longer than its field is kept whole and set off by a blank: cut, it ran into the file name.
  const auto label = [](const std::string& text) { return text.size() < 32 ? ffmt::left(text, 32) : text + " "; };
  const std::string u = " " + std::string(unit);
  std::vector<std::string> out{std::string(heading)};
  for (const scalar_string_summary& r : strings) {
    out.push_back(label("    " + r.label + ":") + rtrim_blanks(r.bidfile) + " " + rtrim_blanks(r.bidpath));
    if (r.ntimes <= 1) {
      // With one value the series is the constant and vals is read; with none the string's own
      // value stands and vals is not touched.
      out.push_back(label("      Constant:") + num(r.ntimes == 1 ? (*r.vals)(1) : r.value) + u);
      continue;
    }
    float lo = (*r.vals)(1), hi = lo;
    for (int k = 2; k <= r.ntimes; ++k) {
      lo = std::min(lo, (*r.vals)(k));
      hi = std::max(hi, (*r.vals)(k));
    }
    // The extremes are searched for, but the time span is simply the first and last entry, which
    // relies on the times being in order.
    out.push_back(label("      Series:") + std::to_string(r.ntimes) + " values, " + num(lo) + " to " + num(hi) + u +
                  ", " + num((*r.times)(1)) + " to " + num((*r.times)(r.ntimes)) + " hrs");
  }
  return out;
}

// ---- Step

void scalar_update_levels(const scalar_equation& e) {
  // The older level is filled before the shift overwrites phi1. The other way round both older
  // levels would hold the new field, and the three-level storage term would lose its difference.
  if (e.phi2->allocated()) *e.phi2 = *e.phi1;
  kept_field<1> level = e.level();
  e.field().shift(level);
}

// Writes for each cell i the row sum of a (d_nb - d_i) + sp d_i + src = 0, where d is the change
// of the step. acoef, sp and src are set, not added to, so this comes before every routine that
// adjusts the rows. Face terms of the previous level are still absent from src until
// scalar_face_source adds them.
void scalar_assemble(const scalar_equation& e, comp_lib::coef_function fn) {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const float dt = zefrin_def.dtime;
  const bool twolevel = fd.ntsch == tsch_two_level;
  const float c1 = fd.ctsch1, c2 = fd.ctsch2, schmidt = e.schmidt;
  const bool wet_storage = e.wet_storage;
  const auto ncface = std::as_const(g.ncface).view();
  const auto areap = std::as_const(g.areap).view();
  const auto dsxy = std::as_const(g.dsxy).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto h1 = std::as_const(fd.h1).view();
  const auto visk1 = std::as_const(fd.visk1).view();
  const auto hk = std::as_const(fd.hk).view();
  const auto flux = std::as_const(fd.flux).view();
  const auto phi1 = std::as_const(*e.phi1).view();
  auto acoef = fd.acoef.view();
  auto sp = fd.sp.view();
  auto src = e.src->view();
  // The two-levels-back arrays exist only for the three-level scheme.
  view1<const float> h2{}, phi2{};
  if (!twolevel) {
    h2 = std::as_const(fd.h2).view();
    phi2 = std::as_const(*e.phi2).view();
  }
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    const float wet = wet_storage ? static_cast<float>(iwet(i)) : 1.0f;
    // The storage term of the change: m h1 (S1 - S) = -m h1 d with two levels; with three levels
    // m [(c2 h2 - c1 h1) d + c2 h2 (S1 - S2)].
    if (twolevel) {
      // For an area of 100, a depth of 2 and a step of 10, m is 100 * 2 / 10 = 20 and sp is -20. A
      // wet flag of 0 leaves the row without storage.
      const float m = wet * areap(i) * h1(i) / dt;
      src(i) = 0.0f;
      sp(i) = -m;
    } else {
      const float m = wet * areap(i) / dt;
      // With c1 1.5, c2 0.5, both depths 2, area 100 and step 10, m is 10 and sp is 10 * (1 - 3) =
      // -20. If the previous level rose by 0.1 over the one before, src is 10 * 0.5 * 2 * 0.1 = 1.
      sp(i) = m * (c2 * h2(i) - c1 * h1(i));
      src(i) = m * c2 * h2(i) * (phi1(i) - phi2(i));
    }
    for (int k = 1; k <= ncface(i); ++k) {
      // The diffusive part of the link; a larger Schmidt number makes it smaller. fn then joins it
      // with the water flux of the face into one coefficient, according to the advection scheme.
      const float d = visk1(k, i) * hk(k, i) * dsxy(k, i) / schmidt;
      acoef(k, i) = fn(d, flux(k, i));
    }
  }
}

// The links act on the whole field, previous level plus change. The part from the previous level
// is known, so it goes into the source here, and the matrix keeps the part from the change. It
// adds to src, so it may run only once for each assembly.
void scalar_face_source(const scalar_equation& e) {
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const auto ncface = std::as_const(g.ncface).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto acoef = std::as_const(flow_def.acoef).view();
  const auto prev = std::as_const(*e.phid1).view();
  auto src = e.src->view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    double f = 0.0;
    for (int k = 1; k <= ncface(i); ++k) {
      const float a = acoef(k, i);
      // A closed link is skipped before its neighbour is looked up. Taking the difference first
      // makes the term exactly 0 in a uniform field, where separate sums would leave rounding
      // behind.
      if (a != 0.0f) f += static_cast<double>(a) * (prev(c2c(k, i)) - prev(i));
    }
    src(i) = static_cast<float>(static_cast<double>(src(i)) + f);
  }
}

// A term d S that was added to the diagonal equals d S1 + d times the change. The second part is
// already right in sp; the first is known and moves to src. If a structure takes d = -2 from a
// cell at 30 and brings in 70, src gains 70 from the structure and -60 here, a net 10.
void scalar_change_form(const scalar_equation& e, const array1<float>& sp0) {
  const int nc = geo_def.ncells;
  const auto sp = std::as_const(flow_def.sp).view();
  const auto s0 = sp0.view();
  const auto prev = std::as_const(*e.phid1).view();
  auto src = e.src->view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    // Cells without a structure give exactly 0 and keep their source untouched.
    const float d = sp(i) - s0(i);
    if (d != 0.0f) src(i) = static_cast<float>(static_cast<double>(src(i)) + static_cast<double>(d) * prev(i));
  }
}

// Cuts the links from wet cells to dry ones and gives each dry cell a row that follows its
// neighbours, so that the matrix has no empty rows where neighbours exist. It must run before
// scalar_face_source, which would otherwise take in links that are closed here.
void scalar_bound_dry(const scalar_equation& e) {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const auto ncface = std::as_const(g.ncface).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto dsxy = std::as_const(g.dsxy).view();
  const auto iwet = std::as_const(fd.iwet).view();
  auto acoef = fd.acoef.view();
  auto sp = fd.sp.view();
  auto src = e.src->view();
  // Each iteration writes only row i.
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    if (iwet(i) == 1) {
      // The flag of the neighbour is 0 or 1, so a wet link is kept and a dry one becomes 0. Ghost
      // neighbours are looked up as well, so their flags have to be set.
      for (int k = 1; k <= ncface(i); ++k) acoef(k, i) *= static_cast<float>(iwet(c2c(k, i)));
      continue;
    }
    // Without storage or source the row only balances its links. Once scalar_face_source has added
    // the previous level, the value that solves it is the mean of the wet neighbours, apart from
    // deferred corrections.
    src(i) = 0.0f;
    sp(i) = 0.0f;
    // s is the number of wet neighbours among the real cells; ghost cells do not count.
    int s = 0;
    for (int k = 1; k <= ncface(i); ++k) {
      const int nb = c2c(k, i);
      if (nb <= nc && iwet(nb) == 1) ++s;
    }
    for (int k = 1; k <= ncface(i); ++k) {
      const int nb = c2c(k, i);
      // Neighbours wet, wet, dry and ghost get the coefficients 1, 1, 0 and 0. With no wet
      // neighbour at all the geometric weights dsxy of the real neighbours are used instead, which
      // keeps the row solvable inside a dry area.
      if (nb > nc || nb == 0)
        acoef(k, i) = 0.0f;
      else
        acoef(k, i) = s >= 1 ? static_cast<float>(iwet(nb)) : dsxy(k, i);
    }
  }
}

namespace {

std::string iteration_line(int j, float r) { return "    " + ffmt::i(j, 10) + " " + ffmt::e(r, 13, 4); }

// Adds to su what the advection scheme and the skewness correction need beyond the matrix,
// computed from the latest iterate of phi. Callers must load su from src before each call, or the
// corrections of earlier iterates would pile up.
void deferred_correction(const scalar_equation& e) {
  const flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  array1<float>& phi = *e.phi;
  array1<float>& su = flow_def.su;
  // True when every cell is a plain rectangle; the corrections then work from phi alone and need
  // no gradients.
  const bool regular = g.nsimplecells == g.ncells;
  const int s = fd.iadvsch;
  // Runs before the switch because the gradient forms read its result. With the skewness
  // correction each evaluation starts from the gradients the last one left, so an added or dropped
  // call changes the numbers.
  if (!regular) der_lib::der_grad_eval(der_def.gopwet, der_def.islopelim, phi, *e.dphix, *e.dphiy);
  switch (comp_lib::advection_defcor(s, comp_lib::advected::scalar, regular, fd.skewcor)) {
    case comp_lib::defcor_kind::hlpa:
      if (regular)
        defcorhlpa(phi, su);
      else
        defcorhlpagrad(phi, *e.dphix, *e.dphiy, su);
      break;
    case comp_lib::defcor_kind::nvd:
      if (regular)
        defcorgamma(comp_lib::advection_nvd(s), phi, su);
      else
        defcorgammagrad(comp_lib::advection_nvd(s), phi, *e.dphix, *e.dphiy, su);
      break;
    case comp_lib::defcor_kind::skew:
      defcorparagrad(*e.dphix, *e.dphiy, su);
      break;
    case comp_lib::defcor_kind::none:
      break;
  }
}

// The change made conservative: the outer iterations stop with a residual, salt that the step would
// create or destroy, of one sign step after step (some 3e-9 of the salt a step in a basin under wind, 1e-6
// in 12 h). Each wet cell's change becomes the one its storage takes from the face fluxes (and sources)
// of the last iterate: d += r / m, with r that iterate's residual and m = A h1 / dt its storage, so the
// salt that leaves a cell through a face is the salt its neighbour gains. A uniform field has r = 0.
void conservative_finish(const scalar_equation& e, array1<float>& change, array1<double>& finish) {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, nd = g.ncellsD;
  const array1<float>& src = *e.src;
  // The sources and corrections are formed again for the last iterate, because su still holds
  // those of the iterate before it.
  for (int i = 1; i <= nd; ++i) fd.su(i) = src(i);
  deferred_correction(e);
  const double dt = zefrin_def.dtime, c1 = fd.ctsch1, c2 = fd.ctsch2;
  const bool twolevel = fd.ntsch == tsch_two_level;
  const auto ncface = std::as_const(g.ncface).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto areap = std::as_const(g.areap).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto h1 = std::as_const(fd.h1).view();
  const auto acoef = std::as_const(fd.acoef).view();
  const auto su = std::as_const(fd.su).view();
  const auto sp = std::as_const(fd.sp).view();
  const auto d = std::as_const(change).view();
  view1<const float> h2{};
  if (!twolevel) h2 = std::as_const(fd.h2).view();
  auto out = finish.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    const double di = static_cast<double>(d(i));
    // The default, kept for dry cells and for cells without positive storage, is the solved change
    // as it is.
    out(i) = di;
    if (iwet(i) != 1) continue;
    // The three-level storage is c1 h1 - c2 h2, the depth factor of sp in scalar_assemble with its
    // sign turned.
    const double h = twolevel ? static_cast<double>(h1(i))
                              : c1 * static_cast<double>(h1(i)) - c2 * static_cast<double>(h2(i));
    const double m = static_cast<double>(areap(i)) * h / dt;
    // Written as a negation so that a storage that is not a number is turned away as well as zero
    // or a negative one.
    if (!(m > 0.0)) continue;
    // r is how far the row is from balance. It reads the solved changes and not the corrected
    // ones: both cells of a face then see the same pair of values, and the cells can be computed
    // in parallel in any order.
    double r = static_cast<double>(su(i)) + static_cast<double>(sp(i)) * di;
    for (int k = 1; k <= ncface(i); ++k) {
      const float a = acoef(k, i);
      const int nb = c2c(k, i);
      // A ghost neighbour counts with a change of 0, the value the solve gave it.
      if (a != 0.0f) r += static_cast<double>(a) * ((nb <= nc ? static_cast<double>(d(nb)) : 0.0) - di);
    }
    // With m = 20 a residual of 0.001 moves the change by 0.00005.
    out(i) = di + r / m;
  }
}

}  // namespace

// Averages over the wet cells with equal weight, whatever their area or depth. On equal extremes
// the lowest cell number is reported, since the comparisons are strict.
std::string scalar_report_line(const scalar_equation& e) {
  const geo_def_t& g = geo_def;
  const array1<float>& phi = *e.phi;
  double sum = 0.0;
  int count = 0;
  // Starting values beyond the expected range of the field. If no cell is wet they remain in the
  // line, with cell 1 for both.
  float vmax = -1.0e6f, vmin = 1.0e6f;
  int imax = 1, imin = 1;
  for (int i = 1; i <= g.ncells; ++i) {
    if (flow_def.iwet(i) != 1) continue;
    const float v = phi(i);
    sum += static_cast<double>(v);
    ++count;
    if (v > vmax) {
      vmax = v;
      imax = i;
    }
    if (v < vmin) {
      vmin = v;
      imin = i;
    }
  }
  // Reports the number in the full grid when the active cells were renumbered, so that users can
  // find the cell.
  const auto id = [&](int i) { return g.active2full.allocated() ? g.active2full(i) : i; };
  // At least 1, so a grid without wet cells prints an average of 0 instead of dividing by zero.
  const double avg = sum / static_cast<double>(std::max(count, 1));
  return std::string(e.avg_label) + ffmt::f(avg, 6, 3) + std::string(e.max_label) + ffmt::i(id(imax), 6) + ")=" +
         ffmt::f(vmax, 6, 3) + std::string(e.min_label) + ffmt::i(id(imin), 6) + ")=" + ffmt::f(vmin, 6, 3);
}

// Each pass reloads the source, adds the corrections for the current iterate and solves for the
// whole change of the step, not for an addition to it. phi serves as the working iterate
// meanwhile; the final field is set from the previous level plus the conservative change and
// published at the end. src, acoef and sp must be complete on entry.
void scalar_iterate(const scalar_equation& e) {
  flow_def_t& fd = flow_def;
  solv_def_t& sv = solv_def;
  const geo_def_t& g = geo_def;
  array1<float>& phi = *e.phi;
  const array1<float>& src = *e.src;
  // Held back and restored on leaving, so that the status the flow solve left is what later code
  // finds.
  const int solstat_flow = sv.solstat;
  if (diag_def.debug_mode) check_variables(e.dump_ieq);
  diag_lib::diag_print_message(e.header);
  // A large value that cannot pass the tolerance, so the residual of another equation is not
  // mistaken for this one. It is also what gets printed when the iteration limit is 0.
  sv.rnorm(5) = 100.0f;
  const int nd = g.ncellsD, nc = g.ncells;
  // The change of the step, solved for (ghost entries stay 0: no coefficient reaches them).
  array1<float> change("scalar_iterate.change");
  change.allocate(nd);
  const array1<double>& prev = *e.phid1;
  // Salinity and temperature share equation 5 and its kept factors, not one matrix.
  solv_refactor();
  int j = 1;
  bool converged = false;
  for (; j <= e.maxit; ++j) {
    // Starts each pass from the bare source, because deferred_correction adds to su.
    for (int i = 1; i <= nd; ++i) fd.su(i) = src(i);
    deferred_correction(e);
    bool zero = true;
    // Both tests are needed: a zero source with a change left from an earlier pass still has to be
    // solved. The search ends at the first cell that differs from 0.
    for (int i = 1; i <= nc && zero; ++i) zero = fd.su(i) == 0.0f && change(i) == 0.0f;
    if (zero) {
      // Nothing moves (a uniform field): the change is exactly 0, with no solve to round it.
      sv.rnorm(5) = 0.0f;
      e.res->fill(0.0f);
    } else {
      solve(fd.acoef, fd.su, fd.sp, *e.res, change, eq_scalar, e.dump_ieq);
      // The field the corrections and gradients of the next iteration read.
      ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
      for (int i = 1; i <= nc; ++i) phi(i) = static_cast<float>(prev(i) + static_cast<double>(change(i)));
    }
    if (j == 1 || j % 10 == 0) diag_lib::diag_console_line(iteration_line(j, sv.rnorm(5)));
    // At least six passes are made even if the residual is small earlier, as the corrections lag
    // one iterate behind the solve. A tolerance met on pass 3 therefore ends the loop on pass 6.
    if (sv.rnorm(5) < e.tol && j > 5) {
      converged = true;
      break;
    }
  }
  // Without convergence the count shown is one past the limit: with 30 iterations allowed the last
  // line reads 31.
  if (!converged) j = std::max(e.maxit, 0) + 1;
  array1<double> finish("scalar_iterate.finish");
  finish.allocate(nd);
  // Needs phi to be the iterate that belongs to change, so it runs before the field is replaced
  // below.
  if (e.maxit >= 1) conservative_finish(e, change, finish);
  // The new field of the wet cells in 8 bytes, published: the iterates the corrections read give way to
  // its rounding, and a dry cell (every cell without iterations) keeps the field it had before them.
  kept_field<1> field = e.field();
  if (e.maxit >= 1) {
    const auto iwet = std::as_const(fd.iwet).view();
    const auto fin = std::as_const(finish).view();
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
    for (int i = 1; i <= nc; ++i)
      if (iwet(i) != 0) field.advance(i, prev(i) + fin(i));
  }
  field.publish();
  const std::string line = iteration_line(j, sv.rnorm(5));
  // Multiples of ten were already shown inside the loop; the log gets the last line in either
  // case.
  if (j % 10 != 0) diag_lib::diag_console_line(line);
  diag_lib::diag_log_lines({line});
  // A value that is not a number in the field, its source or its residual (the solver may leave the field
  // as it was) stops the run at the first such wet cell.
  const array1<float>& res = *e.res;
  for (int i = 1; i <= nc; ++i) {
    if (fd.iwet(i) == 1 && !(std::isfinite(phi(i)) && std::isfinite(src(i)) && std::isfinite(res(i)))) {
      diag_lib::diag_print_var(i, e.dump_ieq);
      const int id = g.active2full.allocated() ? g.active2full(i) : i;
      diag_lib::diag_print_error("The " + std::string(e.name) + " transport equation gave a value that is not a number",
                                 "  at cell " + std::to_string(id), "  Please check model setup and restart run");
    }
  }
  diag_lib::diag_print_lines({scalar_report_line(e)});
  sv.solstat = solstat_flow;
}

// ---- Boundary series and strings

float scalar_series_value(int n, const array1<float>& times, const array1<float>& vals, float t, int& inc) {
  // A string without a series gives 0, so callers that want to keep a constant must not ask.
  if (n <= 0) return 0.0f;
  float coef[2] = {0.0f, 0.0f};
  int nd = 0;
  int start = inc;
  // Two coefficients make a straight line between neighbouring values: with 30 at hour 0 and 36 at
  // hour 6, hour 2 gives 30 * 2/3 + 36 * 1/3 = 32.
  plagr_lib::plagr_fit(n, times.data(), t, 2, coef, 1, nd, start);
  // The window found is handed back, so the next call can begin its search there instead of at the
  // start of the series.
  inc = start;
  return plagr_lib::plagr_eval(n, vals.data(), 2, coef, nd, start);
}

namespace {

// Number of values of a 1-D float dataset of the group, -1 when it cannot be read as one.
int float_count(hid_t g, std::string_view name) {
  // -1 for a failure is kept apart from a count of 0, because the caller has a different message
  // for an empty dataset.
  if (g < 0) return -1;
  orvid::ov_err_t err = 0;
  int count = 0;
  orvid::ov_get_property_number(g, name, count, err);
  return err < 0 ? -1 : count;
}

bool read_floats(hid_t g, std::string_view name, int n, array1<float>& v) {
  // v has n entries from here on even if the read fails, so the return value has to be checked
  // before they are used.
  v.allocate(n);
  if (n == 0) return true;
  orvid::ov_err_t err = 0;
  orvid::ov_read_property_float(g, name, n, std::span<float>(v.data(), static_cast<std::size_t>(n)), err);
  return err >= 0;
}

}  // namespace

// Fills times and vals with equally many finite values inside the limits of t, or stops the run.
// Only the first problem found is kept; it is reported after the inner block has closed, when the
// group handle has been released.
void scalar_read_bnd_series(const std::string& file, const std::string& path, const std::string& which,
                            const scalar_setup_texts& t, int& ntimes, array1<float>& times, array1<float>& vals) {
  std::string problem;
  {
    note_input(rtrim_blanks(file));
    const orvid::ov_group_handle h(rtrim_blanks(file), rtrim_blanks(path));
    const int m = float_count(h.group(), t.times);
    if (m < 0)
      diag_lib::diag_print_error(t.no_series, "  " + which + ": File: " + rtrim_blanks(file) +
                                                  ", Path: " + rtrim_blanks(path),
                                 "  Every open boundary string takes its " + std::string(t.name) +
                                     " from its group of an ORVID boundary-ID file",
                                 "  (CELLSTRING \"file.h5\" \"group\"), the datasets \"" + std::string(t.times) +
                                     "\" and \"" + std::string(t.values) + "\"");
    if (m == 0) {
      problem = std::string(t.times) + " holds no value";
    } else if (!read_floats(h.group(), t.times, m, times)) {
      problem = std::string(t.times) + " cannot be read";
    } else if (float_count(h.group(), t.values) != m) {
      // The times decide the length. A missing dataset counts as -1 and so fails the same
      // comparison as one of the wrong length.
      problem = std::string(t.values) + " is missing or not as long as " + std::string(t.times);
    } else if (!read_floats(h.group(), t.values, m, vals)) {
      problem = std::string(t.values) + " cannot be read";
    }
    ntimes = m;
  }
  // Runs only while no problem is known, so an unreadable dataset is not looked into and the first
  // bad index is the one named.
  for (int k = 1; problem.empty() && k <= ntimes; ++k) {
    const std::string at = " at index " + std::to_string(k);
    // Tested before the limits because a value that is not a number compares false with both and
    // would pass them.
    if (!std::isfinite(times(k)))
      problem = std::string(t.times) + " is not a finite number" + at;
    else if (!std::isfinite(vals(k)))
      problem = std::string(t.values) + " is not a finite number" + at;
    else if (vals(k) < t.lowest)
      problem = std::string(t.values) + " is below " + ffmt::num(t.lowest) + " " + std::string(t.unit) + at + ": " +
                ffmt::num(vals(k));
    else if (vals(k) > t.highest)
      problem = std::string(t.values) + " is above " + ffmt::num(t.highest) + " " + std::string(t.unit) + at + ": " +
                ffmt::num(vals(k));
  }
  if (!problem.empty())
    diag_lib::diag_print_error("Invalid boundary series: " + problem, "  File: " + rtrim_blanks(file),
                               "  Path: " + rtrim_blanks(path));
}

// Lists the strings of all the boundary kinds in one fixed order: with two flux strings and one
// tidal string, the tidal one is third. The entries point into bnd_def and own nothing, so they
// are valid only until those arrays are changed.
std::vector<scalar_open_string> scalar_open_strings() {
  std::vector<scalar_open_string> out;
  const bnd_def_t& b = bnd_def;
  // Labelled as the boundary summary names them.
  const auto each = [&](auto& list, int n, std::string_view kind) {
    for (int k = 1; k <= n; ++k) {
      auto& r = list(k);
      out.push_back({&r.bidfile, &r.bidpath, r.ncells, &r.cells, &r.faces, std::string(kind) + " " + ffmt::i(k, 2)});
    }
  };
  each(b.fluxbnd, b.nflux, "Flux Boundary");
  // Written out apart from the others because the label depends on the string itself, tidal or
  // harmonic.
  for (int k = 1; k <= b.ntidal; ++k) {
    const tidal_bnd_type& r = b.tidalbnd(k);
    out.push_back({&r.bidfile, &r.bidpath, r.ncells, &r.cells, &r.faces,
                   std::string(r.tidal ? "Tidal Boundary " : "Harmonic Boundary ") + ffmt::i(k, 2)});
  }
  each(b.singlewsebnd, b.nsinglewse, "Single Water Level Boundary");
  each(b.multiwsebnd, b.nmultiwse, "Multiple Water Level Boundary");
  each(b.multiwsevelbnd, b.nmultiwsevel, "Multiple Water Level and Velocity Boundary");
  each(b.xshorebnd, b.nxshore, "Cross-shore Boundary");
  each(b.nestwsebnd, b.nnestwse, "Nested Water Level Boundary");
  each(b.nestwsevelbnd, b.nnestwsevel, "Nested Water Level and Velocity Boundary");
  each(b.tdbwsebnd, b.ntdbwse, "Tidal Database Water Level Boundary");
  each(b.tdbwsevelbnd, b.ntdbwsevel, "Tidal Database Water Level and Velocity Boundary");
  return out;
}

void scalar_warn_dropped(std::string_view name, int n) {
  diag_lib::diag_print_warning(std::to_string(n) + " " + std::string(name) +
                                   " boundary string(s) of the control file are not used",
                               "  The " + std::string(name) + " boundary series are read from the boundary files");
}

}  // namespace zefrin

namespace zefrin {

// ---- Set-up of the fields

void scalar_console_heading(std::string_view a, std::string_view b) {
  diag_lib::diag_console_line(" " + std::string(a));
  diag_lib::diag_console_line(" " + std::string(b));
}

void scalar_copy_to_ghosts(const scalar_equation& e) { bndcopy2ghost(*e.phi); }

void scalar_allocate(const scalar_equation& e) {
  const int nd = geo_def.ncellsD;
  // phi2 is left out on purpose: scalar_old_levels allocates it for the three-level scheme, and
  // scalar_update_levels takes its being allocated as the sign that it is in use.
  for (array1<float>* a : {e.phi, e.phi1, e.dphix, e.dphiy, e.src, e.res}) a->allocate(nd);
  e.phid->allocate(nd);
  e.phid1->allocate(nd);
}

void scalar_old_levels(const scalar_equation& e) {
  const int nd = geo_def.ncellsD;
  // The set-up leaves the starting field in 4 bytes, ghosts included, so the 8-byte field is
  // widened from it before the shift copies it to the previous level.
  for (int i = 1; i <= nd; ++i) (*e.phid)(i) = static_cast<double>((*e.phi)(i));
  kept_field<1> level = e.level();
  e.field().shift(level);
  if (flow_def.ntsch != tsch_three_level) return;
  e.phi2->allocate(nd);
  // Both older levels start equal, so the term with S1 - S2 in scalar_assemble is 0 in the first
  // step.
  for (int i = 1; i <= nd; ++i) (*e.phi2)(i) = (*e.phi1)(i);
}

void scalar_read_dataset(const scalar_equation& e, const std::string& file, const std::string& path,
                         const scalar_init_texts& t) {
  int status = 0;
  const dataset_place at = reading_dataset(file, path);
  in_lib::readscalh5(file, path, *e.phi, status);
  if (status < 0) diag_lib::diag_print_error(t.dataset_error);
  // A value no run can use (a negative salinity, a missing-value marker on an active cell) stops here,
  // naming its cell, instead of travelling into the transport and the output.
  const geo_def_t& g = geo_def;
  const card_bound& b = file_value_bound(t.bound_card);
  // Only active cells are checked; ghost entries may hold anything at this point.
  for (int i = 1; i <= g.ncells; ++i)
    bounded_file_value(b, static_cast<double>((*e.phi)(i)),
                       {"  File: " + rtrim_blanks(file), "  Dataset: " + rtrim_blanks(path),
                        "  Cell: " + std::to_string(g.active2full.allocated() ? g.active2full(i) : i)});
}

// Reads x, y and value from each line after the header, then turns the points into grid
// coordinates and finds the cell that holds each. On return n is at least 1 and column 4 of scat
// holds a cell number for every point, as an empty set or a point outside the grid stops the run.
void scalar_read_scatter(const std::string& name, const scalar_init_texts& t, int& n, array2<float>& scat) {
  const geo_def_t& g = geo_def;
  const std::string& file = name;
  if (!file_exists(file)) diag_lib::diag_print_error(t.scatter_missing, name, t.scatter_card);
  card_file f;
  if (!f.open(file)) diag_lib::diag_print_error(t.scatter_missing, name, t.scatter_card);
  file_place at = reading(f);
  constexpr int nmax = 1000;
  std::vector<std::array<float, 3>> pts;
  std::vector<int> lines;  // the line of each point
  std::string line;
  f.read_line(line);  // header
  while (f.read_line(line)) {
    if (rtrim_blanks(line).empty()) continue;
    // Tested when a further line with text turns up, so a file of exactly 1000 points gives no
    // warning.
    if (static_cast<int>(pts.size()) == nmax) {
      diag_lib::diag_print_warning("Initial condition scatter set holds more than 1000 points: the rest are not used",
                                   "  File: " + file);
      break;
    }
    std::array<float, 3> p{};
    // The line was read only to see whether it is blank. Stepping back lets the strict reader take
    // the same line again as numbers.
    f.backspace();
    in_lib::strict_read rd(f);
    rd.finite(p[0]).finite(p[1]).finite(p[2]);
    rd.finish();
    if (!rd.ok())
      diag_lib::diag_print_error("Could not read initial condition scatter point", in_lib::where_piece(f, rd.status()),
                                 in_lib::file_piece(f));
    bounded_file_value(file_value_bound(t.bound_card), static_cast<double>(p[2]),
                       {"  Line " + std::to_string(f.last_line_number()) + ": " + f.line(f.last_line_number()),
                        in_lib::file_piece(f)});
    pts.push_back(p);
    lines.push_back(f.last_line_number());
  }
  n = static_cast<int>(pts.size());
  if (n == 0) diag_lib::diag_print_error("Initial condition scatter set holds no point", "  File: " + file);
  scat.allocate(n, 4);
  const double a = static_cast<double>(g.gridangle) * 0.017453292;
  const double ca = std::cos(a), sa = std::sin(a);
  for (int j = 1; j <= n; ++j) {
    const auto& p = pts[static_cast<std::size_t>(j - 1)];
    const double dx = static_cast<double>(p[0] - g.xorigin), dy = static_cast<double>(p[1] - g.yorigin);
    // Turns the offset from the grid origin into the grid's axes. With a grid angle of 90 degrees
    // a point 10 north of the origin gets xl = 10 and yl = 0.
    const float xl = static_cast<float>(dx * ca + dy * sa);
    const float yl = static_cast<float>(dy * ca - dx * sa);
    scat(j, 1) = xl;
    scat(j, 2) = yl;
    scat(j, 3) = p[2];
    // Marks the point as not found. Cell numbers start at 1, so a negative value after the search
    // means no cell held it.
    scat(j, 4) = -1.0f;
    // Cells are tried in order and the first that holds the point ends the search, so on a
    // rectangular grid a point on a shared edge belongs to the lower cell number.
    for (int k = 1; k <= g.ncells; ++k) {
      bool in = false;
      if (g.igridtype == gridtype_mesh) {
        const int nn = g.ncface(k);
        std::vector<float> px(static_cast<std::size_t>(nn)), py(static_cast<std::size_t>(nn));
        for (int m = 1; m <= nn; ++m) {
          px[static_cast<std::size_t>(m - 1)] = g.xnode(g.cell2node(m, k));
          py[static_cast<std::size_t>(m - 1)] = g.ynode(g.cell2node(m, k));
        }
        in = geo_lib::inpoly(xl, yl, nn, nn, px, py);
      } else {
        in = std::fabs(xl - g.x(k)) <= 0.5f * g.dx(k) && std::fabs(yl - g.y(k)) <= 0.5f * g.dy(k);
      }
      if (!in) continue;
      scat(j, 4) = static_cast<float>(k);
      if (g.igridtype == gridtype_cart)
        diag_lib::diag_console_line(" " + std::to_string(k) + " " + std::to_string(g.icell(k)) + " " +
                                    std::to_string(g.jcell(k)));
      else
        diag_lib::diag_console_line(" " + std::to_string(k) + " " +
                                    std::to_string(g.active2full.allocated() ? g.active2full(k) : k));
      break;
    }
    if (scat(j, 4) < 0.0f) {
      // The file has been read to its end by now, so the place is set back to the line of this
      // point before the error is raised.
      at.set_line(lines[static_cast<std::size_t>(j - 1)]);
      diag_lib::diag_print_error(t.outside);
    }
  }
}

// Weights each point by the inverse square of its distance. Values 30 and 36 at distances 1 and 2
// have weights 1 and 0.25 and give (30 + 9) / 1.25 = 31.2. There must be at least one point, or
// the sum of weights is 0.
void scalar_first_guess(const scalar_equation& e, int n, const array2<float>& scat) {
  const geo_def_t& g = geo_def;
  array1<float>& phi = *e.phi;
  const int nd = g.ncellsD;
  for (int i = 1; i <= nd; ++i) {
    double sw = 0.0, sv = 0.0;
    for (int j = 1; j <= n; ++j) {
      const double dx = static_cast<double>(g.x(i) - scat(j, 1)), dy = static_cast<double>(g.y(i) - scat(j, 2));
      // The small term keeps the weight finite for a cell centre that lies on a point; that point
      // then outweighs the others and the cell takes its value.
      const double w = 1.0 / (dx * dx + dy * dy + 1e-15);
      sw += w;
      sv += w * static_cast<double>(scat(j, 3));
    }
    phi(i) = static_cast<float>(sv / sw);
  }
}

// Counts a cell as wet if it is flagged so or its depth reaches hdry, so a depth that is already
// known is enough without the flag. Ghost cells keep their flags. The result is a copy and
// flow_def.iwet is not changed.
array1<int> scalar_setup_wet() {
  const flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  array1<int> wet("scalar_setup_wet.wet");
  wet.allocate(g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i)
    wet(i) = i <= g.ncells ? (fd.iwet(i) == 1 || fd.h(i) >= fd.hdry ? 1 : 0) : fd.iwet(i);
  return wet;
}

// Sets rows of pure diffusion with geometric weights and no source. It has to run again before
// each scalar_laplace_solve, which overwrites su with a residual, and before scalar_fix_row, whose
// rows it would wipe out.
void scalar_laplace_reset() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) fd.acoef(k, i) = g.dsxy(k, i);
    fd.su(i) = 0.0f;
    fd.sp(i) = 0.0f;
  }
}

// The row becomes -phi + v = 0, which holds the cell at v. With v = 30 and an iterate of 28,
// scalar_laplace_solve forms a residual of 2 and so a change of 2. The neighbours keep their own
// links to the cell and still feel its value.
void scalar_fix_row(int i, float v) {
  flow_def_t& fd = flow_def;
  for (int k = 1; k <= geo_def.nmaxfaces; ++k) fd.acoef(k, i) = 0.0f;
  fd.sp(i) = -1.0f;
  fd.su(i) = v;
}

// Searches each connected part of the grid separately and returns the greatest length found,
// counted in links and at least 1. scalar_laplace_tolerance uses it to fit the tolerance to the
// grid.
int scalar_grid_length() {
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  std::vector<int> dist(static_cast<std::size_t>(nc + 1), -1), seen(static_cast<std::size_t>(nc + 1), 0);
  std::vector<int> queue;
  queue.reserve(static_cast<std::size_t>(nc));
  // Breadth first from a cell: the farthest cell of its part, and its distance in links.
  const auto farthest = [&](int start, int& far) {
    queue.clear();
    queue.push_back(start);
    dist[static_cast<std::size_t>(start)] = 0;
    far = start;
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const int i = queue[q];
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int nb = g.cell2cell(k, i);
        // Leaves out ghosts, missing neighbours and cells already reached; breadth first, the
        // first visit has the shortest distance.
        if (nb < 1 || nb > nc || dist[static_cast<std::size_t>(nb)] >= 0) continue;
        dist[static_cast<std::size_t>(nb)] = dist[static_cast<std::size_t>(i)] + 1;
        if (dist[static_cast<std::size_t>(nb)] > dist[static_cast<std::size_t>(far)]) far = nb;
        queue.push_back(nb);
      }
    }
    const int d = dist[static_cast<std::size_t>(far)];
    // Only the cells just visited are reset. The second search covers the same part and needs them
    // unvisited, while seen keeps the outer loop from starting there again.
    for (const int i : queue) {
      seen[static_cast<std::size_t>(i)] = 1;
      dist[static_cast<std::size_t>(i)] = -1;
    }
    return d;
  };
  int length = 1;
  for (int i = 1; i <= nc; ++i) {
    if (seen[static_cast<std::size_t>(i)] != 0) continue;
    int a = i, b = i;
    // In a chain of five cells started from the middle, this finds an end at distance 2, and the
    // search from that end gives 4.
    farthest(i, a);
    // From the farthest cell again: the longest shortest path of a part, for a chain or a grid exactly.
    length = std::max(length, farthest(a, b));
  }
  return length;
}

float scalar_laplace_tolerance(float tol, int length) {
  const float l = static_cast<float>(std::max(length, 1));
  // The residual of a smooth error shrinks with the square of the length, so the tolerance does
  // too: 1e-5 on a length of 40 becomes 1e-5 / 1600 = 6.25e-9.
  return tol / (l * l);
}

// Makes one correction of the field for the rows now in acoef, su and sp, and returns true when
// the caller may stop. n counts the calls from 1. The iterate is the 8-byte field, which
// scalar_first_guess does not fill.
bool scalar_laplace_solve(const scalar_equation& e, int n, float tol) {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  array1<double>& lap = *e.phid;
  array1<float>& phi = *e.phi;
  // The residual of the rows from differences, in 8 bytes: formed as su + sp phi + sum(a phi_nb) - sum(a) phi
  // in 4 bytes it would stop near a unit in the last place of the field, far above the tolerance.
  for (int i = 1; i <= nc; ++i) {
    double r = static_cast<double>(fd.su(i)) + static_cast<double>(fd.sp(i)) * lap(i);
    for (int k = 1; k <= g.ncface(i); ++k) {
      const float a = fd.acoef(k, i);
      if (a != 0.0f) r += static_cast<double>(a) * (lap(g.cell2cell(k, i)) - lap(i));
    }
    fd.su(i) = static_cast<float>(r);
  }
  array1<float> change("scalar_laplace_solve.change");
  change.allocate(g.ncellsD);
  // The factors made on the first call are kept for the later ones, so the links and sp must stay
  // the same from call to call.
  if (n == 1) solv_refactor();
  // Without under-relaxation: the rows are linear, and a relaxed solve moves the smooth part of the error
  // by a fraction that falls with the square of the grid's length (some 1 % a solve at 40 cells, so the
  // iteration limit ended the solve far from the field).
  solv_def_t& sv = solv_def;
  const float relax = sv.relax(5);
  sv.relax(5) = 1.0f;
  solve(fd.acoef, fd.su, fd.sp, *e.res, change, eq_scalar, e.dump_ieq);
  // The setting is shared with the transport step, so it is put back right after the solve.
  sv.relax(5) = relax;
  for (int i = 1; i <= nc; ++i) {
    // The sum is carried in 8 bytes, so corrections too small to show in phi are still gathered.
    lap(i) += static_cast<double>(change(i));
    phi(i) = static_cast<float>(lap(i));
  }
  const float r = solv_def.rnorm(5);
  if (n % 5 == 0) diag_lib::diag_console_line("     " + ffmt::i(n, 10) + "    " + ffmt::e(r, 13, 4));
  // With an iteration limit of 30 it gives up at call 90. A residual that is not a number fails
  // the first test and ends there too.
  return r <= tol || n >= 3 * e.maxit;
}

}  // namespace zefrin
