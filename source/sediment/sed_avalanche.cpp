// Slopes of the bed: avalanching of faces steeper than the angle of repose after the bed update of a step,
// and the erosion of a wet cell shared with its steep dry neighbours.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_card_values.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "sediment/sed_morph.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The corrections of the face k of cell u towards v that restore the slope to rep, volume kept; zero when
// the face is not steeper than crit or the cell to be lowered is on its hard bottom. Regular Cartesian
// neighbours in one row or column use their sizes along the face normal, all others their areas; both
// bring the face to rep exactly.
struct face_fix {
  float du = 0.0f, dv = 0.0f;
};

face_fix steep_face(int u, int k, int v, bool regular, const array1<float>& zbav, float rep, float crit) {
  const geo_def_t& g = geo_def;
  const sed_def_t& s = sed_def;
  const float dc = g.centre_distance(k, u);
  const float sl = (zbav(v) - zbav(u)) / dc;
  float q;
  if (sl < -crit && zbav(u) > s.hardzb(u)) {
    q = sl + rep;
  } else if (sl > crit && zbav(v) > s.hardzb(v)) {
    q = sl - rep;
  } else {
    return {};
  }
  if (regular) {
    const int d = g.facedir(k, u);
    const bool along_x = d == 2 || d == 4;
    const float su = along_x ? g.dx(u) : g.dy(u), sv = along_x ? g.dx(v) : g.dy(v);
    q *= 0.5f;
    return {sv * q, -su * q};
  }
  q = q * dc / (g.areap(u) + g.areap(v));
  return {g.areap(v) * q, -q * g.areap(u)};
}

std::string progress(int iter, int nface) { return "            " + ffmt::i(iter, 8) + "   " + ffmt::i(nface, 9); }

}  // namespace

void avalanche() {
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  const int nc = g.ncells, nd = g.ncellsD, nf = g.nmaxfaces;
  const float rep = s.a_repose, crit = rep + 1.0e-4f, relax = s.avalrelax;

  // Regular cells: Cartesian and telescoping cells that are not joint; a mesh has none.
  std::vector<char> regular(static_cast<std::size_t>(nd) + 1, 0);
  if (g.npolycells == 0)
    for (int j = 1; j <= g.nsimplecells; ++j) regular[static_cast<std::size_t>(g.isimple(j))] = 1;

  array1<float> zbav{"avalanche.zbav"};
  array2<float> dzbavface{"avalanche.dzbavface"};
  array1<float> cut{"avalanche.cut"};
  zbav.allocate(nd);
  dzbavface.allocate(nf, nd);
  cut.allocate(nd);
  // With several classes each face's slide is summed over the iterations, so that the slid sand's
  // composition can be carried from the cell that gave it to the cell that took it.
  const bool classes = s.nsed > 1 && s.dzbk.allocated();
  array2<float> slid{"avalanche.slid"};
  if (classes) {
    slid.allocate(nf, nd);
    slid = 0.0f;
  }
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    zbav(i) = g.zb(i);
    for (int k = 1; k <= nf; ++k) dzbavface(k, i) = 0.0f;
  }

  bool corrected = false;
  int nfaceaval = 0;
  for (int iter = 1; iter <= s.avalmaxiter; ++iter) {
    nfaceaval = 0;
    // One parallel region per iteration; the barriers after each loop separate search, cut and apply.
    ZEFRIN_OMP(omp parallel)
    {
      // Every face between two active cells is judged once, by its owner, which writes both of its
      // slots; zbav is only read here, so the result does not depend on the order of the faces.
      ZEFRIN_OMP(omp for schedule(static) reduction(+ : nfaceaval))
      for (int u = 1; u <= nc; ++u) {
        for (int m = 1; m <= g.nxyface(u); ++m) {
          const int k = g.kxyface(m, u), v = g.cell2cell(k, u);
          if (v < 1 || v > nc) continue;
          const bool reg = regular[static_cast<std::size_t>(u)] && regular[static_cast<std::size_t>(v)] &&
                           g.facedir(k, u) >= 1;
          const face_fix fx = steep_face(u, k, v, reg, zbav, rep, crit);
          if (fx.du == 0.0f && fx.dv == 0.0f) continue;
          dzbavface(k, u) = fx.du;
          dzbavface(g.face2face(k, u), v) = fx.dv;
          ++nfaceaval;
        }
      }
      // A cell lowered by several faces at once could pass its hard bottom: the faces that lower it are
      // cut by one factor so that it stops there, and their neighbours gain correspondingly less.
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) {
        float lower = 0.0f;
        for (int k = 1; k <= g.ncface(i); ++k) lower += std::min(dzbavface(k, i), 0.0f);
        const float room = zbav(i) - s.hardzb(i);
        cut(i) = relax * lower < -room ? std::max(room, 0.0f) / (-relax * lower) : 1.0f;
      }
      ZEFRIN_OMP(omp for schedule(static))
      for (int u = 1; u <= nc; ++u) {
        for (int m = 1; m <= g.nxyface(u); ++m) {
          const int k = g.kxyface(m, u), v = g.cell2cell(k, u);
          if (v < 1 || v > nc || dzbavface(k, u) == 0.0f) continue;
          const float r = dzbavface(k, u) < 0.0f ? cut(u) : cut(v);
          if (r < 1.0f) {
            dzbavface(k, u) *= r;
            dzbavface(g.face2face(k, u), v) *= r;
          }
        }
      }
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) {
        float sum = 0.0f;
        for (int k = 1; k <= g.ncface(i); ++k) {
          sum += dzbavface(k, i);
          if (classes) slid(k, i) += relax * dzbavface(k, i);
          dzbavface(k, i) = 0.0f;
        }
        zbav(i) += relax * sum;
      }
    }
    if (nfaceaval == 0) break;
    corrected = true;
    if (iter == 1) {
      diag_lib::diag_print_message(" Avalanching:  Iteration    Number", progress(iter, nfaceaval));
    } else if (iter % 50 == 0) {
      diag_lib::diag_print_message(progress(iter, nfaceaval));
    }
  }
  if (!corrected) return;

  array1<float> dzbav{"avalanche.dzbav"};
  dzbav.allocate(nd);
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    dzbav(i) = zbav(i) - g.zb(i);
    sed_bed_set(i, s.zbd(i) + static_cast<double>(dzbav(i)));
    s.dzb(i) += dzbav(i);
  }
  if (classes) avalanche_layers(slid);
  if (nfaceaval > 0) {
    // Still steep after the last iteration: name the cell that moved most (the lower cell of equals).
    const int i = std::max(block_maxloc(1, nc, [&](int c) { return std::fabs(dzbav(c)); }), 1);
    const int id = g.active2full.allocated() ? g.active2full(i) : i;
    diag_lib::diag_print_message("   dzbav(" + ffmt::i(id, 6) + ") = " + ffmt::f(dzbav(i), 9, 5));
  }
}

void sed_dry() {
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  const int nc = g.ncells;
  using sed_cards_detail::free_text;
  std::vector<char> flagged(static_cast<std::size_t>(g.ncellsD) + 1, 0);
  std::vector<int> nbr;
  std::vector<float> wgt;
  int nreduced = 0;
  for (int i = 1; i <= nc; ++i) {
    if (!(s.dzb(i) <= -1.0e-15f) || f.iwet(i) == 0) continue;
    nbr.clear();
    wgt.clear();
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      if (j < 1 || j > nc || f.iwet(j) != 0) continue;
      const float sl = (g.zb(j) - g.zb(i)) / g.centre_distance(k, i);
      if (!(sl > 0.05f)) continue;
      nbr.push_back(j);
      wgt.push_back(std::max(std::min((sl - s.dryslopemin) / (s.dryslopemax - s.dryslopemin), 1.0f), 0.0f));
    }
    if (nbr.empty()) continue;
    ++nreduced;
    const float n = static_cast<float>(nbr.size());
    const float v0 = s.dzb(i) * g.areap(i);
    float W = 0.0f;
    for (float& w : wgt) {
      w = s.drydzbfrac * w / n;
      W += w;
    }
    s.dzb(i) = (1.0f - W) * s.dzb(i);
    sed_bed_set(i, s.zbd1(i) + static_cast<double>(s.dzb(i)));
    const float v1 = g.areap(i) * s.dzb(i);
    float vs = 0.0f;
    for (std::size_t m = 0; m < nbr.size(); ++m) {
      const int j = nbr[m];
      flagged[static_cast<std::size_t>(j)] = 1;
      s.dzb(j) = v0 * wgt[m] / g.areap(j);
      sed_bed_set(j, s.zbd1(j) + static_cast<double>(s.dzb(j)));
      vs += v0 * wgt[m];
    }
    if (std::fabs(vs + v1 - v0) > 1.0e-6f * std::fabs(v0))
      diag_lib::diag_print_warning("Problem distributing erosion at dry cells", " i = " + std::to_string(i),
                                   "volorig,volnew,volsum,volbal = " + free_text(v0) + " " + free_text(v1) + " " +
                                       free_text(vs) + " " + free_text(vs + v1 - v0));
  }
  if (nreduced == 0) return;
  int ndry = 0;
  float most = 0.0f;
  for (int j = 1; j <= nc; ++j) {
    if (!flagged[static_cast<std::size_t>(j)]) continue;
    ++ndry;
    most = std::min(most, s.dzb(j));
  }
  diag_lib::diag_print_message("  Erosion of dry cells:",
                               "    Number of wet cells with reduced erosion: " + std::to_string(nreduced),
                               "    Number of dry cells with erosion:         " + std::to_string(ndry),
                               "    Maximum erosion of dry cell:             " + free_text(most) + " m");
}

}  // namespace zefrin
