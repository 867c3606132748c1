// Grid library routines that work on their arguments only: the projection record's fixed states, planar
// geometry of triangles, quadrilaterals and polygon cells, TARVEN triangle-grid files and sub-meshes, and
// the State Plane zone-name table.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "geospatial/projection_type.h"
#include "utilities/arrays.h"

namespace zefrin::geo_lib {

// LOCAL datum and system, METERS, vertical LOCAL in METERS with offset 0. hzone keeps its value.
void proj_default(projection_type& proj);

// Every code field and the offset set to value, marking a record not yet given; hzone keeps its value.
void proj_undef(int value, projection_type& proj);

// ---- Planar geometry ----------------------------------------------------------------------------------
//
// Vertex k of a shape is x[k-1], y[k-1]. Every area and cross product is formed on coordinates shifted by
// the smallest x and y of the vertices involved, so that projected coordinates with large offsets keep
// their digits in 4 bytes. Polygons: nmax is the capacity of the vertex lists, n the vertices used; side
// k runs from vertex k to k+1 and side n closes back to vertex 1, in either sense of rotation. The routines
// are pure and allocate nothing for cells of up to 32 vertices, so they may run in parallel loops.

float triangle_area(std::span<const float> x, std::span<const float> y);
float quad_area(std::span<const float> x, std::span<const float> y);
float poly_area(int nmax, int n, std::span<const float> x, std::span<const float> y);

// True when the point lies in the triangle or on its edges (sum of the sub-triangle areas within 1e-4 of
// the area); a degenerate triangle (area <= 1e-15) contains nothing. area < 0 means "compute it".
bool intriangle(float xp, float yp, std::span<const float> x, std::span<const float> y, float area = -1.0f);
// Quadrilateral: sum of the four sub-triangle areas within 0.001 of the area (strictly).
bool inquad(float xp, float yp, std::span<const float> x, std::span<const float> y, float area = -1.0f);
// Polygon by the area test (right for convex polygons).
bool inpolyold(float xp, float yp, int nmax, int n, std::span<const float> x, std::span<const float> y,
               float area = -1.0f);
// Polygon by the crossing test on its vertices ordered by bearing around their mean, so the answer does
// not depend on the order they are listed in. Left and lower edges are inside, right and upper outside.
bool inpoly(float xp, float yp, int nmax, int n, std::span<const float> x, std::span<const float> y);
// Reorders the vertices by their bearing from the vertex mean (from +y towards +x), ascending.
void poly_sort(int nmax, int n, std::span<float> x, std::span<float> y);

// Intersection of the line through (x1,y1),(x2,y2) with the line through (x3,y3),(x4,y4): flag -1 when
// parallel (xi = yi = 0), 0 when the point lies strictly inside both segments' coordinate ranges, else 1.
void line_line_intercept(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& xi,
                         float& yi, int& flag);

// Geometry of one side of a polygon cell: outward unit normal, length and length vector, the vector from
// the centroid to the side midpoint and its split into a normal part (rn) and an in-side part (rp).
template <class T>
struct poly_side_t {
  T fnx{}, fny{}, ds{}, dsx{}, dsy{}, rx{}, ry{}, rnx{}, rny{}, rpx{}, rpy{};
};
using poly_side = poly_side_t<float>;

// Area (non-negative), area centroid and per-side geometry of one polygon cell (sides[k-1] is side k).
// On a strongly skewed cell the split point is moved to where the segment from the side midpoint towards
// the centroid line leaves the cell, so that the in-side part stays inside; rn + rp = r always.
void polyvar(int nmax, int n, std::span<const float> x, std::span<const float> y, float& area, float& xc, float& yc,
             std::span<poly_side> sides);
// The same computed in 8 bytes; the mesh geometry uses it on the node coordinates as read.
void polyvar(int nmax, int n, std::span<const double> x, std::span<const double> y, double& area, double& xc,
             double& yc, std::span<poly_side_t<double>> sides);
bool inpoly(double xp, double yp, int nmax, int n, std::span<const double> x, std::span<const double> y);
void line_line_intercept(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         double& xi, double& yi, int& flag);

// ---- TARVEN triangle grid files ------------------------------------------------------------------------

// Reads a TARVEN grid file: title, "ne np", np node lines (number, x, y, depth; taken by position) and ne
// element lines (number = position, node count, three node ids). The arrays are (re)allocated: x, y, dep
// with np entries, conn (3, ne). A missing file, an unreadable line, an element out of sequence or a node
// id outside 1..np ends the run naming the file.
void read_grid14(const std::string& filename, int& ne, int& np, array1<float>& x, array1<float>& y,
                 array1<float>& dep, array2<int>& conn);

// Writes the mesh in the same layout: counts in 6 columns, node lines of F20.10 values, element lines of
// 6-column ids. Numbers are always separated by a blank and fields widen for values that do not fit, so
// what is written can always be read back.
void write_grid14(const std::string& filename, const std::string& title, int ne, int np, const array1<float>& x,
                  const array1<float>& y, const array1<float>& dep, const array2<int>& conn);

// The triangles with at least one node inside the rectangle (closed bounds) and their nodes, numbered in
// ascending order of the full mesh; nodemap(k) is the full-mesh number of sub-mesh node k.
void trisubrect(int ne, int np, const array1<float>& x, const array1<float>& y, const array1<float>& dep,
                const array2<int>& conn, float xmin, float xmax, float ymin, float ymax, int& sub_ne, int& sub_np,
                array1<float>& sub_x, array1<float>& sub_y, array1<float>& sub_dep, array2<int>& sub_conn,
                array1<int>& nodemap);

// ---- State Plane zone names --------------------------------------------------------------------------

struct spzonename_type {
  std::string name;  // upper case with blanks, e.g. "ALABAMA EAST ZONE"
  std::string code;  // four digits with leading zero, e.g. "0101"
  std::string utm;   // UTM zones the zone lies in (10 characters at most)
};

// The 127 rows of the zone-name table.
std::vector<spzonename_type> zones_create();

// Zone code of a zone name written with blanks or underscores, in any case; code is left unchanged when
// the name is not in the table.
void zone2fip(const std::string& zonename, std::string& code);

}  // namespace zefrin::geo_lib
