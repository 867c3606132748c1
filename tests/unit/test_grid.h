// The one test-grid builder: a grid is written as the file a user would give and loaded through the run's
// own readers (geo_read_grid, then geo_init for the geometry), so every test and benchmark sees the grid
// record exactly as a run leaves it. Cartesian grids come from the options below; telescoping grids from
// cell records; meshes from ".2dm" text. Numbers are written with nine significant digits, so every
// float reaches the reader unchanged.
//
// Call after reset_all_blocks() and geo_default() (the test fixtures do both). The files go into the folder
// given, which the test owns; the grid file names in geo_def are left pointing at them.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"

namespace zefrin {

struct test_grid_options {
  int ni = 1, nj = 1;            // cells along x and y (taken from wx, wy when those are given)
  float dx = 1.0f, dy = 1.0f;    // uniform column and row widths ("GRID_RESOLUTION_X/Y")
  std::vector<float> wx, wy;     // column and row widths, written as cell edges ("GRID_COORDSI/J_BEGIN")
  std::vector<float> xedges, yedges;  // the cell edges themselves, used when given
  // Depth (m below the zero level) of grid-file cell (i, j); 1 m everywhere when unset.
  std::function<double(int i, int j)> depth;
  // Activity as rows from the top (row nj first): '#' inactive, anything else active. Empty: all active.
  std::vector<std::string> map;
  // Activity as a function of (i, j), used when set (and map is empty).
  std::function<bool(int i, int j)> active;
  // "GRID_ANGLE" in degrees as the file gives it; the grid's own angle is 360 minus it, so the default
  // leaves the grid unrotated with angle 0 (as "GRID_ANGLE 0.0" leaves it at 360).
  float angle = 360.0f;
  float xorigin = 0.0f, yorigin = 0.0f;  // "GRID_ORIGIN_X/Y"
};

// One record of a telescoping grid file: centre, size, neighbour ids (two per side, clockwise from the
// north side's western half; 0 none) and depth (-999 inactive).
struct test_tel_cell {
  float x, y, dx, dy;
  int nb[8];
  float depth;
};

inline std::string test_grid_real(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", v);
  return b;
}

// The ".cart" text of a Cartesian grid.
inline std::string test_cart_text(const test_grid_options& o) {
  // Edges as the running sums in float that the reader forms from widths.
  auto sums = [](const std::vector<float>& w) {
    std::vector<float> e;
    float x = 0.0f;
    for (float v : w) e.push_back(x += v);
    return e;
  };
  const std::vector<float> ex = o.xedges.empty() ? sums(o.wx) : o.xedges;
  const std::vector<float> ey = o.yedges.empty() ? sums(o.wy) : o.yedges;
  const int ni = ex.empty() ? o.ni : static_cast<int>(ex.size());
  const int nj = ey.empty() ? o.nj : static_cast<int>(ey.size());
  std::string s = "GRID_TYPE REGULAR\nGRID_VERSION 1.0\nGRID_MODIFICATION_NUMBER 0\n";
  s += "GRID_ANGLE " + test_grid_real(o.angle) + " 'deg'\n";
  s += "GRID_ORIGIN_X " + test_grid_real(o.xorigin) + " 'm'\nGRID_ORIGIN_Y " + test_grid_real(o.yorigin) + " 'm'\n";
  s += "GRID_NUMBER_CELLS_X " + std::to_string(ni) + "\nGRID_NUMBER_CELLS_Y " + std::to_string(nj) + "\n";
  auto edges = [&s](const char* begin, const char* end, const std::vector<float>& e) {
    s += std::string(begin) + "\n";
    for (float x : e) s += test_grid_real(x) + "\n";
    s += std::string(end) + "\n";
  };
  if (ex.empty())
    s += "GRID_RESOLUTION_X " + test_grid_real(o.dx) + " m\n";
  else
    edges("GRID_COORDSI_BEGIN", "GRID_COORDSI_END", ex);
  if (ey.empty())
    s += "GRID_RESOLUTION_Y " + test_grid_real(o.dy) + " m\n";
  else
    edges("GRID_COORDSJ_BEGIN", "GRID_COORDSJ_END", ey);
  std::string act = "GRID_ACTIVITY_BEGIN\n";
  s += "GRID_DEPTHS_BEGIN\n";
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      s += test_grid_real(static_cast<float>(o.depth ? o.depth(i, j) : 1.0)) + "\n";
      bool on = true;
      if (!o.map.empty())
        on = o.map[static_cast<std::size_t>(nj - j)][static_cast<std::size_t>(i - 1)] != '#';
      else if (o.active)
        on = o.active(i, j);
      act += on ? "1\n" : "0\n";
    }
  s += "GRID_DEPTHS_END\n" + act + "GRID_ACTIVITY_END\n";
  return s;
}

inline std::string test_grid_file(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

// Writes the Cartesian grid as file (a ".cart" name) and returns its path; for tests that run set-up
// from a control file naming it.
inline std::string test_write_cart(const std::filesystem::path& file, const test_grid_options& o) {
  return test_grid_file(file, test_cart_text(o));
}

// Writes folder/grid.cart and reads it as a run does; with geometry, the face geometry follows.
inline void test_load_cart(const std::filesystem::path& folder, const test_grid_options& o, bool geometry = true) {
  geo_def.igridtype = gridtype_cart;
  geo_def.grdfile = test_write_cart(folder / "grid.cart", o);
  geo_read_grid();
  if (geometry) geo_init();
}

// The same for a test without a folder of its own: the file goes into a fresh temporary folder, removed
// once the grid is read.
inline void test_load_cart(const test_grid_options& o, bool geometry = true) {
  static int serial = 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("zefrin_test_grid_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
  std::filesystem::create_directories(folder);
  test_load_cart(folder, o, geometry);
  std::filesystem::remove_all(folder);
}

// Writes folder/grid.tel with the text given and reads it as a run does; with geometry, the face
// geometry follows.
inline void test_load_tel(const std::filesystem::path& folder, const std::string& text, bool geometry = true) {
  geo_def.igridtype = gridtype_tel;
  geo_def.telfile = test_grid_file(folder / "grid.tel", text);
  geo_read_grid();
  if (geometry) geo_init();
}

// The same from cell records.
inline void test_load_tel(const std::filesystem::path& folder, const std::vector<test_tel_cell>& cells) {
  std::string s = "test telescoping grid\n0.0 0.0 0.0 " + std::to_string(cells.size()) + "\n";
  int id = 0;
  for (const test_tel_cell& c : cells) {
    s += std::to_string(++id) + " " + test_grid_real(c.x) + " " + test_grid_real(c.y) + " " + test_grid_real(c.dx) +
         " " + test_grid_real(c.dy);
    for (int nb : c.nb) s += " " + std::to_string(nb);
    s += " " + test_grid_real(c.depth) + "\n";
  }
  test_load_tel(folder, s);
}

// Writes folder/mesh.2dm with the text given and reads it as a run does, geometry included.
inline void test_load_2dm(const std::filesystem::path& folder, const std::string& text) {
  geo_def.igridtype = gridtype_mesh;
  geo_def.grdfile = test_grid_file(folder / "mesh.2dm", text);
  geo_read_grid();
  geo_init();
}

}  // namespace zefrin
