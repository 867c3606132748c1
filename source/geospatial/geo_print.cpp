// The grid summary and the ASCII copy of a Cartesian grid.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"

namespace zefrin {

namespace {

// Builds the grid summary as a list of text lines and writes a Cartesian grid out as a text file
// of cards. geo_print sends the summary to the diagnostics and, if asked, goes on to the file
// writer. Both take their data from the shared geo_def, which must be filled in before, and leave
// it unchanged. The writer collects the whole file in memory before opening it. Codes outside a
// name table turn into empty text rather than an error.
std::string name_of(const array1<std::string>& table, int code) {
  return (code >= table.lbound() && code <= table.ubound()) ? table(code) : std::string();
}

// Reals of the ASCII grid file: 1PE13.4, or 1PE16.8 when five digits would not give the value back
// (a projected origin such as 412345 m), so that the copy places and sizes the grid exactly.
std::string real_field(float v) {
  std::string s = ffmt::es(v, 13, 4);
  // Reading the text back decides the width: 25 survives as 2.5000E+01, whereas 412345 has six
  // digits and needs the longer form. That form carries nine significant digits, enough to restore
  // any finite float.
  if (std::strtof(s.c_str(), nullptr) != v) s = ffmt::es(v, 16, 8);
  return s;
}

}  // namespace

// Returns the lines instead of printing them, so the caller chooses where they go.
std::vector<std::string> geo_summary_lines() {
  const geo_def_t& g = geo_def;
  std::vector<std::string> out;
  out.emplace_back("");
  out.emplace_back("Grid ");
  std::string folder, base, ext;
  // Only the name and extension are shown; the folder is split off and not used.
  fileparts(g.grdfile, folder, base, ext);
  out.push_back("  Grid File:                   " + std::string(" ") + rtrim_blanks(base + "." + ext));
  if (g.igridtype == gridtype_cart || g.igridtype == gridtype_tel) {
    if (!rtrim_blanks(g.deppath).empty())
      out.push_back("  Depth Dataset:               " + std::string(" ") + rtrim_blanks(g.deppath));
    // The angle is shown turned the other way round: a gridangle of 30 appears as 330, and 0
    // appears as 360.
    out.push_back("  Orientation:                 " + ffmt::f(360.0f - g.gridangle, 8, 3) + " deg");
    out.push_back("  x-Origin:                    " + ffmt::f(g.xorigin, 13, 3) + " m");
    out.push_back("  y-Origin:                    " + ffmt::f(g.yorigin, 13, 3) + " m");
  }
  out.push_back("  Average Latitude:            " + ffmt::f(g.avglat, 6, 2) + " deg");
  // The total is ncellsD, which includes ghost cells, so it can exceed the active count on the
  // next line.
  out.push_back("  Total cells:                 " + ffmt::i(g.ncellsD, 0));
  out.push_back("  Active cells:                " + ffmt::i(g.ncells, 0));
  if (g.igridtype == gridtype_tel) {
    out.emplace_back("  Telescoping:                  ON");
    out.push_back("  Regular cells:              " + ffmt::i(g.nsimplecells, 0));
    out.push_back("  Joint cells:                " + ffmt::i(g.njointcells, 0));
  } else {
    out.emplace_back("  Telescoping:                  OFF");
  }
  const projection_type& p = g.gridproj;
  out.emplace_back("  Horizontal Projection");
  out.push_back("    Coordinate System:          " + rtrim_blanks(name_of(g.hsystemnames, p.hsystem)));
  // A local system has no datum or zone to show, so both lines are left out.
  if (p.hsystem != hsystem_local) {
    out.push_back("    Datum:                      " + rtrim_blanks(name_of(g.hdatumnames, p.hdatum)));
    out.push_back("    Zone:                       " + ffmt::i(p.hzone, 4));
  }
  out.push_back("    Units:                      " + rtrim_blanks(name_of(g.hunitsnames, p.hunits)));
  return out;
}

void geo_print(bool out_ascii_input, const std::string& outprefix) {
  diag_lib::diag_print_lines(geo_summary_lines());
  if (!out_ascii_input) return;
  diag_lib::diag_print_message("Writing ASCII grid file");
  grid_cart_write_ascii(outprefix);
}

void grid_cart_write_ascii(const std::string& outprefix) {
  const geo_def_t& g = geo_def;
  // Only a Cartesian grid has columns and rows to write.
  if (g.igridtype != gridtype_cart || g.ni < 1 || g.nj < 1 || g.ncells < 1) return;

  // One-line resolution cards only when every active cell and every column and row (inactive ones
  // included, which still place the columns after them) has the same size within 1 mm.
  bool uniform = true;
  // Sizes are compared with those of cell 1, not with the neighbouring cell, so small differences
  // cannot add up unnoticed along a row.
  for (int i = 1; i <= g.ncells; ++i)
    if (std::fabs(g.dx(1) - g.dx(i)) > 0.001f || std::fabs(g.dy(1) - g.dy(i)) > 0.001f) uniform = false;
  // coordsi holds running distances to the far side of each column, so coordsi(1) is the first
  // width and differences give the rest. For 10, 20, 35 the third column is 15 wide, 5 more than
  // the first, and the grid is not uniform.
  for (int i = 2; i <= g.ni; ++i)
    if (std::fabs(g.coordsi(i) - g.coordsi(i - 1) - g.coordsi(1)) > 0.001f) uniform = false;
  for (int j = 2; j <= g.nj; ++j)
    if (std::fabs(g.coordsj(j) - g.coordsj(j - 1) - g.coordsj(1)) > 0.001f) uniform = false;

  std::vector<std::string> lines;
  lines.push_back(std::string("GRID_TYPE                ") + (uniform ? "REGULAR" : "RECTILINEAR"));
  lines.push_back("GRID_VERSION             " + ffmt::f(1.0f, 4, 1));
  lines.push_back("GRID_MODIFICATION_NUMBER   " + ffmt::i(0, 5));
  // The same turned angle as in the summary, so both show one value for the grid.
  lines.push_back("GRID_ANGLE           " + real_field(360.0f - g.gridangle) + " 'deg'");
  lines.push_back("GRID_ORIGIN_X        " + real_field(g.xorigin) + " 'm'");
  lines.push_back("GRID_ORIGIN_Y        " + real_field(g.yorigin) + " 'm'");
  lines.push_back("GRID_NUMBER_CELLS_X  " + ffmt::i(g.ni, 6));
  lines.push_back("GRID_NUMBER_CELLS_Y  " + ffmt::i(g.nj, 6));
  if (!uniform) {
    lines.emplace_back("GRID_RESOLUTION_X_BEGIN");
    // The first width has no predecessor to subtract, so it is written on its own. Distances of
    // 10, 20, 35 give the widths 10, 10, 15, one for each of the ni columns.
    lines.push_back(real_field(g.coordsi(1)));
    for (int i = 1; i <= g.ni - 1; ++i) lines.push_back(real_field(g.coordsi(i + 1) - g.coordsi(i)));
    lines.emplace_back("GRID_RESOLUTION_X_END");
    lines.emplace_back("GRID_RESOLUTION_Y_BEGIN");
    lines.push_back(real_field(g.coordsj(1)));
    for (int j = 1; j <= g.nj - 1; ++j) lines.push_back(real_field(g.coordsj(j + 1) - g.coordsj(j)));
    lines.emplace_back("GRID_RESOLUTION_Y_END");
  } else {
    // One width stands for all columns here, which is why the check above had to include the
    // inactive ones.
    lines.push_back("GRID_RESOLUTION_X    " + real_field(g.coordsi(1)) + " m");
    lines.push_back("GRID_RESOLUTION_Y    " + real_field(g.coordsj(1)) + " m");
  }
  // Covers every column and row, active or not; full2active must therefore have an entry for each
  // of these cells.
  const int nfull = g.ni * g.nj;
  lines.emplace_back("GRID_DEPTHS_BEGIN");
  for (int cell = 1; cell <= nfull; ++cell) {
    const int k = g.full2active(cell);
    // Depth is the bed level with its sign changed, so a bed at -2.5 is written as 2.5. Inactive
    // cells have no bed level to look up and get -999.
    lines.push_back(real_field(k != 0 ? -g.zb(k) : -999.0f));
  }
  lines.emplace_back("GRID_DEPTHS_END");
  lines.emplace_back("GRID_ACTIVITY_BEGIN");
  // Goes through the cells in the same order as the depths, so the n-th flag belongs to the n-th
  // depth.
  for (int cell = 1; cell <= nfull; ++cell) lines.push_back(ffmt::i(g.full2active(cell) != 0 ? 1 : 0, 5));
  lines.emplace_back("GRID_ACTIVITY_END");

  // Blanks at the end of the prefix are dropped, as they would otherwise end up inside the file
  // name.
  const std::string name = rtrim_blanks(outprefix) + "_grid.cart";
  note_output(name, "grid dump");
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) out << l << '\n';
  // The stream is closed before the test, so that a failure while flushing the last lines is
  // reported as well.
  out.close();
  if (!out) diag_lib::diag_print_error("Could not write file: ", name);
}

}  // namespace zefrin
