// Read-only views of the grid record for the hot loops: one struct at the top of a routine instead of a
// preamble of one view per array (`const geo_views gv;`, then `gv.c2c(k, i)`). It is made where it is used,
// not kept: a view is valid while its array is not allocated again, and set-up, the tests and the bed
// updates do that between calls; making one costs a few pointer copies per call, nothing per cell.
#pragma once

#include <utility>

#include "geospatial/geo_def.h"
#include "utilities/arrays.h"

namespace zefrin {

struct geo_views {
  int ncells = geo_def.ncells;
  int ncellsD = geo_def.ncellsD;
  // Cells: faces, centres, sizes, area, bed and its slopes.
  view1<const int> ncface = std::as_const(geo_def.ncface).view();
  view1<const int> nxyface = std::as_const(geo_def.nxyface).view();
  view1<const float> x = std::as_const(geo_def.x).view();
  view1<const float> y = std::as_const(geo_def.y).view();
  view1<const float> dx = std::as_const(geo_def.dx).view();
  view1<const float> dy = std::as_const(geo_def.dy).view();
  view1<const float> areap = std::as_const(geo_def.areap).view();
  view1<const float> zb = std::as_const(geo_def.zb).view();
  view1<const float> dzbx = std::as_const(geo_def.dzbx).view();
  view1<const float> dzby = std::as_const(geo_def.dzby).view();
  // Faces (k, i): neighbours, geometry, bed.
  view2<const int> c2c = std::as_const(geo_def.cell2cell).view();
  view2<const int> f2f = std::as_const(geo_def.face2face).view();
  view2<const int> kxyface = std::as_const(geo_def.kxyface).view();
  view2<const float> ds = std::as_const(geo_def.ds).view();
  view2<const float> dn = std::as_const(geo_def.dn).view();
  // Kept by meshes only (geo_def_t::face_dsx forms them on grids of rectangular cells): null views there.
  view2<const float> dsx = std::as_const(geo_def.dsx).view();
  view2<const float> dsy = std::as_const(geo_def.dsy).view();
  view2<const float> dsxy = std::as_const(geo_def.dsxy).view();
  view2<const float> fnx = std::as_const(geo_def.fnx).view();
  view2<const float> fny = std::as_const(geo_def.fny).view();
  view2<const float> rx = std::as_const(geo_def.rx).view();
  view2<const float> ry = std::as_const(geo_def.ry).view();
  view2<const float> rpx = std::as_const(geo_def.rpx).view();
  view2<const float> rpy = std::as_const(geo_def.rpy).view();
  view2<const float> zbk = std::as_const(geo_def.zbk).view();
};

}  // namespace zefrin
