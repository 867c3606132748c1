// Gradient operators: allocation and the coefficient builders (Green-Gauss, its reconstruction correction
// set, weighted least squares, finite differences). All run serially during set-up and the wet/dry update.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin::der_lib {

namespace {

// Cells are named in messages by their grid-file id where the grid has that map.
std::string cell_label(int i) {
  const array1<int>& a2f = geo_def.active2full;
  // Ghost cells, numbered above ncells, are named by their own index even if the map reaches that
  // far.
  if (a2f.allocated() && i >= a2f.lbound() && i <= a2f.ubound() && i <= geo_def.ncells) return std::to_string(a2f(i));
  return std::to_string(i);
}

// Numbers of the message lines, free format.
std::string items(const std::vector<float>& v) {
  std::string s;
  for (float x : v) s += ffmt::es(x, 15, 7);
  return s;
}
std::string cut200(std::string s) {
  if (s.size() > 200) s.resize(200);
  return s;
}

// Callers divide by the area right after their check, so this must not return to them.
[[noreturn]] void zero_area_error(int i) {
  diag_lib::diag_print_error("Problem calculating gradient coefficients", "  Cell: " + cell_label(i),
                             "  Cell area is not positive: " + ffmt::es(geo_def.areap(i), 15, 7));
}

// Subtracts the mean of the kept coefficients of each direction, so that a constant field has a zero
// gradient up to rounding.
void cancel_mean(gradop_type& gop, int i) {
  // This works on the stored coefficients, so it has to follow screen_weights, whose dropped
  // entries can leave a small remainder. Stored values 0.5, -0.25 and -0.249994 sum to 6e-6;
  // taking 2e-6 from each gives 0.499998, -0.250002 and -0.249996, which sum to zero.
  const int nx = gop.nsx(i);
  if (nx > 0) {
    float s = 0.0f;
    for (int j = 1; j <= nx; ++j) s += gop.wcx(j, i);
    s = s / static_cast<float>(nx);
    for (int j = 1; j <= nx; ++j) gop.wcx(j, i) -= s;
  }
  const int ny = gop.nsy(i);
  if (ny > 0) {
    float s = 0.0f;
    for (int j = 1; j <= ny; ++j) s += gop.wcy(j, i);
    s = s / static_cast<float>(ny);
    for (int j = 1; j <= ny; ++j) gop.wcy(j, i) -= s;
  }
}

// The relative closure test of the least-squares and finite-difference builders: |sum / max| <= 1e-5.
// A direction whose coefficients are all zero passes; a NaN fails.
bool closes_relative(const std::vector<float>& c) {
  // std::max keeps m when v is NaN, so a NaN shows up only through s, and both comparisons below
  // then give false. Dividing by the largest coefficient makes the test independent of cell size:
  // a sum of 2e-7 with a largest value of 0.01 gives 2e-5 and fails.
  float s = 0.0f, m = 0.0f;
  for (float v : c) {
    s += v;
    m = std::max(m, std::fabs(v));
  }
  if (m > 0.0f) return std::fabs(s / m) <= 1.0e-5f;
  return s == 0.0f;
}
float sum_of(const std::vector<float>& c) {
  float s = 0.0f;
  for (float v : c) s += v;
  return s;
}

// Ghost neighbours are looked up too, so iwet has to cover them before a wet operator is built.
bool takes_part_wet(const gradop_type& gop, int nb) { return gop.id == 0 || flow_def.iwet(nb) == 1; }

}  // namespace

// ---- Allocation -----------------------------------------------------------------------------------------

void der_grad_alloc(gradop_type& gop) {
  // The caller must have set id, ncell, nstenmax and ischeme, because they decide the labels, the
  // table sizes and whether the second set exists.
  const geo_def_t& g = geo_def;
  const std::string p = gop.id == 0 ? "der_def.gopall." : (gop.id == 1 ? "der_def.gopwet." : "gradop.");
  const int n = gop.ncell;
  gop.nsx.set_label(p + "nsx");
  gop.nsy.set_label(p + "nsy");
  gop.isx.set_label(p + "isx");
  gop.isy.set_label(p + "isy");
  gop.wcx.set_label(p + "wcx");
  gop.wcy.set_label(p + "wcy");
  gop.nsx.allocate(n);
  gop.nsy.allocate(n);
  gop.isx.allocate(gop.nstenmax, n);
  gop.isy.allocate(gop.nstenmax, n);
  gop.wcx.allocate(gop.nstenmax, n);
  gop.wcy.allocate(gop.nstenmax, n);
  gop.nstenmax2 = 0;
  if (gop.ischeme == 2) {
    // One slot for the cell itself and one for each possible face; der_grad_cbggcr relies on this
    // bound and does not check it.
    gop.nstenmax2 = g.nmaxfaces + 1;
    gop.nsx2.set_label(p + "nsx2");
    gop.nsy2.set_label(p + "nsy2");
    gop.isx2.set_label(p + "isx2");
    gop.isy2.set_label(p + "isy2");
    gop.wcx2.set_label(p + "wcx2");
    gop.wcy2.set_label(p + "wcy2");
    gop.nsx2.allocate(n);
    gop.nsy2.allocate(n);
    gop.isx2.allocate(gop.nstenmax2, n);
    gop.isy2.allocate(gop.nstenmax2, n);
    gop.wcx2.allocate(gop.nstenmax2, n);
    gop.wcy2.allocate(gop.nstenmax2, n);
  }
  // These tables take their row count from nstenmax2, which is 0 for schemes other than 2.
  if (g.npolycells > 0) {
    gop.wcxx2.set_label(p + "wcxx2");
    gop.wcyy2.set_label(p + "wcyy2");
    gop.wcxx2.allocate(gop.nstenmax2, n);
    gop.wcyy2.allocate(gop.nstenmax2, n);
  }
}

void der_lim_alloc() {
  const geo_def_t& g = geo_def;
  der_def_t& d = der_def;
  // limitslope_cells stops with an error when these arrays are missing, so the limiter code has to
  // be known before this runs. The starting ratio 1 leaves the slope ratio unscaled.
  if (d.islopelim > 0 && g.nsimplecells + g.njointcells > 0) {
    d.limratx.allocate(g.ncellsD);
    d.limraty.allocate(g.ncellsD);
    d.limratx.fill(1.0f);
    d.limraty.fill(1.0f);
  }
}

void der_alloc() {
  const geo_def_t& g = geo_def;
  der_def_t& d = der_def;
  der_grad_alloc(d.gopall);
  der_grad_alloc(d.gopwet);
  d.iwetchg.allocate(g.ncellsD);
  // The list is filled up to ncellsD, but the count below takes in the active cells alone.
  for (int i = 1; i <= g.ncellsD; ++i) d.iwetchg(i) = i;
  d.nwetchg = g.ncells;
  der_lim_alloc();
}

// ---- Screening ------------------------------------------------------------------------------------------

void screen_weights(int n, const std::vector<float>& wx, const std::vector<float>& wy, const std::vector<int>& idx,
                    const std::vector<int>& idy, gradop_type& gop, int i) {
  // n is the last slot, not the number of entries: slots 0 to n are read, with slot 0 for the cell
  // itself. A negative n stores an empty stencil in both directions.
  if (n < 0) {
    gop.nsx(i) = 0;
    gop.nsy(i) = 0;
    return;
  }
  // Counting comes first so that a stencil too large for the tables stops the run before anything
  // is written past their end.
  int kx = 0, ky = 0;
  for (int m = 0; m <= n; ++m) {
    if (std::fabs(wx[static_cast<std::size_t>(m)]) > 1.0e-8f) ++kx;
    if (std::fabs(wy[static_cast<std::size_t>(m)]) > 1.0e-8f) ++ky;
  }
  if (std::max(kx, ky) > gop.nstenmax)
    diag_lib::diag_print_error("Problem calculating gradient coefficients", "  Cell: " + cell_label(i),
                               "  Stencil entries: " + std::to_string(std::max(kx, ky)),
                               "  Stencil capacity: " + std::to_string(gop.nstenmax));
  // The second pass packs the kept entries in slot order, separately for x and y. Weights 0.5, 0
  // and -0.5 give nsx = 2, with slots 0 and 2 stored at positions 1 and 2. Unused slots carry
  // weight 0, so their index 0 is never stored.
  kx = 0;
  ky = 0;
  for (int m = 0; m <= n; ++m) {
    const auto s = static_cast<std::size_t>(m);
    if (std::fabs(wx[s]) > 1.0e-8f) {
      ++kx;
      gop.isx(kx, i) = idx[s];
      gop.wcx(kx, i) = wx[s];
    }
    if (std::fabs(wy[s]) > 1.0e-8f) {
      ++ky;
      gop.isy(ky, i) = idy[s];
      gop.wcy(ky, i) = wy[s];
    }
  }
  gop.nsx(i) = kx;
  gop.nsy(i) = ky;
}

// ---- Green-Gauss ------------------------------------------------------------------------------------------

void der_grad_cbgg(gradop_type& gop, int /*n*/, int nlist, const array1<int>& list) {
  // A face value is w times the neighbour plus 1 - w times the cell, and the gradient is the sum
  // of face values times face_dsx or face_dsy over the area. For a 2 by 2 cell with w = 0.5, the
  // east and west faces (2 and -2) give 0.25 and -0.25, and the cell's own parts cancel: a central
  // difference over a distance of 4. Cells outside the list keep their stencils.
  const geo_def_t& g = geo_def;
  const array1<int>& iwet = flow_def.iwet;
  const array2<float>& wface = interp_def.wface;
  const int nf = g.nmaxfaces;
  const auto nc = static_cast<std::size_t>(nf + 1);
  std::vector<float> wx(nc), wy(nc);
  std::vector<int> idx(nc), idy(nc);
  for (int l = 1; l <= nlist; ++l) {
    const int i = list(l);
    // An empty stencil makes the evaluated plain gradient of a dry cell zero.
    if (gop.id == 1 && iwet(i) == 0) {
      gop.nsx(i) = 0;
      gop.nsy(i) = 0;
      continue;
    }
    // The work arrays serve all cells in turn, and screening reads every slot up to nmaxfaces, so
    // values left by a cell with more faces would enter this stencil.
    std::fill(wx.begin(), wx.end(), 0.0f);
    std::fill(wy.begin(), wy.end(), 0.0f);
    std::fill(idx.begin(), idx.end(), 0);
    std::fill(idy.begin(), idy.end(), 0);
    idx[0] = i;
    idy[0] = i;
    // A cell without faces (mesh elements given without corners) has no gradient.
    if (g.ncface(i) < 1) {
      gop.nsx(i) = 0;
      gop.nsy(i) = 0;
      continue;
    }
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      const auto s = static_cast<std::size_t>(k);
      idx[s] = nb;
      idy[s] = nb;
      if (gop.id == 0 || iwet(nb) == 1) {
        const float w = wface(k, i);
        wx[0] += (1.0f - w) * g.face_dsx(k, i);
        wy[0] += (1.0f - w) * g.face_dsy(k, i);
        wx[s] = w * g.face_dsx(k, i);
        wy[s] = w * g.face_dsy(k, i);
      } else {
        // A dry neighbour: the face takes the cell's own value.
        wx[0] += g.face_dsx(k, i);
        wy[0] += g.face_dsy(k, i);
      }
    }
    const float a = g.areap(i);
    // Written as a negated comparison so that a NaN area is caught as well.
    if (!(a > 0.0f)) zero_area_error(i);
    for (std::size_t m = 0; m < nc; ++m) {
      wx[m] = wx[m] / a;
      wy[m] = wy[m] / a;
    }
    // The faces of a cell close, so the coefficients of a constant field cancel.
    const float sx = sum_of(wx), sy = sum_of(wy);
    // This is an absolute bound on the sums, unlike closes_relative. The negated form also stops
    // on NaN, which screening would otherwise drop silently, as NaN is not above its threshold.
    if (!(std::fabs(sx) <= 1.0e-5f) || !(std::fabs(sy) <= 1.0e-5f))
      diag_lib::diag_print_error("Problem calculating gradient coefficients",
                                 cut200(ffmt::i(i, 12) + ffmt::es(sx, 15, 7) + ffmt::es(sy, 15, 7)),
                                 cut200("wcxt: " + items(wx)), cut200("wcyt: " + items(wy)));
    screen_weights(nf, wx, wy, idx, idy, gop, i);
    cancel_mean(gop, i);
  }
}

// ---- Green-Gauss cell-reconstruction correction ------------------------------------------------------------

void der_grad_cbggcr(gradop_type& gop, int /*n*/, int nlist, const array1<int>& list) {
  // Only the second tables are written here; the plain coefficients in wcx and wcy stay as they
  // are. The operator must have been allocated with ischeme 2, or these tables do not exist.
  const geo_def_t& g = geo_def;
  const array1<int>& iwet = flow_def.iwet;
  const array2<float>& wface = interp_def.wface;
  const int nf = g.nmaxfaces;
  // Ghost cells never enter the correction; in the wet operator neither do dry neighbours.
  auto takes_part = [&](int nb) { return nb >= 1 && nb <= g.ncells && (gop.id == 0 || iwet(nb) != 0); };
  const auto nc = static_cast<std::size_t>(nf + 1);
  std::vector<float> cx(nc), cy(nc);
  for (int l = 1; l <= nlist; ++l) {
    const int i = list(l);
    if (gop.id == 1 && iwet(i) == 0) {
      gop.nsx2(i) = 0;
      gop.nsy2(i) = 0;
      continue;
    }
    const float a = g.areap(i);
    // A cell without faces may have zero area, since no face loop then divides by it.
    if (g.ncface(i) >= 1 && !(a > 0.0f)) zero_area_error(i);

    if (g.npolycells > 0) {
      // Polygon cells: all four terms, every taking-part face stored, the cell itself first.
      int m = 1;
      // The cell's own slot is reserved now, but its coefficients are known only after the loop,
      // once every face has added its 1 - w share. At most ncface + 1 slots are used, which fits
      // nstenmax2.
      gop.isx2(1, i) = i;
      gop.isy2(1, i) = i;
      float oxx = 0.0f, ox = 0.0f, oy = 0.0f, oyy = 0.0f;
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int nb = g.cell2cell(k, i);
        if (!takes_part(nb)) continue;
        ++m;
        // The neighbour's offsets are stored under its own number for the shared face, so k must
        // not be used with nb.
        const int fp = g.face2face(k, i);
        const float w = wface(k, i);
        const float sx = g.face_dsx(k, i), sy = g.face_dsy(k, i);
        gop.isx2(m, i) = nb;
        gop.isy2(m, i) = nb;
        // In the evaluation wcxx2 multiplies the x-gradient and wcx2 the y-gradient, both adding
        // to the x-component; wcy2 and wcyy2 do the same for the y-component.
        gop.wcxx2(m, i) = w * sx * g.rpx(fp, nb) / a;
        gop.wcx2(m, i) = w * sx * g.rpy(fp, nb) / a;
        gop.wcy2(m, i) = w * sy * g.rpx(fp, nb) / a;
        gop.wcyy2(m, i) = w * sy * g.rpy(fp, nb) / a;
        oxx += (1.0f - w) * sx * g.rpx(k, i) / a;
        ox += (1.0f - w) * sx * g.rpy(k, i) / a;
        oy += (1.0f - w) * sy * g.rpx(k, i) / a;
        oyy += (1.0f - w) * sy * g.rpy(k, i) / a;
      }
      gop.wcxx2(1, i) = oxx;
      gop.wcx2(1, i) = ox;
      gop.wcy2(1, i) = oy;
      gop.wcyy2(1, i) = oyy;
      gop.nsx2(i) = m;
      gop.nsy2(i) = m;
      continue;
    }

    // Cartesian and telescoping grids: only the cross terms exist (x-normal faces are offset along y,
    // y-normal faces along x), over the faces the cell owns whose neighbour differs in size by 10 % or more.
    std::fill(cx.begin(), cx.end(), 0.0f);
    std::fill(cy.begin(), cy.end(), 0.0f);
    for (int j = 1; j <= g.nxface(i); ++j) {
      const int k = g.kxface(j, i);
      const int nb = g.cell2cell(k, i);
      // Across an x-normal face the heights are compared: 10 against 5 gives |2 - 1| = 1 and the
      // face counts, while equal heights give 0 and it is skipped.
      if (!takes_part(nb) || !(std::fabs(g.dy(i) / g.dy(nb) - 1.0f) >= 0.1f)) continue;
      const float w = wface(k, i);
      const int fp = g.face2face(k, i);
      // The cell's share adds up over its faces, while each neighbour has a slot of its own. With
      // w = 0.5, face_dsx = 5, area 100 and offsets 2.5 and -2.5 at two east faces, the shares are
      // 0.0625 and -0.0625, so slot 0 ends at zero and is dropped below.
      cx[0] += (1.0f - w) * g.face_dsx(k, i) * g.rpy(k, i) / a;
      cx[static_cast<std::size_t>(k)] = w * g.face_dsx(k, i) * g.rpy(fp, nb) / a;
    }
    for (int j = 1; j <= g.nyface(i); ++j) {
      const int k = g.kyface(j, i);
      const int nb = g.cell2cell(k, i);
      if (!takes_part(nb) || !(std::fabs(g.dx(i) / g.dx(nb) - 1.0f) >= 0.1f)) continue;
      const float w = wface(k, i);
      const int fp = g.face2face(k, i);
      cy[0] += (1.0f - w) * g.face_dsy(k, i) * g.rpx(k, i) / a;
      cy[static_cast<std::size_t>(k)] = w * g.face_dsy(k, i) * g.rpx(fp, nb) / a;
    }
    // The same threshold as in screen_weights, but no mean is removed: these coefficients multiply
    // gradients, so a constant field already gets a zero correction.
    int kx = 0, ky = 0;
    for (int m = 0; m <= nf; ++m) {
      const auto s = static_cast<std::size_t>(m);
      const int id = m == 0 ? i : g.cell2cell(m, i);
      if (std::fabs(cx[s]) > 1.0e-8f) {
        ++kx;
        gop.isx2(kx, i) = id;
        gop.wcx2(kx, i) = cx[s];
      }
      if (std::fabs(cy[s]) > 1.0e-8f) {
        ++ky;
        gop.isy2(ky, i) = id;
        gop.wcy2(ky, i) = cy[s];
      }
    }
    gop.nsx2(i) = kx;
    gop.nsy2(i) = ky;
  }
}

// ---- Weighted least squares ------------------------------------------------------------------------------

void der_grad_cbwlsfs(gradop_type& gop, int n, int nlist, const array1<int>& list) {
  // Each neighbour gives one equation, gradient times centre offset equals value difference,
  // weighted by inverse distance to the power p. The 2 by 2 normal equations are solved once per
  // cell, which turns the fit into fixed coefficients.
  const geo_def_t& g = geo_def;
  const array1<int>& iwet = flow_def.iwet;
  const int p = der_def.invdistpow;
  const bool mesh = g.npolycells > 0;
  // A list of one cell, for handing a single cell to der_grad_cbgg when the fit fails.
  array1<int> one("der_grad_cbwlsfs.one");
  one.allocate(1);
  for (int l = 1; l <= nlist; ++l) {
    const int i = list(l);
    if (gop.id == 1 && iwet(i) == 0) {
      gop.nsx(i) = 0;
      gop.nsy(i) = 0;
      continue;
    }
    // Candidates: the cell, its face neighbours, then (meshes) the cells sharing a node with it.
    const int nface = g.ncface(i);
    const int next = mesh ? g.ncext(i) : 0;
    const auto nc = static_cast<std::size_t>(1 + nface + next);
    std::vector<int> ids(nc, 0);
    std::vector<float> w(nc, 0.0f), u(nc, 0.0f), v(nc, 0.0f), cx(nc, 0.0f), cy(nc, 0.0f);
    std::vector<bool> part(nc, false);
    ids[0] = i;
    for (int m = 1; m <= nface; ++m) ids[static_cast<std::size_t>(m)] = g.cell2cell(m, i);
    for (int m = 1; m <= next; ++m) ids[static_cast<std::size_t>(nface + m)] = g.cell2ext(m, i);

    float a11 = 0.0f, a12 = 0.0f, a22 = 0.0f;
    for (std::size_t m = 1; m < nc; ++m) {
      const int nb = ids[m];
      // Slots without a neighbour hold an index below 1 and must be skipped before iwet is read.
      if (nb < 1 || !takes_part_wet(gop, nb)) continue;
      part[m] = true;
      const float ddx = g.x(nb) - g.x(i);
      const float ddy = g.y(nb) - g.y(i);
      const float d = std::sqrt(ddx * ddx + ddy * ddy);
      // Only the distance weights divide by d, so coinciding centres are an error just for p above
      // 0.
      if (p > 0 && !(d > 0.0f))
        diag_lib::diag_print_error("Problem calculating gradient coefficients", "  Cell: " + cell_label(i),
                                   "  Neighbour " + cell_label(nb) + " has the same centre");
      const float wm = p == 0 ? 1.0f : (p == 1 ? 1.0f / d : 1.0f / (d * d));
      // u and v carry the weight once; the second factor w enters when the coefficients are
      // formed, which gives the squared weight that least squares needs.
      w[m] = wm;
      u[m] = wm * ddx;
      v[m] = wm * ddy;
      a11 += u[m] * u[m];
      a12 += u[m] * v[m];
      a22 += v[m] * v[m];
    }
    const float det = a11 * a22 - a12 * a12;
    // The determinant vanishes when the neighbours taking part lie on one line through the cell.
    // With only an east and a west neighbour a12 and a22 are 0, so det is 0 and no y-gradient can
    // be fitted.
    if (!(std::fabs(det) >= 1.0e-10f)) {
      diag_lib::diag_print_warning("Problem in Cell-based weighted least-squares method", "  Ill conditioned matrix",
                                   "  Cell: " + cell_label(i), "  Calculating using CBGG");
      one(1) = i;
      // The fallback screens the stencil and removes its mean itself, so the rest of this pass is
      // skipped.
      der_grad_cbgg(gop, n, 1, one);
      continue;
    }
    float sx = 0.0f, sy = 0.0f;
    for (std::size_t m = 1; m < nc; ++m) {
      if (!part[m]) continue;
      // The inverse of the 2 by 2 matrix applied to one neighbour. With p = 0 and four neighbours
      // at distance 1 along the axes, a11 = a22 = 2, a12 = 0 and det = 4, so the east neighbour
      // gets 2 * 1 / 4 = 0.5 and the west one -0.5.
      cx[m] = (a22 * u[m] - a12 * v[m]) * w[m] / det;
      cy[m] = (a11 * v[m] - a12 * u[m]) * w[m] / det;
      sx += cx[m];
      sy += cy[m];
    }
    // The fit uses value differences, so the cell's own coefficient is minus the sum of the
    // others. The closure test that follows can therefore fail only through rounding or values
    // that are not finite.
    cx[0] = -sx;
    cy[0] = -sy;
    if (!closes_relative(cx) || !closes_relative(cy))
      diag_lib::diag_print_error("Problem calculating gradient coefficients",
                                 cut200(ffmt::i(i, 12) + ffmt::es(sum_of(cx), 15, 7) + ffmt::es(sum_of(cy), 15, 7)),
                                 cut200(items(cx) + items(cy)));
    screen_weights(static_cast<int>(nc) - 1, cx, cy, ids, ids, gop, i);
    cancel_mean(gop, i);
  }
}

// ---- Finite differences ------------------------------------------------------------------------------------

void der_grad_cbfd(gradop_type& gop, int /*n*/, int nlist, const array1<int>& list) {
  const geo_def_t& g = geo_def;
  // Faces 1 to 4 must be the north, east, south and west faces, which only Cartesian grids guarantee for
  // every cell (mesh cells have no such sides even when the mesh calls them regular).
  if (g.nsimplecells != g.ncells || g.npolycells > 0)
    diag_lib::diag_print_error("Cannot use CBFD scheme for Telescoping or Unstructured Grids",
                               "  SPATIAL_DERIVATIVE_METHOD CBFD needs a Cartesian grid: choose CBGG, CBGGCR or CBWLSFS");
  std::vector<float> wx(5), wy(5);
  std::vector<int> ids(5);
  for (int l = 1; l <= nlist; ++l) {
    const int i = list(l);
    if (gop.id == 1 && flow_def.iwet(i) == 0) {
      gop.nsx(i) = 0;
      gop.nsy(i) = 0;
      continue;
    }
    const int nn = g.cell2cell(1, i), ne = g.cell2cell(2, i), ns = g.cell2cell(3, i), nw = g.cell2cell(4, i);
    // This order fixes the slots passed to axis below: 1 north, 2 east, 3 south, 4 west.
    ids = {i, nn, ne, ns, nw};
    std::fill(wx.begin(), wx.end(), 0.0f);
    std::fill(wy.begin(), wy.end(), 0.0f);
    auto spacing_error = [&]() {
      diag_lib::diag_print_error("Problem calculating gradient coefficients", "Cell: " + std::to_string(i),
                                 "  Neighbour centres do not lie on both sides of the cell");
    };
    // One axis: f the forward neighbour (E or N, slot jf), b the backward one (W or S, slot jb).
    auto axis = [&](std::vector<float>& c, float xi, float xb, float xf, bool fpart, bool bpart, std::size_t jf,
                    std::size_t jb) {
      const float a = xi - xb;
      const float b = xf - xi;
      // Spacings are checked only towards neighbours that take part; the position of a dry one
      // does not matter.
      if ((fpart && !(b > 0.0f)) || (bpart && !(a > 0.0f))) spacing_error();
      // With neither neighbour taking part all coefficients stay 0, which passes the closure test
      // and leaves an empty stencil.
      if (fpart && bpart) {
        // The three-point formula for unequal spacing, exact for a parabola. For a = 1 and b = 2
        // the forward, backward and own coefficients are 1/6, -2/3 and 1/2; on x squared about x =
        // 0 they give 4/6 - 2/3 = 0, the true slope.
        c[jf] = a / (b * (a + b));
        c[jb] = -b / (a * (a + b));
        c[0] = -(c[jf] + c[jb]);
      } else if (fpart) {
        // With one side missing, the slope is the plain difference to the remaining neighbour.
        c[jf] = 1.0f / b;
        c[0] = -1.0f / b;
      } else if (bpart) {
        c[jb] = -1.0f / a;
        c[0] = 1.0f / a;
      }
    };
    axis(wx, g.x(i), g.x(nw), g.x(ne), takes_part_wet(gop, ne), takes_part_wet(gop, nw), 2, 4);
    axis(wy, g.y(i), g.y(ns), g.y(nn), takes_part_wet(gop, nn), takes_part_wet(gop, ns), 1, 3);
    if (!closes_relative(wx) || !closes_relative(wy))
      diag_lib::diag_print_error("Problem calculating gradient coefficients", cut200("Cell: " + ffmt::i(i, 12)),
                                 cut200("sumwx,sumwy: " + ffmt::es(sum_of(wx), 15, 7) + ffmt::es(sum_of(wy), 15, 7)),
                                 cut200("wcxt(0:ncface(i)): " + items(wx)), cut200("wcyt(0:ncface(i)): " + items(wy)));
    // Slots 0 to 4 are passed; screening then drops the north and south entries from the x-stencil
    // and the east and west ones from the y-stencil, as their weights are 0.
    screen_weights(4, wx, wy, ids, ids, gop, i);
    cancel_mean(gop, i);
  }
}

}  // namespace zefrin::der_lib
