// Geometry of a Cartesian or telescoping grid: areas, face back links, face lengths, normals and centre
// vectors, simple and joint cells, face ownership, projected centres and the projection texts.
#include <cmath>
#include <string>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

// Table entry of a code, or an empty text for a code the table does not hold.
std::string name_of(const array1<std::string>& table, int code) {
  return (code >= table.lbound() && code <= table.ubound()) ? table(code) : std::string();
}

}  // namespace

void geo_init_cart() {
  geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const int nd = g.ncellsD;
  const int nf = g.nmaxfaces;

  if (g.gridproj.hunits != hunits_meters) diag_lib::diag_print_error("Input horizontal units must be meters");

  // Areas, ghosts included, and their statistics over the active cells.
  g.areap.allocate(nd);
  for (int i = 1; i <= nd; ++i) g.areap(i) = g.dx(i) * g.dy(i);
  double areasum = 0.0;
  g.areamin = g.areap(1);
  g.areamax = g.areap(1);
  for (int i = 1; i <= nc; ++i) {
    areasum += static_cast<double>(g.areap(i));
    g.areamin = std::min(g.areamin, g.areap(i));
    g.areamax = std::max(g.areamax, g.areap(i));
  }
  g.areaavg = static_cast<float>(areasum / nc);

  // Back links: the slot of each face as seen from the cell across it.
  g.face2face.allocate(nf, nd);
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      if (nb > nc) {
        const int d = g.facedir(k, i);
        if (d >= 1 && d <= 4) g.face2face(k, i) = g.oppdir(d);
      } else if (nb >= 1) {
        for (int kk = 1; kk <= g.ncface(nb); ++kk)
          if (g.cell2cell(kk, nb) == i) {
            g.face2face(k, i) = kk;
            break;
          }
      }
      if (g.face2face(k, i) == 0)
        diag_lib::diag_print_error("Problem is calculating backwards cell to cell connectivity");
    }
  }

  // Face lengths: the shorter of the two cells' sizes along the face.
  g.ds.allocate(nf, nd);
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      const int d = g.facedir(k, i);
      g.ds(k, i) = (d == 1 || d == 3) ? std::min(g.dx(i), g.dx(nb)) : std::min(g.dy(i), g.dy(nb));
      if (g.ds(k, i) < 1.0e-20f) {
        const std::string neighbour = nb <= nc ? std::to_string(g.active2full(nb)) : "ghost cell";
        diag_lib::diag_print_error(
            "Problem in calculating cell face length at: ", "  Cell: " + std::to_string(g.active2full(i)),
            "  Face: " + std::to_string(k), "  Neighbor: " + neighbour);
      }
    }
  }

  // Simple and joint cells: a joint cell has an active neighbour whose size along the shared face differs
  // from its own by more than 20 %.
  array1<int> joint("geo_init_cart.joint");
  joint.allocate(nd);
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      if (nb > nc) continue;
      const int d = g.facedir(k, i);
      const float r = (d == 2 || d == 4) ? g.dy(i) / g.dy(nb) : g.dx(i) / g.dx(nb);
      if (r > 1.2f || r < 0.8f) {
        joint(i) = 1;
        joint(nb) = 1;
      }
    }
  }
  g.njointcells = 0;
  for (int i = 1; i <= nc; ++i) g.njointcells += joint(i);
  g.nsimplecells = nc - g.njointcells;
  g.isimple.allocate(g.nsimplecells);
  g.ijoint.allocate(g.njointcells);
  int ns = 0, nj = 0;
  for (int i = 1; i <= nc; ++i) {
    if (joint(i) != 0) {
      if (nj < g.njointcells) g.ijoint(++nj) = i;
    } else {
      if (ns < g.nsimplecells) g.isimple(++ns) = i;
    }
  }
  if (ns + nj != nc || ns != g.nsimplecells || nj != g.njointcells)
    diag_lib::diag_print_error("Problem simple and joint cells", "  Simple cells: " + std::to_string(ns),
                               "  Joint cells: " + std::to_string(nj), "  Total cells: " + std::to_string(nc));

  // Face ownership: the lower-numbered active cell owns a face between two active cells, the active cell
  // a face to a ghost.
  g.nxyface.allocate(nd);
  g.nxface.allocate(nd);
  g.nyface.allocate(nd);
  g.kxyface.allocate(nf, nd);
  g.kxface.allocate(g.nmaxdirfaces, nd);
  g.kyface.allocate(g.nmaxdirfaces, nd);
  array2<int> untaken("geo_init_cart.untaken");
  untaken.allocate(nf, nd);
  untaken.fill(1);
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (untaken(k, i) == 0) continue;
      const int nb = g.cell2cell(k, i);
      untaken(k, i) = 0;
      untaken(g.face2face(k, i), nb) = 0;
      g.kxyface(++g.nxyface(i), i) = k;
      const int d = g.facedir(k, i);
      if (d == 2 || d == 4)
        g.kxface(++g.nxface(i), i) = k;
      else
        g.kyface(++g.nyface(i), i) = k;
    }
  }

  // Normals and the vectors from the centre to the face point. The products of the normal with the face
  // length and the centre distance, and the centre distances, are not kept (geo_def_t forms them); a grid
  // set up again drops any it kept.
  for (array2<float>* a : {&g.dc, &g.rnx, &g.rny, &g.dnx, &g.dny, &g.dsx, &g.dsy}) a->deallocate();
  g.fnx.allocate(nf, nd);
  g.fny.allocate(nf, nd);
  g.rx.allocate(nf, nd);
  g.ry.allocate(nf, nd);
  g.dn.allocate(nf, nd);
  g.rpx.allocate(nf, nd);
  g.rpy.allocate(nf, nd);
  g.dsxy.allocate(nf, nd);
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      switch (g.facedir(k, i)) {
        case 1:
          g.fnx(k, i) = 0.0f;
          g.fny(k, i) = 1.0f;
          g.rx(k, i) = g.x(nb) - g.x(i);
          g.ry(k, i) = g.dy(i) / 2.0f;
          g.dn(k, i) = std::fabs(g.y(nb) - g.y(i));
          break;
        case 2:
          g.fnx(k, i) = 1.0f;
          g.fny(k, i) = 0.0f;
          g.rx(k, i) = g.dx(i) / 2.0f;
          g.ry(k, i) = g.y(nb) - g.y(i);
          g.dn(k, i) = std::fabs(g.x(nb) - g.x(i));
          break;
        case 3:
          g.fnx(k, i) = 0.0f;
          g.fny(k, i) = -1.0f;
          g.rx(k, i) = g.x(nb) - g.x(i);
          g.ry(k, i) = -g.dy(i) / 2.0f;
          g.dn(k, i) = std::fabs(g.y(nb) - g.y(i));
          break;
        case 4:
          g.fnx(k, i) = -1.0f;
          g.fny(k, i) = 0.0f;
          g.rx(k, i) = -g.dx(i) / 2.0f;
          g.ry(k, i) = g.y(nb) - g.y(i);
          g.dn(k, i) = std::fabs(g.x(nb) - g.x(i));
          break;
        default:
          diag_lib::diag_print_error("Problem calculating unit vectors for Cartesian grid");
      }
      // The offset of the face point from the normal through the centre.
      const float rnx = std::fabs(g.rx(k, i)) * g.fnx(k, i);
      const float rny = std::fabs(g.ry(k, i)) * g.fny(k, i);
      g.rpx(k, i) = g.rx(k, i) - rnx;
      g.rpy(k, i) = g.ry(k, i) - rny;
      g.dsxy(k, i) = g.ds(k, i) / g.dn(k, i);
    }
  }

  // Cell centres in the projection.
  g.xglob.allocate(nd);
  g.yglob.allocate(nd);
  const float a = g.gridangle * deg2rad_f;
  const float cosa = std::cos(a);
  const float sina = std::sin(a);
  for (int i = 1; i <= nd; ++i) {
    g.xglob(i) = g.x(i) * cosa - g.y(i) * sina + g.xorigin;
    g.yglob(i) = g.x(i) * sina + g.y(i) * cosa + g.yorigin;
  }

  const projection_type& p = g.gridproj;
  g.hprojtext = "\"" + name_of(g.hdatumnames, p.hdatum) + ", " + name_of(g.hsystemnames, p.hsystem) + ", ZONE " +
                ffmt::i(p.hzone, 4) + ", " + name_of(g.hunitsnames, p.hunits) + "\"";
  g.vprojtext = "\"" + name_of(g.vdatumnames, p.vdatum) + ", " + name_of(g.vunitsnames, p.vunits) + "\"";

  g.dzbx.allocate(nd);
  g.dzby.allocate(nd);
}

}  // namespace zefrin
