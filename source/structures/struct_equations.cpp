// Structures in the momentum and pressure-correction equations of an outer iteration, in the face
// velocities at the end of a step and in the face viscosity. Each routine treats tide gates, then weirs,
// then culverts, then rubble mounds, structures and cells in list order, and adds to what the step has
// assembled; a neighbour bordering several structure faces receives each contribution in turn.
#include <algorithm>
#include <cmath>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "solvers/solv_def.h"
#include "structures/struct_def.h"
#include "structures/struct_read.h"
#include "structures/structures.h"

namespace zefrin {

namespace {

constexpr float pi = 3.1415927f;

bool east_west(int d) { return d == 2 || d == 4; }
// +1 for north and east faces, -1 for south and west ones.
float facesign(int d) { return d == 1 || d == 2 ? 1.0f : -1.0f; }

// Method 1: the structure cell leaves its neighbours' stencils, and the unit discharge leaving it
// through a bay or sea face enters the neighbour there as a jet. Faces on neither side carry no jet.
void jet_cell(const uv_system& sys, int c, float q_cell, int bayside, int seaside) {
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int n = g.cell2cell(k, c), kk = g.face2face(k, c), d = g.facedir(k, c);
    const float s = g.ds(k, c);
    float q = 0.0f;
    if (d == bayside)
      q = std::max(-q_cell, 0.0f);
    else if (d == seaside)
      q = std::max(q_cell, 0.0f);
    const float jet = facesign(d) * q * s * q / f.h(n);
    if (east_west(d)) {
      sys.su(n) += jet;
      sys.spu(n) -= std::fabs(q_cell) * s;
      sys.spv(n) -= sys.acoef(kk, n);
    } else {
      sys.sv(n) += jet;
      sys.spv(n) -= std::fabs(q_cell) * s;
      sys.spu(n) -= sys.acoef(kk, n);
    }
    sys.acoef(kk, n) = 0.0f;
  }
}

// Method 2: a loss r^2 g |u| A / h^(1/3) on the structure cell and on its neighbours across bay and sea faces.
float loss_k(float r, int x) {
  const flow_def_t& f = flow_def;
  return r * r * f.grav * f.uv(x) * geo_def.areap(x) * static_cast<float>(f.iwet(x)) / std::pow(f.h(x), 0.33333f);
}

void loss_cell(const uv_system& sys, int c, float cf_bs, float cf_sb, float dist, int bayside, int seaside) {
  const geo_def_t& g = geo_def;
  const side_levels z = struct_side_levels(c, bayside, seaside);
  const float r = (z.bay < z.sea ? cf_sb : cf_bs) * dist;
  const float fc = loss_k(r, c);
  sys.spu(c) -= fc;
  sys.spv(c) -= fc;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int d = g.facedir(k, c);
    if (d != bayside && d != seaside) continue;
    const int n = g.cell2cell(k, c);
    const float fn = loss_k(r, n);
    sys.spu(n) -= fn;
    sys.spv(n) -= fn;
  }
}

template <class Open>
void sided_uv(const uv_system& sys, const struct_read::sided_kind& k, Open open) {
  for (int i = 1; i <= k.count; ++i)
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      if (!open(m)) continue;
      if (k.meth(i) == 1)
        jet_cell(sys, k.cell(m), k.q(m), k.bayside(i), k.seaside(i));
      else if (k.meth(i) == 2)
        loss_cell(sys, k.cell(m), k.coef(i, 1), k.coef(i, 2), k.dist(m), k.bayside(i), k.seaside(i));
    }
}

// Method 1: the cell discharge leaves the bay-side neighbours and enters the sea-side ones (or the reverse),
// each neighbour's level derivative on its diagonal (upstream: dqup, downstream: dqdn; at Q = 0 both dqup).
template <class Open>
void sided_pp(const pp_system& sys, const struct_read::sided_kind& k, Open open) {
  const geo_def_t& g = geo_def;
  const float gravinv = flow_def.gravinv;
  for (int i = 1; i <= k.count; ++i) {
    if (k.meth(i) != 1) continue;
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      if (!open(m)) continue;
      const int c = k.cell(m);
      const float q = k.q(m);
      for (int j = 1; j <= g.ncface(c); ++j) {
        const int d = g.facedir(j, c), n = g.cell2cell(j, c);
        const float s = g.ds(j, c);
        if (d == k.bayside(i)) {
          const float dq = q >= 0.0f ? k.dqup(m) : k.dqdn(m);
          sys.su(n) -= q * s;
          sys.sp(n) -= std::fabs(dq) * s * gravinv;
        } else if (d == k.seaside(i)) {
          const float dq = q <= 0.0f ? k.dqup(m) : k.dqdn(m);
          sys.su(n) += q * s;
          sys.sp(n) -= std::fabs(dq) * s * gravinv;
        }
      }
    }
  }
}

// One level change (pressure units) of the settlement after the outer iterations.
void settle(int cell, float dp) {
  struct_def.settle_cell.push_back(cell);
  struct_def.settle_dp.push_back(dp);
}

// Method 1: the correction solved, each neighbour has exchanged Q + (its own side's derivative) x (its own
// correction) per unit width; every neighbour is given instead the discharge linearised in the mean
// corrections of both sides, so the bay side gives what the sea side receives.
template <class Open, class Moved>
void sided_balance(const struct_read::sided_kind& k, Open open, Moved moved, float dtime) {
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= k.count; ++i) {
    if (k.meth(i) != 1) continue;
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      if (!open(m)) continue;
      const int c = k.cell(m);
      const float q = k.q(m);
      // The derivatives sided_pp put on the diagonals: d/d(bay level) >= 0, d/d(sea level) <= 0.
      const float dbay = std::fabs(q >= 0.0f ? k.dqup(m) : k.dqdn(m));
      const float dsea = std::fabs(q <= 0.0f ? k.dqup(m) : k.dqdn(m));
      if (dbay == 0.0f && dsea == 0.0f) continue;
      float ppbay = 0.0f, ppsea = 0.0f;
      int nbay = 0, nsea = 0;
      for (int j = 1; j <= g.ncface(c); ++j) {
        const int d = g.facedir(j, c), n = g.cell2cell(j, c);
        if (d == k.bayside(i)) {
          ppbay += moved(n);
          ++nbay;
        } else if (d == k.seaside(i)) {
          ppsea += moved(n);
          ++nsea;
        }
      }
      if (nbay == 0 || nsea == 0) continue;
      ppbay /= static_cast<float>(nbay);
      ppsea /= static_cast<float>(nsea);
      // Discharge change per unit width (in units of grav x m^2/s) of the linearisation in both sides.
      const float both = dbay * ppbay - dsea * ppsea;
      for (int j = 1; j <= g.ncface(c); ++j) {
        const int d = g.facedir(j, c), n = g.cell2cell(j, c);
        float missed = 0.0f;  // discharge not yet taken from (bay) or given to (sea) this neighbour
        if (d == k.bayside(i))
          missed = -(both - dbay * moved(n));
        else if (d == k.seaside(i))
          missed = both + dsea * moved(n);
        else
          continue;
        settle(n, missed * g.ds(j, c) * dtime / g.areap(n));
      }
    }
  }
}

bool in_structure(int c, int r) {
  const struct_def_t& s = struct_def;
  for (int m = s.rmptr(r - 1) + 1; m <= s.rmptr(r); ++m)
    if (s.rmcell(m) == c) return true;
  return false;
}

}  // namespace

void struct_uv(const uv_system& sys) {
  const struct_def_t& s = struct_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  sided_uv(sys, struct_read::tide_gates(), [&s](int m) { return s.tgopen(m) == 1; });
  sided_uv(sys, struct_read::weirs(), [](int) { return true; });

  // Culverts: the barrel's momentum leaves at the outlet in the direction of its outflow angle.
  for (int j = 1; j <= s.nculvert; ++j) {
    const float q = s.cvq(j), vel = s.cvvel(j);
    const int c = q >= 0.0f ? s.cvcell(j, 2) : s.cvcell(j, 1);
    const float a = q >= 0.0f ? s.cvanglesea(j) : s.cvanglebay(j);
    if (std::fabs(a - pi) > pi) continue;
    const float m = std::fabs(q * vel);
    sys.su(c) += m * std::cos(a);
    sys.sv(c) += m * std::sin(a);
    sys.spu(c) -= std::fabs(q);
    sys.spv(c) -= std::fabs(q);
  }

  // Rubble mounds: only the time term and the pressure gradient drive the water in the rock, against the
  // Forchheimer drag; half the drag reaches the cells beside the mound.
  const float dtime = zefrin_def.dtime;
  for (int r = 1; r <= s.nrubble; ++r) {
    const float a = s.rmforcha(r), b = s.rmforchb(r);
    for (int m = s.rmptr(r - 1) + 1; m <= s.rmptr(r); ++m) {
      const int c = s.rmcell(m);
      const float area = g.areap(c);
      if (f.ntsch == 1) {
        const float t = area * f.h1(c) / dtime;
        sys.sp0uv(c) = -t;
        sys.su0u(c) = t * f.u1(c);
        sys.su0v(c) = t * f.v1(c);
      } else {
        const float t = area / dtime;
        const float a2 = f.ctsch2 * t * f.h2(c), a1 = f.ctsch1 * t * f.h1(c);
        sys.sp0uv(c) = a2 - a1;
        sys.su0u(c) = a1 * f.u1(c) - a2 * f.u2(c);
        sys.su0v(c) = a1 * f.v1(c) - a2 * f.v2(c);
      }
      sys.su(c) = sys.su0u(c) - f.dpx(c) * f.h(c) * area;
      sys.sv(c) = sys.su0v(c) - f.dpy(c) * f.h(c) * area;
      const float drag = (b * f.uv(c) + a) * f.grav * f.h(c) * area * static_cast<float>(f.iwet(c));
      sys.spu(c) -= drag;
      sys.spv(c) -= drag;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int n = g.cell2cell(k, c);
        if (n < 1 || n > g.ncells || in_structure(n, r)) continue;
        const float dn = (b * f.uv(n) + a) * 0.5f * f.grav * f.h(n) * g.areap(n) * static_cast<float>(f.iwet(n));
        sys.spu(n) -= dn;
        sys.spv(n) -= dn;
      }
    }
  }
}

void struct_pp(const pp_system& sys) {
  const struct_def_t& s = struct_def;
  const flow_def_t& f = flow_def;
  sided_pp(sys, struct_read::tide_gates(), [&s](int m) { return s.tgopen(m) == 1; });
  sided_pp(sys, struct_read::weirs(), [](int) { return true; });

  // Culverts move their discharge from the bay end to the sea end, linearised in both ends' corrections:
  // each end's own implicitly, the other end's from the correction at hand (kept for struct_pp_balance).
  const float gravinv = f.gravinv;
  struct_def.cvpplag.resize(2 * static_cast<std::size_t>(std::max(s.nculvert, 0)));
  for (int j = 1; j <= s.nculvert; ++j) {
    const int c1 = s.cvcell(j, 1), c2 = s.cvcell(j, 2);
    const float q = s.cvq(j), db = s.cvdqbay(j) * gravinv, dsea = s.cvdqsea(j) * gravinv;
    struct_def.cvpplag[2 * (j - 1)] = sys.pp(c2);
    struct_def.cvpplag[2 * (j - 1) + 1] = sys.pp(c1);
    sys.su(c1) -= q + dsea * sys.pp(c2);
    sys.su(c2) += q + db * sys.pp(c1);
    sys.sp(c1) -= db;
    sys.sp(c2) += dsea;
  }

  // Rubble mounds: the rock takes its share 1 - porosity out of the cell's water storage.
  const float dtime = zefrin_def.dtime;
  for (int r = 1; r <= s.nrubble; ++r) {
    const float solid = 1.0f - s.rmporo(r);
    for (int m = s.rmptr(r - 1) + 1; m <= s.rmptr(r); ++m) {
      const int c = s.rmcell(m);
      const float t = static_cast<float>(f.iwet(c)) * geo_def.areap(c) / (f.grav * dtime) * solid;
      if (f.ntsch == 1)
        sys.su(c) += (f.p(c) - f.p1(c)) * t;
      else
        sys.su(c) += (f.ctsch * f.p(c) - f.ctsch1 * f.p1(c) + f.ctsch2 * f.p2(c)) * t;
      sys.sp(c) += t;
    }
  }
}

void struct_pp_balance(const array1<float>& pp, const array1<float>& p) {
  struct_def_t& s = struct_def;
  const float dtime = zefrin_def.dtime, relax = solv_def.relax(8);
  s.settle_cell.clear();
  s.settle_dp.clear();
  // The change the correction makes to a level, as the update rounds it: a correction lost in the rounding
  // has moved no water.
  auto moved = [&](int n) {
    float z = p(n);
    z += relax * pp(n);
    return z - p(n);
  };
  sided_balance(struct_read::tide_gates(), [&s](int m) { return s.tgopen(m) == 1; }, moved, dtime);
  sided_balance(struct_read::weirs(), [](int) { return true; }, moved, dtime);
  // Culverts: each end took its own correction's term and the other end's estimate; both get the
  // discharge of the two corrections.
  if (s.cvpplag.size() < 2 * static_cast<std::size_t>(std::max(s.nculvert, 0))) return;
  for (int j = 1; j <= s.nculvert; ++j) {
    const int c1 = s.cvcell(j, 1), c2 = s.cvcell(j, 2);
    const float lag2 = s.cvpplag[2 * (j - 1)], lag1 = s.cvpplag[2 * (j - 1) + 1];
    settle(c1, -s.cvdqsea(j) * (moved(c2) - lag2) * dtime / geo_def.areap(c1));
    settle(c2, s.cvdqbay(j) * (moved(c1) - lag1) * dtime / geo_def.areap(c2));
  }
}

void struct_settle(array1<float>& p, array1<float>& h) {
  struct_def_t& s = struct_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  for (std::size_t j = 0; j < s.settle_cell.size(); ++j) {
    const int c = s.settle_cell[j];
    p(c) += s.settle_dp[j];
    h(c) = std::max(f.hmin, p(c) * f.gravinv - g.zb(c));
  }
  s.settle_cell.clear();
  s.settle_dp.clear();
}

void struct_sal(const array1<float>& sal, array1<float>& susal, array1<float>& sp, array2<float>& acoef) {
  const struct_def_t& s = struct_def;
  const geo_def_t& g = geo_def;
  auto sided = [&](const struct_read::sided_kind& k, auto open) {
    for (int i = 1; i <= k.count; ++i) {
      if (k.meth(i) != 1) continue;
      for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
        if (!open(m)) continue;
        const int c = k.cell(m);
        const float q = k.q(m);
        float sb = 0.0f, ss = 0.0f;
        int nb = 0, ns = 0;
        for (int j = 1; j <= g.ncface(c); ++j) {
          const int d = g.facedir(j, c), n = g.cell2cell(j, c);
          if (d == k.bayside(i)) {
            sb += sal(n);
            ++nb;
          } else if (d == k.seaside(i)) {
            ss += sal(n);
            ++ns;
          }
        }
        // struct_init makes sure that both sides have a face.
        sb /= static_cast<float>(std::max(nb, 1));
        ss /= static_cast<float>(std::max(ns, 1));
        for (int j = 1; j <= g.ncface(c); ++j) {
          const int d = g.facedir(j, c), n = g.cell2cell(j, c);
          if (d != k.bayside(i) && d != k.seaside(i)) continue;
          const float w = g.ds(j, c);
          // Water flows into n when it lies downstream: the bay side for q < 0, the sea side for q > 0.
          const float in = d == k.bayside(i) ? std::max(-q, 0.0f) : std::max(q, 0.0f);
          if (in > 0.0f) {
            susal(n) += in * w * (d == k.bayside(i) ? ss : sb);
            sp(n) -= in * w;
          }
          acoef(g.face2face(j, c), n) = 0.0f;
        }
      }
    }
  };
  sided(struct_read::tide_gates(), [&s](int m) { return s.tgopen(m) == 1; });
  sided(struct_read::weirs(), [](int) { return true; });
  for (int j = 1; j <= s.nculvert; ++j) {
    const int c1 = s.cvcell(j, 1), c2 = s.cvcell(j, 2);
    const float q = s.cvq(j);
    if (q > 0.0f) {
      susal(c2) += q * sal(c1);
      sp(c2) -= q;
    } else if (q < 0.0f) {
      susal(c1) -= q * sal(c2);
      sp(c1) += q;
    }
  }
}

void struct_velbnd(array1<float>& u, array1<float>& v) {
  struct_def_t& s = struct_def;
  const geo_def_t& g = geo_def;
  s.velbnd_cell.clear();
  s.velbnd_u.clear();
  s.velbnd_v.clear();
  auto each = [&](const struct_read::sided_kind& k, auto open) {
    for (int i = 1; i <= k.count; ++i) {
      if (k.meth(i) != 1) continue;
      for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
        if (!open(m)) continue;
        const int c = k.cell(m);
        for (int j = 1; j <= g.ncface(c); ++j) {
          const int d = g.facedir(j, c), n = g.cell2cell(j, c);
          if (d != k.bayside(i) && d != k.seaside(i)) continue;
          s.velbnd_cell.push_back(n);
          s.velbnd_u.push_back(u(n));
          s.velbnd_v.push_back(v(n));
          if (east_west(d))
            u(n) *= 2.0f;
          else
            v(n) *= 2.0f;
        }
      }
    }
  };
  each(struct_read::tide_gates(), [&s](int m) { return s.tgopen(m) == 1; });
  each(struct_read::weirs(), [](int) { return true; });
}

void struct_velbnd_previous(array1<float>& u1, array1<float>& v1) {
  struct_def_t& s = struct_def;
  // Last doubling first, so a cell doubled through two faces ends with its value from before both.
  for (std::size_t j = s.velbnd_cell.size(); j-- > 0;) {
    u1(s.velbnd_cell[j]) = s.velbnd_u[j];
    v1(s.velbnd_cell[j]) = s.velbnd_v[j];
  }
  s.velbnd_cell.clear();
  s.velbnd_u.clear();
  s.velbnd_v.clear();
}

void struct_vis(array2<float>& visk) {
  const struct_def_t& s = struct_def;
  const geo_def_t& g = geo_def;
  if (s.nrubble < 1) return;
  for (int m = 1; m <= s.rmptr(s.nrubble); ++m) {
    const int c = s.rmcell(m);
    for (int k = 1; k <= g.ncface(c); ++k) {
      visk(k, c) = 0.0f;
      const int n = g.cell2cell(k, c);
      if (n >= 1) visk(g.face2face(k, c), n) = 0.0f;
    }
  }
}

}  // namespace zefrin
