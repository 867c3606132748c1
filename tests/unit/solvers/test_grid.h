// A Cartesian grid of nx by ny unit cells filled into geo_def as the grid readers and geometry builder
// leave it, and the flow arrays that the solvers and schemes read, sized for it.
//
// Active cell (i, j) has id i + nx (j - 1); faces 1 north, 2 east, 3 south, 4 west. Ghost cells are
// numbered in order of the active cell and, within it, of its faces. A face between two active cells is
// owned by the lower-numbered one; a face to a ghost by its active cell.
#pragma once

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"

namespace zefrin {

inline void test_make_cartesian_grid(int nx, int ny, float dx = 1.0f, float dy = 1.0f) {
  auto& g = geo_def;
  const int n = nx * ny;
  const int nghost = 2 * nx + 2 * ny;
  g.igridtype = 0;
  g.ni = nx;
  g.nj = ny;
  g.ncells = n;
  g.ncellsfull = n;
  g.ncellsD = n + nghost;
  g.nmaxfaces = 4;
  g.nmaxdirfaces = 2;
  g.nsimplecells = n;
  g.njointcells = 0;
  g.npolycells = 0;
  const int nd = g.ncellsD;
  for (auto* a : {&g.x, &g.y, &g.dx, &g.dy, &g.zb, &g.areap}) a->allocate(nd);
  for (auto* a : {&g.ncface, &g.nxyface, &g.nxface, &g.nyface}) a->allocate(nd);
  for (auto* a : {&g.cell2cell, &g.facedir, &g.face2face, &g.kxyface}) a->allocate(4, nd);
  for (auto* a : {&g.ds, &g.fnx, &g.fny, &g.dsx, &g.dsy, &g.dn, &g.dnx, &g.dny, &g.dsxy, &g.dc, &g.rx, &g.ry,
                  &g.rnx, &g.rny, &g.rpx, &g.rpy, &g.zbk})
    a->allocate(4, nd);
  g.kxface.allocate(2, nd);
  g.kyface.allocate(2, nd);
  g.isimple.allocate(n);
  g.ijoint.allocate(0);

  const int di[5] = {0, 0, 1, 0, -1};
  const int dj[5] = {0, 1, 0, -1, 0};
  const float nxv[5] = {0.0f, 0.0f, 1.0f, 0.0f, -1.0f};
  const float nyv[5] = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f};
  int ghost = n;
  for (int j = 1; j <= ny; ++j) {
    for (int i = 1; i <= nx; ++i) {
      const int c = i + nx * (j - 1);
      g.x(c) = (static_cast<float>(i) - 0.5f) * dx;
      g.y(c) = (static_cast<float>(j) - 0.5f) * dy;
      g.dx(c) = dx;
      g.dy(c) = dy;
      g.areap(c) = dx * dy;
      g.ncface(c) = 4;
      g.isimple(c) = c;
      for (int k = 1; k <= 4; ++k) {
        const int ii = i + di[k];
        const int jj = j + dj[k];
        int nb;
        if (ii >= 1 && ii <= nx && jj >= 1 && jj <= ny) {
          nb = ii + nx * (jj - 1);
        } else {
          nb = ++ghost;
          const int kop = g.oppdir(k);
          g.cell2cell(kop, nb) = c;
          g.face2face(kop, nb) = k;
          g.ncface(nb) = 4;
          g.x(nb) = g.x(c) + static_cast<float>(di[k]) * dx;
          g.y(nb) = g.y(c) + static_cast<float>(dj[k]) * dy;
          g.dx(nb) = dx;
          g.dy(nb) = dy;
          g.areap(nb) = dx * dy;
        }
        g.cell2cell(k, c) = nb;
        g.facedir(k, c) = k;
        g.face2face(k, c) = g.oppdir(k);
        const bool xnormal = (k == 2 || k == 4);
        g.ds(k, c) = xnormal ? dy : dx;
        g.dn(k, c) = xnormal ? dx : dy;
        g.fnx(k, c) = nxv[k];
        g.fny(k, c) = nyv[k];
        g.dsx(k, c) = nxv[k] * g.ds(k, c);
        g.dsy(k, c) = nyv[k] * g.ds(k, c);
        g.dnx(k, c) = nxv[k] * g.dn(k, c);
        g.dny(k, c) = nyv[k] * g.dn(k, c);
        g.dsxy(k, c) = g.ds(k, c) / g.dn(k, c);
        g.dc(k, c) = g.dn(k, c);
        g.rx(k, c) = 0.5f * g.dnx(k, c);
        g.ry(k, c) = 0.5f * g.dny(k, c);
        g.rnx(k, c) = g.rx(k, c);
        g.rny(k, c) = g.ry(k, c);
        if (nb > c) {  // owned: to a higher active cell or to a ghost
          g.kxyface(++g.nxyface(c), c) = k;
          if (xnormal)
            g.kxface(++g.nxface(c), c) = k;
          else
            g.kyface(++g.nyface(c), c) = k;
        }
      }
    }
  }

  auto& f = flow_def;
  f.acoef.allocate(4, nd);
  f.flux.allocate(4, nd);
  f.su.allocate(nd);
  f.sp.allocate(nd);
  f.iwet.allocate(nd);
  f.iwet = 1;
  interp_def.wface.allocate(4, nd);
  interp_def.wface = 0.5f;
}

}  // namespace zefrin
