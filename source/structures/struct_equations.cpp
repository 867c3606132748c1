// Structures in the momentum and pressure-correction equations of an outer iteration, in the face
// velocities at the end of a step and in the face viscosity. Each routine treats tide gates, then weirs,
// then culverts, then rubble mounds, structures and cells in list order, and adds to what the step has
// assembled; a neighbour bordering several structure faces receives each contribution in turn.
#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "solvers/solv_def.h"
#include "structures/struct_def.h"
#include "structures/struct_read.h"
#include "structures/structures.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {


bool east_west(int d) { return d == 2 || d == 4; }
// +1 for north and east faces, -1 for south and west ones.
float facesign(int d) { return d == 1 || d == 2 ? 1.0f : -1.0f; }

// Method 1: the structure cell leaves its neighbours' stencils, and the unit discharge leaving it
// through a bay or sea face enters the neighbour there as a jet, whose outflow from that neighbour goes on
// its diagonal. Faces on neither side carry no jet. The neighbour that gives the water gets no diagonal
// term: its inflow faces already hold, as its continuity has it, the momentum that leaves with that water
// (a second term there would slow it to about half of the discharge over its depth).
void jet_cell(const uv_system& sys, int c, float q_cell, int bayside, int seaside) {
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int n = g.cell2cell(k, c), kk = g.face2face(k, c), d = g.facedir(k, c);
    const float s = struct_face_width(c, k, bayside, seaside);
    float q = 0.0f;
    if (d == bayside)
      q = std::max(-q_cell, 0.0f);
    else if (d == seaside)
      q = std::max(q_cell, 0.0f);
    const float jet = facesign(d) * q * s * q / f.h(n);
    if (east_west(d)) {
      sys.su(n) += jet;
      sys.spu(n) -= q * s;
      sys.spv(n) -= sys.acoef(kk, n);
    } else {
      sys.sv(n) += jet;
      sys.spv(n) -= q * s;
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
  // Into the shared implicit source as well, which the pressure correction's coupling reads.
  const float fc = loss_k(r, c);
  sys.spu(c) -= fc;
  sys.spv(c) -= fc;
  sys.sp(c) -= fc;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int d = g.facedir(k, c);
    if (d != bayside && d != seaside) continue;
    const int n = g.cell2cell(k, c);
    const float fn = loss_k(r, n);
    sys.spu(n) -= fn;
    sys.spv(n) -= fn;
    sys.sp(n) -= fn;
  }
}

template <class Open>
void sided_uv(const uv_system& sys, const struct_read::sided_kind& k, Open open) {
  for (int i = 1; i <= k.count; ++i)
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      if (!open(m)) continue;
      if (k.meth(i) == struct_meth_out)
        jet_cell(sys, k.cell(m), k.q(m), k.bayside(i), k.seaside(i));
      else if (k.meth(i) == struct_meth_in)
        loss_cell(sys, k.cell(m), k.coef(i, 1), k.coef(i, 2), k.dist(m), k.bayside(i), k.seaside(i));
    }
}

// The pressure-correction terms of one open method-1 gate or weir cell c. Its discharge per unit width,
// linearised in the mean corrections of the two sides, q + dbay pp_bay - dsea pp_sea (dbay, dsea >= 0,
// per pressure unit), leaves each bay-side neighbour and enters each sea-side one. The two sides are not
// neighbours of each other, so the dry structure cell carries the coupling: its row makes its correction
// the weighted mean of its bay- and sea-side neighbours' (weights w of its faces), and each neighbour's
// link L to it, with the diagonal mended, gives that neighbour its own side's derivative on the diagonal
// and the other side's on the other side's correction. The links are those of the symmetric mean
// derivative where the solver needs a symmetric matrix.
struct sided_rows {
  float dbay = 0.0f, dsea = 0.0f;  // per pressure unit
  int nbay = 0, nsea = 0;
  float scale = 0.0f;   // the size of the cell's row: the derivatives over the mean width of a side
  bool linked = false;  // the cell's row carries the coupling
};

template <class Kind>
sided_rows sided_derivatives(const Kind& k, int i, int m) {
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  sided_rows r;
  const float q = k.q(m);
  // The derivatives with respect to the bay and sea levels: d/d(bay) >= 0, d/d(sea) <= 0.
  r.dbay = std::fabs(q >= 0.0f ? k.dqup(m) : k.dqdn(m)) * f.gravinv;
  r.dsea = std::fabs(q <= 0.0f ? k.dqup(m) : k.dqdn(m)) * f.gravinv;
  const int c = k.cell(m);
  bool inner = true;
  float width = 0.0f;
  for (int j = 1; j <= g.ncface(c); ++j) {
    const int d = g.facedir(j, c), n = g.cell2cell(j, c);
    if (d == k.bayside(i))
      ++r.nbay;
    else if (d == k.seaside(i))
      ++r.nsea;
    else
      continue;
    width += g.ds(j, c);
    if (n < 1 || n > g.ncells || f.iwet(n) == 0) inner = false;
  }
  r.scale = 0.5f * width * (r.dbay + r.dsea);
  r.linked = inner && r.nbay > 0 && r.nsea > 0 && r.dbay + r.dsea > 0.0f;
  return r;
}

// A bay or sea face of the cell, of width s: the neighbour's link l to the cell and the cell's coefficient
// row of that neighbour in its own row (the cell's weight of the neighbour is row over the row's sum).
struct sided_link {
  float l = 0.0f, row = 0.0f;
};
sided_link link_of(const sided_rows& r, bool bay, float s, bool symmetric) {
  sided_link o;
  if (symmetric) {
    const float mean = 0.5f * (r.dbay + r.dsea);
    o.l = 2.0f * s * mean;
    o.row = o.l;
  } else {
    o.l = 2.0f * s * (bay ? r.dsea : r.dbay);
    o.row = 0.5f * r.scale / static_cast<float>(bay ? r.nbay : r.nsea);
  }
  return o;
}

bool symmetric_pp_solver() { return flow_def.isolver == solver_iccg || flow_def.isolver == solver_iccgstab; }

template <class Open>
void sided_pp(const pp_system& sys, const struct_read::sided_kind& k, Open open) {
  const geo_def_t& g = geo_def;
  const bool sym = symmetric_pp_solver();
  for (int i = 1; i <= k.count; ++i) {
    if (k.meth(i) != struct_meth_out) continue;
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      if (!open(m)) continue;
      const int c = k.cell(m);
      const float q = k.q(m);
      const sided_rows r = sided_derivatives(k, i, m);
      // The cell's row: first the sum of its coefficients, for the weights.
      float rowsum = 0.0f;
      if (r.linked)
        for (int j = 1; j <= g.ncface(c); ++j) {
          const int d = g.facedir(j, c);
          if (d != k.bayside(i) && d != k.seaside(i)) continue;
          rowsum += link_of(r, d == k.bayside(i), struct_face_width(c, j, k.bayside(i), k.seaside(i)), sym).row;
        }
      for (int j = 1; j <= g.ncface(c); ++j) {
        const int d = g.facedir(j, c), n = g.cell2cell(j, c);
        if (d != k.bayside(i) && d != k.seaside(i)) continue;
        const bool bay = d == k.bayside(i);
        const float s = struct_face_width(c, j, k.bayside(i), k.seaside(i));
        const float own = bay ? r.dbay : r.dsea;
        sys.su(n) += bay ? -q * s : q * s;
        sys.sp(n) -= own * s;
        if (!r.linked) continue;
        const sided_link l = link_of(r, bay, s, sym);
        const float w = l.row / rowsum;
        // The link adds L to the neighbour's diagonal and L w through the cell's row back onto it: the
        // diagonal keeps its own derivative when sp gives back L (1 - w).
        sys.acoef(g.face2face(j, c), n) = l.l;
        sys.sp(n) += l.l * (1.0f - w);
      }
      if (r.linked) {
        // The cell's row: its correction the weighted mean of its two sides' (in place of the dry row's).
        for (int j = 1; j <= g.ncface(c); ++j) {
          const int d = g.facedir(j, c);
          sys.acoef(j, c) = d == k.bayside(i) || d == k.seaside(i)
                                ? link_of(r, d == k.bayside(i), struct_face_width(c, j, k.bayside(i), k.seaside(i)), sym).row
                                : 0.0f;
        }
        sys.sp(c) = 0.0f;
        sys.su(c) = 0.0f;
      }
    }
  }
}

// One level change (pressure units) of the settlement after the outer iterations.
void settle(int cell, float dp) {
  struct_def.settle_cell.push_back(cell);
  struct_def.settle_dp.push_back(dp);
}

// A dry cell's correction as its own row would have made it, the mean level of its wet neighbours after
// their corrections, once its row has carried a structure's coupling instead; its links go.
void dry_correction(int c, array1<float>& pp, array2<float>& acoef) {
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  float sum = 0.0f, w = 0.0f;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int n = g.cell2cell(k, c);
    acoef(k, c) = 0.0f;
    if (f.iwet(n) == 0) continue;
    sum += f.p(n) + pp(n);
    w += 1.0f;
  }
  pp(c) = w > 0.0f ? sum / w - f.p(c) : 0.0f;
}

// Method 1, after a solve: the discharge per unit width linearised in the level changes of both sides
// (as the update rounds them) into qmoved; each neighbour whose row took another exchange (a cell with
// several faces on a side, a row without the coupling) is given the difference by the settlement, so the
// bay side gives what the sea side receives. A structure that passes water one way only (one_way(i))
// moves none the other way: where the corrected levels would send water back, the settlement undoes it.
// The cell's own correction goes back to its dry row's: it stands for no water.
template <class Open, class OneWay, class Moved>
void sided_balance(const struct_read::sided_kind& k, Open open, OneWay one_way, Moved moved, array1<float>& pp,
                   array2<float>& acoef, std::vector<float>& qmoved, float dtime) {
  const geo_def_t& g = geo_def;
  const float grav = flow_def.grav;
  const bool sym = symmetric_pp_solver();
  qmoved.assign(static_cast<std::size_t>(k.count > 0 ? k.ptr(k.count) : 0), 0.0f);
  for (int i = 1; i <= k.count; ++i) {
    if (k.meth(i) != struct_meth_out) continue;
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      if (!open(m)) continue;
      const int c = k.cell(m);
      const float q = k.q(m);
      const sided_rows r = sided_derivatives(k, i, m);
      float mbay = 0.0f, msea = 0.0f, mcell = 0.0f, rowsum = 0.0f;
      for (int j = 1; j <= g.ncface(c); ++j) {
        const int d = g.facedir(j, c), n = g.cell2cell(j, c);
        if (d == k.bayside(i))
          mbay += moved(n);
        else if (d == k.seaside(i))
          msea += moved(n);
        else
          continue;
        if (r.linked) {
          const float row = link_of(r, d == k.bayside(i), struct_face_width(c, j, k.bayside(i), k.seaside(i)), sym).row;
          rowsum += row;
          mcell += row * moved(n);
        }
      }
      if (r.linked) dry_correction(c, pp, acoef);
      if (r.nbay == 0 || r.nsea == 0) continue;
      mbay /= static_cast<float>(r.nbay);
      msea /= static_cast<float>(r.nsea);
      if (r.linked) mcell /= rowsum;
      const float both = q + r.dbay * mbay - r.dsea * msea;
      const float kept = one_way(i) ? std::max(both, 0.0f) : both;
      qmoved[static_cast<std::size_t>(m - 1)] = kept;
      // One face on each side: the two rows held exactly this discharge, through the cell's row.
      if (r.linked && r.nbay == 1 && r.nsea == 1) {
        for (int j = 1; j <= g.ncface(c); ++j) {
          const int d = g.facedir(j, c), n = g.cell2cell(j, c);
          if (d != k.bayside(i) && d != k.seaside(i)) continue;
          acoef(g.face2face(j, c), n) = 0.0f;
          const float s = struct_face_width(c, j, k.bayside(i), k.seaside(i));
          const float missed = d == k.bayside(i) ? both - kept : kept - both;
          if (missed != 0.0f) settle(n, missed * s * dtime * grav / g.areap(n));
        }
        continue;
      }
      for (int j = 1; j <= g.ncface(c); ++j) {
        const int d = g.facedir(j, c), n = g.cell2cell(j, c);
        if (d != k.bayside(i) && d != k.seaside(i)) continue;
        const bool bay = d == k.bayside(i);
        const float s = struct_face_width(c, j, k.bayside(i), k.seaside(i));
        // What the neighbour's row exchanged (out of it for the bay side), per unit width.
        float took = q + (bay ? r.dbay : -r.dsea) * moved(n);
        if (r.linked) {
          const sided_link l = link_of(r, bay, s, sym);
          const float w = l.row / rowsum;
          const float cross = (l.l * w * moved(n) - l.l * mcell) / s;  // the link's part beyond the diagonal
          took += bay ? cross : -cross;
          // The coupling served this solve only: the cell is dry and its faces carry no water.
          acoef(g.face2face(j, c), n) = 0.0f;
        }
        const float missed = bay ? took - kept : kept - took;  // water the row did not give or receive
        if (missed != 0.0f) settle(n, missed * s * dtime * grav / g.areap(n));
      }
    }
  }
}

// 1 for the cells of any rubble mound, by active cell; made again when the grid's size has changed.
const std::vector<char>& rubble_cells() {
  struct_def_t& s = struct_def;
  const std::size_t n = static_cast<std::size_t>(geo_def.ncellsD) + 1;
  if (s.rmcellflag.size() != n) {
    s.rmcellflag.assign(n, 0);
    for (int m = 1; s.nrubble > 0 && m <= s.rmptr(s.nrubble); ++m) {
      const int c = s.rmcell(m);
      if (c >= 1 && static_cast<std::size_t>(c) < n) s.rmcellflag[static_cast<std::size_t>(c)] = 1;
    }
  }
  return s.rmcellflag;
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
    if (std::fabs(a - pi_f) > pi_f) continue;
    const float m = std::fabs(q * vel);
    sys.su(c) += m * std::cos(a);
    sys.sv(c) += m * std::sin(a);
    sys.spu(c) -= std::fabs(q);
    sys.spv(c) -= std::fabs(q);
  }

  // Rubble mounds: only the time term and the pressure gradient drive the water in the rock, against the
  // Forchheimer drag; half the drag reaches the cells beside the mound that are in no mound (a mound of
  // many cells, each its own structure, would otherwise drag its inner cells two to three times).
  const float dtime = zefrin_def.dtime;
  const std::vector<char>& in_mound = rubble_cells();
  auto mound = [&in_mound](int n) { return in_mound[static_cast<std::size_t>(n)] != 0; };
  for (int r = 1; r <= s.nrubble; ++r) {
    const float a = s.rmforcha(r), b = s.rmforchb(r);
    for (int m = s.rmptr(r - 1) + 1; m <= s.rmptr(r); ++m) {
      const int c = s.rmcell(m);
      const float area = g.areap(c);
      if (f.ntsch == tsch_two_level) {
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
      // The drag goes into the shared implicit source too, which couples the face fluxes to the levels in
      // the pressure correction: without it the mound passes the water of a channel without drag.
      const float drag = (b * f.uv(c) + a) * f.grav * f.h(c) * area * static_cast<float>(f.iwet(c));
      sys.spu(c) -= drag;
      sys.spv(c) -= drag;
      sys.sp(c) -= drag;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int n = g.cell2cell(k, c);
        if (n < 1 || n > g.ncells || mound(n)) continue;
        const float dn = (b * f.uv(n) + a) * 0.5f * f.grav * f.h(n) * g.areap(n) * static_cast<float>(f.iwet(n));
        sys.spu(n) -= dn;
        sys.spv(n) -= dn;
        sys.sp(n) -= dn;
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
      if (f.ntsch == tsch_two_level)
        sys.su(c) += (f.p(c) - f.p1(c)) * t;
      else
        sys.su(c) += (f.ctsch * f.p(c) - f.ctsch1 * f.p1(c) + f.ctsch2 * f.p2(c)) * t;
      sys.sp(c) += t;
    }
  }
}

void struct_pp_balance(array1<float>& pp, const array1<float>& p) {
  struct_def_t& s = struct_def;
  const float dtime = zefrin_def.dtime, relax = solv_def.relax(8), gravinv = flow_def.gravinv;
  s.settle_cell.clear();
  s.settle_dp.clear();
  // The change the correction makes to a level, as the update rounds it: a correction lost in the rounding
  // has moved no water.
  auto moved = [&](int n) {
    float z = p(n);
    z += relax * pp(n);
    return z - p(n);
  };
  sided_balance(struct_read::tide_gates(), [&s](int m) { return s.tgopen(m) == 1; }, gate_one_way, moved, pp,
                flow_def.acoef, s.tgqmoved, dtime);
  sided_balance(struct_read::weirs(), [](int) { return true; }, [](int) { return false; }, moved, pp,
                flow_def.acoef, s.wrqmoved, dtime);
  // Culverts: each end took its own correction's term and the other end's estimate; both get the
  // discharge of the two corrections. A flap gate lets none of it go from the sea end to the bay end.
  s.cvqmoved.assign(static_cast<std::size_t>(std::max(s.nculvert, 0)), 0.0f);
  if (s.cvpplag.size() < 2 * static_cast<std::size_t>(std::max(s.nculvert, 0))) return;
  const float grav = flow_def.grav;
  for (int j = 1; j <= s.nculvert; ++j) {
    const int c1 = s.cvcell(j, 1), c2 = s.cvcell(j, 2);
    const float lag2 = s.cvpplag[2 * (j - 1)], lag1 = s.cvpplag[2 * (j - 1) + 1];
    const float m1 = moved(c1), m2 = moved(c2);
    const float both = s.cvq(j) + (s.cvdqbay(j) * m1 + s.cvdqsea(j) * m2) * gravinv;
    const float kept = s.cvflap(j) == 1 ? std::max(both, 0.0f) : both;
    s.cvqmoved[static_cast<std::size_t>(j - 1)] = kept;
    // The bay end gave both and gives kept; the sea end received both and receives kept.
    const float back = (both - kept) * dtime * grav;
    settle(c1, (back - s.cvdqsea(j) * (m2 - lag2) * dtime) / geo_def.areap(c1));
    settle(c2, (s.cvdqbay(j) * (m1 - lag1) * dtime - back) / geo_def.areap(c2));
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
      if (k.meth(i) != struct_meth_out) continue;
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
          const float w = struct_face_width(c, j, k.bayside(i), k.seaside(i));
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
