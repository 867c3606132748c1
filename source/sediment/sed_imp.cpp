// One sediment step of the implicit model: the capacity and its corrections from the flow of the step,
// then outer iterations of the class equations and the bed change until the residual settles, then the
// bed update, the totals and the ghost-cell bed. And the sediment's part of the time-level copies.
#include <cmath>
#include <string>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "output/output.h"
#include "quasi3d/q3d_def.h"
#include "quasi3d/q3d_lib.h"
#include "quasi3d/quasi3d.h"
#include "schemes/defcor.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_give.h"
#include "sediment/sed_layers.h"
#include "sediment/sed_morph.h"
#include "sediment/sed_step.h"
#include "solvers/solv_def.h"
#include "solvers/solv_lib.h"
#include "structures/structures.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Column ks of a per-cell, per-class array and back: the solver, gradients and deferred corrections work
// on one field of ncellsD cells.
void take_column(const array2<float>& a, int ks, array1<float>& col) {
  const int nd = a.ubound(1);
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) col(i) = a(i, ks);
}
void put_column(const array1<float>& col, int ks, array2<float>& a) {
  const int nd = a.ubound(1);
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) a(i, ks) = col(i);
}

void deferred_correction(const array1<float>& phi, const array1<float>& gx, const array1<float>& gy,
                         array1<float>& su) {
  const flow_def_t& f = flow_def;
  const int sch = f.iadvsch;
  const bool simple = geo_def.nsimplecells == geo_def.ncells;
  switch (comp_lib::advection_defcor(sch, comp_lib::advected::scalar, simple, f.skewcor)) {
    case comp_lib::defcor_kind::hlpa:
      if (simple)
        defcorhlpa(phi, su);
      else
        defcorhlpagrad(phi, gx, gy, su);
      break;
    case comp_lib::defcor_kind::nvd:
      if (simple)
        defcorgamma(comp_lib::advection_nvd(sch), phi, su);
      else
        defcorgammagrad(comp_lib::advection_nvd(sch), phi, gx, gy, su);
      break;
    case comp_lib::defcor_kind::skew:
      defcorparagrad(gx, gy, su);
      break;
    case comp_lib::defcor_kind::none:
      break;
  }
}

// With several classes and the coupling report, the composition residual follows the concentration residual.
bool report_comp() { return sed_def.nsed > 1 && sed_def.sedcoupling; }

std::string progress_header() {
  return report_comp() ? " Sediment: iter     Ctk_res       pbk_err" : " Sediment: iter      Ctk_res";
}

std::string progress_line(int itsed, float rnormsed) {
  std::string line = "     " + ffmt::i(itsed, 9) + " " + ffmt::es(rnormsed, 13, 4) + " ";
  if (report_comp()) line += ffmt::es(sed_def.rnormcomp, 13, 4) + " ";
  return line;
}

// The mixing coefficient of the formulas other than LUND_KAMO and (faces) the face diffusivity of the step.
void mixing(bool faces) {
  sed_def_t& s = sed_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  sed_mixing_coefficient();
  if (!faces) return;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) f.visk(k, i) = f.visk1(k, i) / s.schmidt + s.sedmixconst;
}

}  // namespace

void sed_mixing_coefficient() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const q3d_def_t& q = q3d_def;
  const int nc = geo_def.ncells, n = s.nsed;
  if (s.icapac == capac_lundkamo) return;
  if (q.evshear == 0.0f && q.evbase == 0.0f && q.evcel == 0.0f) {
    // The quasi-3D eddy viscosity is 0 at every depth and stress: so is the coefficient in every cell,
    // and the total-load correction takes its floor.
    s.epsvk = 0.0f;
    return;
  }
  // Each cell writes only its own entries, so the order of the cells does not matter.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    float tx = 0.0f, ty = 0.0f, us = 0.0f;
    surface_windwave_stress(i, tx, ty, us);
    const float e = q3d_lib::q3d_eddyvert_mean(f.h(i), fric_def.taubm(i), us);
    for (int ks = 1; ks <= n; ++ks) s.epsvk(i, ks) = e / s.schmidt;
  }
}

// Hiding and exposure, the slope correction of incipient motion and the potential capacity of the flow.
void sed_capacity() {
  sed_def_t& s = sed_def;
  switch (s.ihidexpform) {
    case hidexpform_egiazaroff: hidexpegiazaroff(); break;
    case hidexpform_parker: hidexpparker(); break;
    case hidexpform_wu: hidexpwu(); break;
    case hidexpform_ashida: hidexpashidamichiue(); break;
    case hidexpform_hayashi: hidexphayashi(); break;
    default:
      if (s.ibedslope == bedslope_dey) s.varsigma = 1.0f;
      break;
  }
  if (s.ibedslope == bedslope_dey) bedslopecor_dey();
  switch (s.icapac) {
    case capac_lundkamo: sedcapac_lundkamo(); break;
    case capac_vanrijn: sedcapac_vanrijn(); break;
    case capac_watanabe: sedcapac_watanabe(); break;
    case capac_soulsby: sedcapac_soulsby(); break;
    case capac_wu: wucapac(); break;
    default: break;
  }
}

namespace {

// A class solve that failed or left a value that is not a number ends the run with the dump of the first
// cell whose value (or, when the solver refused, whose residual) is not a number.
void check_solution(int ks) {
  const sed_def_t& s = sed_def;
  const int nc = geo_def.ncells;
  int bad = 0;
  for (int i = 1; i <= nc && bad == 0; ++i)
    if (!std::isfinite(s.Ctk(i, ks))) bad = i;
  if (solv_def.solstat != solstat_failed && bad == 0) return;
  for (int i = 1; i <= nc && bad == 0; ++i)
    if (!std::isfinite(s.rsc(i))) bad = i;
  write_debug();
  if (bad > 0) diag_lib::diag_print_var(bad, eq_sed);
  diag_lib::diag_print_error("Sediment transport solution failed", "  Size class: " + std::to_string(ks));
}

}  // namespace

void sed_imp() {
  const diag_lib::where doing = diag_lib::where::doing("the sediment transport");
  sed_def_t& s = sed_def;
  flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  solv_def_t& sd = solv_def;
  const zefrin_def_t& z = zefrin_def;
  const int nc = g.ncells, nd = g.ncellsD, n = s.nsed;
  // The step length of the next time step follows the flow's status, not the sediment solves'.
  const int flow_solstat = sd.solstat;

  sed_capacity();
  mixing(true);
  if (s.ibedslope == bedslope_bailard) bedslopecor_bailard();
  sedbnd_eval();
  s.calcmorph = s.tStartMorph <= z.timehrs && s.scalemorph >= 1.0e-6f;
  const bool bedcomp = s.calcbedcomp && s.tStartBedComp <= z.timehrs;
  adaptcoef();
  if (s.ibt == btk_exponential) btklogexp();
  if (s.ibt == btk_rouse) btklogrouse();
  // Before morphology starts the bed keeps its layers: the mixing layer keeps its thickness and, in the
  // sorting, its composition, and the layers below are not touched.
  if (n > 1 && s.calcmorph) mixing_layer();
  sed_drying_settle();

  diag_lib::diag_console_line(progress_header());
  array1<float> phi{"sed_imp.phi"}, gx{"sed_imp.gx"}, gy{"sed_imp.gy"};
  phi.allocate(nd);
  gx.allocate(nd);
  gy.allocate(nd);
  const comp_lib::coef_function fcoef = comp_lib::advection_coef(f.iadvsch, comp_lib::advected::scalar);
  s.rnormsed0 = 0.0f;
  int last = 0;
  for (s.itsed = 1; s.itsed <= s.maxitsed; ++s.itsed) {
    last = s.itsed;
    s.rnormsed = 0.0f;
    s.rnormcomp = 0.0f;
    s.rsct = 0.0f;
    for (int ks = 1; ks <= n; ++ks) {
      coeffsourcesink_c(fcoef, ks);
      take_column(s.Ctk, ks, phi);
      take_column(s.dCtkx, ks, gx);
      take_column(s.dCtky, ks, gy);
      deferred_correction(phi, gx, gy, f.su);
      bound_c(ks);
      struct_ctk(ks, s.Ctk, s.rsk, f.su, f.sp, f.acoef);
      if (diag_def.debug_mode) check_variables(eq_sed);
      take_column(s.Ctk, ks, phi);
      solve(f.acoef, f.su, f.sp, s.rsc, phi, eq_sed);
      put_column(phi, ks, s.Ctk);
      check_solution(ks);
      s.rnormsed = std::max(sd.rnorm(4), s.rnormsed);
      ZEFRIN_OMP(omp parallel for schedule(static))
      for (int i = 1; i <= nc; ++i) {
        s.rsct(i) = std::min(s.rsct(i), s.rsc(i));
        s.Ctk(i, ks) = std::min(std::max(s.Ctk(i, ks), 0.0f), s.Ctmax);
        phi(i) = s.Ctk(i, ks);
      }
      der_lib::der_grad_eval(der_def.gopwet, der_def.islopelim, phi, gx, gy);
      put_column(gx, ks, s.dCtkx);
      put_column(gy, ks, s.dCtky);
    }
    if (s.bedslope) bedslope();
    if (s.wavesedtrans) sed_wave();
    if (s.singlesize) {
      bedchange();
    } else {
      bedchangesort();
    }
    struct_dzb(s.dzb, s.dzbk, n);
    check_hardbottom();
    if (s.itsed == 1 || s.itsed % 10 == 0) diag_lib::diag_console_line(progress_line(s.itsed, s.rnormsed));
    if (s.itsed >= s.maxitsed / 2 || s.rnormsed < 1.0e-13f) {
      if (!s.singlesize) {
        if (s.rnormsed <= s.tolconc && s.rnormcomp <= s.tolcomp) break;
        s.rnormsed0 = s.rnormsed;
        continue;
      }
      if (s.rnormsed <= s.tolconc) break;
      const float d = std::fabs(s.rnormsed - s.rnormsed0);
      if (d <= 1.0e-8f || d / std::max(s.rnormsed0, s.tolconc) <= 0.01f) break;
      s.rnormsed0 = s.rnormsed;
    }
  }
  sd.rnorm(4) = s.rnormsed;
  // What the exchange of the last iteration still took past a hard bottom goes back to the bed from the
  // cell's water (the rows store the pores' water under a rubble mound, and none in a dry cell).
  const auto water = [&](int i) {
    return static_cast<double>(f.iwet(i)) * static_cast<double>(g.areap(i)) * static_cast<double>(s.watershare(i)) *
           static_cast<double>(f.h(i));
  };
  if (s.calcmorph) sed_hard_guard(water);
  if (!s.singlesize && bedcomp && s.calcmorph) bedgrad();

  const std::string line = progress_line(last, s.rnormsed);
  diag_lib::diag_log_lines({progress_header(), line});
  if (last % 10 != 0 && last < s.maxitsed - 1) diag_lib::diag_console_line(line);
  if (!s.singlesize) {
    sedpercentile(50, s.d50);
    sedpercentile(90, s.d90);
  }

  if (s.calcmorph) {
    // A largest bed change of 0 (BED_CHANGE_MAX 0, or below it and raised to it at its card) holds the erosion
    // at nothing a step: every deposit would be reported, so only the half-depth test reports then.
    for (int i = 1; i <= nc; ++i) {
      if (f.iwet(i) == 1 &&
          (std::fabs(s.dzb(i)) > 0.5f * f.h(i) || (s.dzbmax > 0.0f && std::fabs(s.dzb(i)) > s.dzbmax))) {
        diag_lib::diag_print_warning("Large bed change");
        print_sedvar(i, 1);
      }
    }
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) sed_bed_set(i, s.zbd1(i) + static_cast<double>(s.dzb(i)));
    if (s.aval) avalanche();
    der_lib::der_grad_eval(der_def.gopall, 0, g.zb, g.dzbx, g.dzby);
    interp_lib::interp_scal_cell2face(g.zb, 0, g.zbk, g.dzbx, g.dzby);
    sed_concdepthchange();
  } else {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) s.dzb(i) = 0.0f;
    if (n >= 2) {
      ZEFRIN_OMP(omp parallel for schedule(static))
      for (int i = 1; i <= nc; ++i)
        for (int ks = 1; ks <= n; ++ks) s.dzbk(i, ks) = 0.0f;
    }
  }
  sed_total();
  sed_step_stat();
  if (s.sedbalance && s.calcmorph) sed_balance();
  bndzb();
  sd.solstat = flow_solstat;
}

void sed_start_fields() {
  const sed_def_t& s = sed_def;
  sed_capacity();
  mixing(false);
  if (s.ibedslope == bedslope_bailard) bedslopecor_bailard();
  if (s.ibt == btk_exponential) btklogexp();
  if (s.ibt == btk_rouse) btklogrouse();
}

void sed_update_levels() {
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD, n = s.nsed;
  const bool three_level = flow_def.wtsch > 1.0e-4f && s.Ctk2.allocated();
  const bool btk_moves = s.ibt > btk_constant;
  const bool layers = !s.singlesize;
  kept_field<1> level = sed_bed_level();
  sed_bed().shift(level);
  if (layers) sed_layers_verify();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    for (int ks = 1; ks <= n; ++ks) {
      if (three_level) s.Ctk2(i, ks) = s.Ctk1(i, ks);
      s.Ctk1(i, ks) = s.Ctk(i, ks);
      if (btk_moves) {
        if (three_level) s.btk2(i, ks) = s.btk1(i, ks);
        s.btk1(i, ks) = s.btk(i, ks);
      }
    }
    if (layers) sed_layers_shift(i);
  }
}

void sed_restore_levels() {
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  const int nd = g.ncellsD, n = s.nsed;
  const bool btk_moves = s.ibt > btk_constant;
  const bool layers = !s.singlesize;
  sed_bed().restore(sed_bed_level());
  if (layers) sed_layers_verify();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    for (int ks = 1; ks <= n; ++ks) {
      s.Ctk(i, ks) = s.Ctk1(i, ks);
      if (btk_moves) s.btk(i, ks) = s.btk1(i, ks);
    }
    if (layers) sed_layers_restore(i);
  }
}

}  // namespace zefrin
