// Interpolation between grids: coefficient tables built once per run, and the appliers that use them at
// every new source field.
//
// Builders walk their targets in order and give each the first placement rule that holds: a coincident
// centre, a rectangle or triangle of source centres (or a grid cell or element), else extrapolation from the
// nearest source value with the taper 0.5 + 0.5 cos(pi min(d, R) / R). Every rule is "the first item in
// the source's order that passes a 4-byte test" or "the nearest, the first on ties"; the builders take their
// candidates from bucket grids (spatial_index.h), so set-up grows about linearly with the sizes, and still
// give exactly the table a scan of every source item gives.
//
// Frames: a grid with origin (x0, y0) and angle a holds its local point (x, y) at
// X = x0 + x cos a - y sin a, Y = y0 + x sin a + y cos a.
//
// All tables are the caller's, allocated with the shapes given; arrays are 1-based as everywhere.
#pragma once

#include <span>

#include "boundaries/bnd_def.h"
#include "utilities/arrays.h"

namespace zefrin::interp_lib {

// ---- Shared kernels -----------------------------------------------------------------------------------

// Extrapolation taper: 1 at d = 0, 0.5 at R/2, 0 from R on; 0 for R <= 0.
float xtrapfunc(float d, float r);

// Linear (barycentric) weights w[0..2] of the point in the triangle xt, yt, computed on coordinates
// normalised by the triangle's bounding box. Weights that do not sum to 1 within 1e-5 stop the run.
void interp_coef_tri(float xp, float yp, std::span<const float> xt, std::span<const float> yt, std::span<float> w);

// Bilinear map of a quadrilateral (corners in order, corner 1 at (0,0), 2 at (1,0), 3 at (1,1), 4 at (0,1)):
// x = a1 + a2 l + a3 m + a4 l m, likewise y with b.
void interp_quad_mapping(std::span<const float> x, std::span<const float> y, std::span<float> a, std::span<float> b);
// Corner weights of the point, all 0 when it lies outside the quadrilateral. On a parallelogram (no
// quadratic term) the linear equation is solved instead.
void interp_quad_bilinear_coef(std::span<const float> a, std::span<const float> b, float xp, float yp,
                               std::span<float> w);

// ---- Flow grid (Cartesian or telescoping) to wave grid ---------------------------------------------------
//
// index(1, i, j) is the kind: 1 coincident centre, 4 rectangle of centres (m, E, NE, N), 3 triangle of
// centres (m and two consecutive face neighbours), 0 outside with the nearest active cell on an open
// boundary string (taper weight), -1 outside elsewhere with the nearest ghost cell (taper weight);
// index(2..5, i, j) the cells, weight(1..4, i, j) their weights. index (5, nx, ny), weight (4, nx, ny).
void interp_coef_tel2cart(int ncells, int ncellsD, int nmaxfaces, float xorigin, float yorigin, float gridangle,
                          const array1<float>& x, const array1<float>& y, const array1<float>& dx,
                          const array1<float>& dy, const array2<int>& cell2cell, const array2<int>& facedir,
                          const array1<int>& ncface, int nx, int ny, float x0, float y0, float azimuth,
                          const array1<float>& xw, const array1<float>& yw, float r, int nbndstr,
                          const array1<bndstr_type>& bndstr, array3<int>& index, array3<float>& weight);

// Wave field f (nx, ny) from the flow field: kinds > 0 the weighted mean of the wet cells (default value
// when their weights sum to 1e-6 or less); kind 0 by mode (1 taper times the value, 2 blend with what f
// holds, 3 the value; default at a dry cell; 0 or another mode: unchanged); kind -1 unchanged.
void interp_scal_tel2cart(int ncellsD, const array1<float>& phi, const array1<int>& iwet, int nx, int ny,
                          const array3<int>& index, const array3<float>& weight, array2<float>& f, float defval,
                          int mode);
void interp_vec_tel2cart(int ncellsD, const array1<float>& phix, const array1<float>& phiy, const array1<int>& iwet,
                         int nx, int ny, const array3<int>& index, const array3<float>& weight, array2<float>& fx,
                         array2<float>& fy, float defval, int mode);

// ---- Wave grid to flow cells and to points -----------------------------------------------------------
//
// index(1:2, m) the wave cell (i, j), or (-i, -j) of the nearest perimeter centre outside the wave grid;
// weight(1:4, m) for the corners (i, j), (i+1, j), (i+1, j+1), (i, j+1). Column and row centres must
// increase (as centres built from positive sizes do).
void interp_coef_cart2tel(int nx, int ny, float x0, float y0, float azimuth, const array1<float>& xw,
                          const array1<float>& yw, const array1<float>& dxw, const array1<float>& dyw, int ncalc,
                          int ndim, float xorigin, float yorigin, float gridangle, const array1<float>& x,
                          const array1<float>& y, float r, array2<int>& index, array2<float>& weight);
// The same rules for points given in the wave grid's projection (the perimeter is searched column by
// column, then row by row).
void interp_coef_cart2pts(int nx, int ny, float x0, float y0, float azimuth, const array1<float>& xc,
                          const array1<float>& yc, const array1<float>& width, const array1<float>& height, int ndim,
                          int npts, const array1<float>& xp, const array1<float>& yp, float r, array2<int>& index,
                          array2<float>& weight);
void interp_scal_cart2tel(int nx, int ny, const array2<float>& f, const array2<int>& iwetw, const array2<int>& index,
                          const array2<float>& weight, int ncalc, int ndim, array1<float>& phi, float defval,
                          int mode);
void interp_vec_cart2tel(int nx, int ny, const array2<float>& fx, const array2<float>& fy, const array2<int>& iwetw,
                         const array2<int>& index, const array2<float>& weight, int ncalc, int ndim,
                         array1<float>& phix, array1<float>& phiy, float defval, int mode);

// ---- Grids of cells and triangle meshes to points and listed cells ----------------------------------------
//
// index(1, k) the method code: 1 coincident centre, 4 rectangle (m, E, NE, N), 3 triangle, 0 extrapolated
// from the nearest active cell; index(2..5, k) the cells; weight(1..4, k). (5, npts) and (4, npts).
void interp_coef_tel2pts(int ncells, int ncellsD, int nmaxfaces, float x0, float y0, float angle,
                         const array1<float>& x, const array1<float>& y, const array1<float>& dx,
                         const array1<float>& dy, const array2<int>& cell2cell, const array2<int>& facedir,
                         const array1<int>& ncface, int npts, const array1<float>& xp, const array1<float>& yp,
                         float r, array2<int>& index, array2<float>& weight);
// Targets are the listed cells of a second grid; every source cell holding the point has its triangles
// tried, in id order. Row k belongs to the k-th listed cell.
void interp_coef_tel2tel(int ncells, int ncellsD, int nmaxfaces, float x0, float y0, float angle,
                         const array1<float>& x, const array1<float>& y, const array1<float>& dx,
                         const array1<float>& dy, const array2<int>& cell2cell, const array2<int>& facedir,
                         const array1<int>& ncface, int tdim, int tncells, float tx0, float ty0, float tangle,
                         const array1<float>& tx, const array1<float>& ty, float r, int nlist,
                         const array1<int>& list, array2<int>& index, array2<float>& weight);
// Triangle mesh nodes to points: index(1, k) 3 (element's nodes in 2..4, linear weights) or 0 (nearest
// node in 2, taper weight). index (4, npts), weight (3, npts).
void interp_coef_tri2pts(int ne, int np, const array1<float>& xn, const array1<float>& yn, const array2<int>& conn,
                         int npts, const array1<float>& xp, const array1<float>& yp, float r, array2<int>& index,
                         array2<float>& weight);
// The same for listed cells of a grid of cells; index (5, nlist), weight (4, nlist).
void interp_coef_tri2tel(int ne, int np, const array1<float>& xn, const array1<float>& yn, const array2<int>& conn,
                         int tdim, float tx0, float ty0, float tangle, const array1<float>& tx,
                         const array1<float>& ty, float r, int nlist, const array1<int>& list, array2<int>& index,
                         array2<float>& weight);

// ---- Polygon mesh to wave grid -----------------------------------------------------------------------
//
// index(0, i, j) = np cells, index(1..np, i, j) their ids, weight(1..np, i, j) their weights;
// index (0:nmaxnodecells, nx, ny), weight (nmaxnodecells, nx, ny). Prints the progress table and writes
// "Poly2cart.xyz" (X, Y and the placing method of every wave point) in the working folder. The matching
// tolerance is a tenth of the square root of geo_def.areamin.
void interp_coef_poly2cart(int ncells, int ncellsD, int nmaxfaces, const array1<float>& x, const array1<float>& y,
                           const array1<int>& ncface, const array2<int>& cell2cell, int nnodes, int nmaxnodecells,
                           const array1<int>& nncell, const array2<int>& node2cell, int nx, int ny, float x0,
                           float y0, float azimuth, const array1<float>& xc, const array1<float>& yc, float r,
                           array3<int>& index, array3<float>& weight);
// Inverse-distance weights w[0..np-1] of the point in the polygon's normalised bounding box (w beyond np,
// up to nmax, set to 0). Weights that do not sum to 1 within 1e-4 stop the run.
void interp_coef_poly(float xi, float yi, int nmax, int np, std::span<const float> xp, std::span<const float> yp,
                      std::span<float> w);
// Wave field from a polygon table: the weighted mean of the wet cells of each point, the default value
// where their weights sum to 1e-6 or less.
void interp_scal_poly2cart(int ncellsD, const array1<float>& phi, const array1<int>& iwet, int nx, int ny,
                           const array3<int>& index, const array3<float>& weight, array2<float>& f, float defval);
void interp_vec_poly2cart(int ncellsD, const array1<float>& phix, const array1<float>& phiy,
                          const array1<int>& iwet, int nx, int ny, const array3<int>& index,
                          const array3<float>& weight, array2<float>& fx, array2<float>& fy, float defval);

// ---- Curvilinear (met) grids ------------------------------------------------------------------------
//
// Grid cell (i, j) has the nodes q1 (i, j), q2 (i+1, j), q3 (i, j+1), q4 (i+1, j+1); index(1:2, k) = (i, j),
// weight(1:4, k) the weights of q1..q4. A pair whose product is 0 has no coefficients. Each target is
// sought first in the 3 x 3 cells around the last one placed, the window widening by a cell a side until
// the whole grid.
//
// Points: a point that no cell holds gets a warning and the nearest node: the pair (min(i, ni-1),
// min(j, nj-1)) with weight 1 on that node's corner. Rows of points placed or extrapolated are written
// whole; the caller clears the tables.
void interp_coef_curv2pts(int ni, int nj, const array2<float>& xg, const array2<float>& yg, int ndim, int n,
                          const array1<float>& xp, const array1<float>& yp, array2<int>& index,
                          array2<float>& weight);
// Listed cells of a grid of cells: each widening is reported ("  Expanding search: "), and a cell no grid
// cell holds is reported and its rows left as they were.
void interp_coef_curv2tel(int ni, int nj, const array2<float>& xg, const array2<float>& yg, int tdim, float x0,
                          float y0, float angle, const array1<float>& x, const array1<float>& y, int nlist,
                          const array1<int>& list, array2<int>& index, array2<float>& weight);
// Weighted mean of the valid corners (|v - missing| > 0.001, lower < v < upper), the default value where
// there are none or the pair has a zero.
void interp_scal_curv2tel(int ni, int nj, int ndim, int n, const array2<int>& index, const array2<float>& weight,
                          float missing, float lower, float upper, float defval, const array2<float>& field,
                          array1<float>& result);
// A vector corner counts only when both components are valid.
void interp_vec_curv2tel(int ni, int nj, int ndim, int n, const array2<int>& index, const array2<float>& weight,
                         float missing, float lower, float upper, float defval, const array2<float>& fx,
                         array1<float>& rx, const array2<float>& fy, array1<float>& ry);
// Scalar, or vector when field2 and result2 are given.
void interp_curv2pts(int ni, int nj, int n, const array2<int>& index, const array2<float>& weight, float missing,
                     float lower, float upper, float defval, const array2<float>& field, array1<float>& result,
                     const array2<float>* field2 = nullptr, array1<float>* result2 = nullptr);

}  // namespace zefrin::interp_lib
