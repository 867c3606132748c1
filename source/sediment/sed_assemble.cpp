// The total-load equation of one size class in the shared linear system (kg/s per cell):
//
//   d(h Ctk/btk)/dt + div(h U Ctk) = div(h eps grad Ctk) + alphat wsfall (Ctkstar - Ctk),
//
// with the capacity limited by what the bed can give, dry cells taking the mean of their neighbours, and the
// open-boundary faces turned into fixed values.
#include <algorithm>
#include <climits>
#include <cmath>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_give.h"
#include "sediment/sed_step.h"
#include "solvers/solv_def.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void coeffsourcesink_c(comp_lib::coef_function fcoef, int ks) {
  sed_def_t& s = sed_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const fric_def_t& fr = fric_def;
  const interp_def_t& ip = interp_def;
  const zefrin_def_t& z = zefrin_def;
  const int nc = g.ncells;
  const float dtime = z.dtime;
  const bool two_level = f.ntsch == tsch_two_level;
  const float morph = std::max(s.scalemorph, 1.0f);
  const double bedmass = static_cast<double>(s.rhosed) * static_cast<double>(s.solid);
  int failed = INT_MAX;  // lowest cell with an impossible coefficient

  // Phase 1 then phase 2; each cell writes only its own row (its coefficients, sources and capacities).
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static))
    for (int p = 1; p <= nc; ++p) {
      // Under a rubble mound the water, and the load it holds, fills only the rock's pores. A cell dry at the
      // previous level held no load (it settled when the cell fell dry): its water comes in clean.
      const float a = static_cast<float>(f.iwet(p)) * g.areap(p) * s.watershare(p) / dtime;
      const float a1 = static_cast<float>(f.iwet1(p)) * a;
      if (two_level) {
        f.su(p) = a1 * f.h1(p) * s.Ctk1(p, ks) / s.btk1(p, ks);
        f.sp(p) = -a * ((1.0f / s.btk(p, ks) - 1.0f) * f.h(p) + f.h1(p));
      } else {
        f.su(p) = a1 * (f.ctsch1 * f.h1(p) * s.Ctk1(p, ks) / s.btk1(p, ks) -
                        f.ctsch2 * f.h2(p) * s.Ctk2(p, ks) / s.btk2(p, ks));
        f.sp(p) = -a * (f.ctsch * f.h(p) * (1.0f / s.btk(p, ks) - 1.0f) + f.ctsch1 * f.h1(p) - f.ctsch2 * f.h2(p));
      }
    }
    ZEFRIN_OMP(omp for schedule(static) reduction(min : failed))
    for (int p = 1; p <= nc; ++p) {
      // The erosion of the class over the step stays within its share of the erodible bed (at most dzbmax
      // thick above the hard bottom; under a rubble mound the sand of its pores) plus the extra exchange Sb.
      const float w = s.alphat(p) * s.wsfall(ks) + 1.0e-20f;
      const float pb = s.pbk(p, ks, 1);
      const double dz = std::min(sed_above_hard(p), static_cast<double>(s.dzbmax));
      const double lim = static_cast<double>(s.Ctk(p, ks)) +
                         bedmass * static_cast<double>(s.bedshare(p)) * static_cast<double>(pb) * dz /
                             (static_cast<double>(morph) * static_cast<double>(w) * static_cast<double>(dtime)) +
                         static_cast<double>(s.Sb(p, ks)) / static_cast<double>(w);
      const float L = static_cast<float>(std::max(lim, 0.0)) / std::max(pb, 1.0e-6f);
      s.CtstarP(p, ks) = std::min(s.CtstarP(p, ks), L);
      s.Ctkstar(p, ks) = s.CtstarP(p, ks) * pb;

      // A bed a gate or weir holds exchanges nothing with the water that passes over it.
      const float e = s.bedshare(p) > 0.0f ? g.areap(p) * s.alphat(p) * s.wsfall(ks) : 0.0f;
      f.su(p) += e * s.Ctkstar(p, ks);
      f.sp(p) -= e;

      const int nf = g.ncface(p);
      for (int k = 1; k <= nf; ++k) {
        const int nb = g.cell2cell(k, p);
        const float wf = ip.wface(k, p);
        const float r = wf * s.rsk(nb, ks) + (1.0f - wf) * s.rsk(p, ks);
        const float D = (r * f.visk(k, p) + (1.0f - r) * s.bedloaddisp * fr.ustar(p) * s.diam(ks)) * f.hk(k, p) *
                        g.dsxy(k, p);
        const float c = fcoef(D, f.flux(k, p));
        f.acoef(k, p) = c;
        if (std::isnan(c) || std::fabs(c) > 1.0e20f) failed = std::min(failed, p);
      }
      if (f.iwet(p) == 1) {
        for (int k = 1; k <= nf; ++k)
          if (f.iwet(g.cell2cell(k, p)) == 0) f.acoef(k, p) = 0.0f;
      } else {
        int nwet = 0;
        for (int k = 1; k <= nf; ++k) {
          const int nb = g.cell2cell(k, p);
          if (nb <= nc && f.iwet(nb) == 1) ++nwet;
        }
        for (int k = 1; k <= nf; ++k) {
          const int nb = g.cell2cell(k, p);
          if (nb > nc) {
            f.acoef(k, p) = 0.0f;
          } else {
            f.acoef(k, p) = nwet >= 1 ? static_cast<float>(f.iwet(nb)) : g.dsxy(k, p);
          }
        }
        f.su(p) = 0.0f;
        f.sp(p) = 0.0f;
      }
    }
  }
  if (failed != INT_MAX) {
    diag_lib::diag_print_var(failed, eq_sed);
    diag_lib::diag_print_error("Problem calculating transport capacity");
  }
  // A dry neighbour of a wet cell takes its value, in cell order: a dry cell next to several wet cells may
  // be the target of several of them, and its own row decides its solved value anyway.
  for (int p = 1; p <= nc; ++p) {
    if (f.iwet(p) != 1) continue;
    for (int k = 1; k <= g.ncface(p); ++k) {
      const int nb = g.cell2cell(k, p);
      if (f.iwet(nb) == 0) s.Ctk(nb, ks) = s.Ctk(p, ks);
    }
  }
}

void bound_c(int ks) {
  sed_def_t& s = sed_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  const bool rate = s.ghostrate.allocated();
  // The budget counts what each face exchanged: the coefficient of an inflow face, whose row takes in
  // diffusion beside the advected load; 0 where the face takes in by advection alone or flows out.
  const bool keep = s.bndcoef.allocated();
  for (int st = 1; st <= b.nbndstr; ++st) {
    const bndstr_type& r = b.bndstr(st);
    for (int j = 1; j <= r.ncells; ++j) {
      const int p = r.cells(j), k = r.faces(j);
      if (f.iwet(p) == 0) continue;
      const int gh = g.cell2cell(k, p);
      if (keep) s.bndcoef(gh, ks) = 0.0f;
      if (f.flux(k, p) < 0.0f && rate && s.ghostrate(gh) == 1) {
        // A face of a sediment string takes in its share of the series: the concentration its discharge
        // carries, whatever the cell's bed holds, by advection alone (a diffusive part would add to the
        // rate the series gives, and a change of the surface fractions in the outer iterations would scale it).
        s.Ctk(gh, ks) = s.Ctkstar(gh, ks);
        const float in = comp_lib::inflow(f.flux(k, p));
        f.su(p) += in * s.Ctk(gh, ks);
        f.sp(p) -= in;
      } else if (f.flux(k, p) < 0.0f) {
        s.Ctk(gh, ks) = s.pbk(p, ks, 1) * s.CtstarP(gh, ks);
        f.su(p) += f.acoef(k, p) * s.Ctk(gh, ks);
        f.sp(p) -= f.acoef(k, p);
        if (keep) s.bndcoef(gh, ks) = f.acoef(k, p);
      } else {
        s.Ctk(gh, ks) = s.Ctk(p, ks);
        sed_pbk_set(gh, ks, 1, s.pbk(p, ks, 1));
      }
      f.acoef(k, p) = 0.0f;
    }
  }
}

}  // namespace zefrin
