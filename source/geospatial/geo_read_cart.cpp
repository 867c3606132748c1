// The ASCII Cartesian grid file (".cart") and the numbering of a Cartesian grid's active and ghost cells.
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "input/card_scalar.h"
#include "input/in_lib_items.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin {

namespace {

constexpr int keyword_len = 37;
// Limits the passes of the card loop; lines consumed inside a block by its reader are not counted.
constexpr long max_card_lines = 10000000;

const char* const msg_res_x = "Problem reading grid resolution in x-direction";
const char* const msg_res_y = "Problem reading grid resolution in y-direction";
const char* const msg_depths = "Problem reading water depths";
const char* const msg_activity = "Problem reading cell activity";

std::string at_line(const card_file& f) { return "   at line " + std::to_string(f.last_line_number()); }

template <class... P>
[[noreturn]] void fail(const card_file& f, const std::string& what, const P&... detail) {
  diag_lib::diag_print_error(what, in_lib::file_piece(f), at_line(f), detail...);
}

[[noreturn]] void fail_at_end(const card_file& f, const std::string& what) {
  diag_lib::diag_print_error(what, in_lib::file_piece(f), "   at the end of the file");
}

// The range is tested in double because converting a double beyond the float range is undefined.
// 1e39 is refused here instead of being narrowed.
bool to_float(const std::string& item, float& x) {
  double v = 0.0;
  if (!parse_real_item(item, v) || !std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX)) return false;
  x = static_cast<float>(v);
  return true;
}

bool to_int(const std::string& item, int& x) {
  long long v = 0;
  if (!parse_int_item(item, v) || v < INT_MIN || v > INT_MAX) return false;
  x = static_cast<int>(v);
  return true;
}

// One name for both types lets read_block_values serve the float depths and the integer cell
// types.
bool to_value(const std::string& item, float& x) { return to_float(item, x); }
bool to_value(const std::string& item, int& x) { return to_int(item, x); }

// Reads n values in free format over as many lines as they take, into out(1..n). Every value must be
// present and valid: a null value, a lone slash or an item that is no number is an error, and so is a
// value beyond the n-th on the last line. Blank lines are passed over.
template <class T>
void read_block_values(card_file& f, int n, array1<T>& out, const char* what, double limit = HUGE_VAL,
                       const char* beyond = nullptr) {
  // A null value, as between two commas, leaves the item as it was, so finding this character
  // still there shows that nothing was given.
  const std::string sentinel(1, '\x01');
  int count = 0;
  std::string line;
  while (count < n) {
    if (!f.read_line(line)) fail_at_end(f, what);
    list_reader r(line);
    while (count < n) {
      std::string item = sentinel;
      r.read(item);
      // The line is used up; the outer loop fetches the next one and count carries on.
      if (r.status() == io_end) break;
      if (r.status() != io_ok || r.slashed() || item == sentinel) fail(f, what, "  A value is missing");
      T v{};
      if (!to_value(item, v)) fail(f, what, "  Not a valid number: " + item);
      // The default limit is infinite, so this cannot fire without one. A caller that passes a
      // limit must pass beyond too, since a string is built from it.
      if (std::fabs(static_cast<double>(v)) > limit) fail(f, what, "  " + std::string(beyond) + ": " + item);
      out(++count) = v;
    }
    // One more read has to hit the end of the line. With n = 6 and four values per line, the
    // second line may hold only two.
    if (count == n) {
      std::string extra = sentinel;
      r.read(extra);
      if (r.status() != io_end) fail(f, what, "  More values than the " + std::to_string(n) + " cells of the block");
    }
  }
}

// The line after a block's values must close it: its first word ends in "END".
void read_block_end(card_file& f, const char* what, int n) {
  std::string line;
  if (!f.read_line(line)) fail_at_end(f, what);
  std::string word;
  list_read_text(line, text_item{word, keyword_len});
  // The length is tested first because size() - 3 would wrap round for a shorter word.
  const bool is_end = word.size() >= 3 && word.compare(word.size() - 3, 3, "END") == 0;
  if (!is_end) fail(f, what, "  Expected the end of the block after " + std::to_string(n) + " values");
}

// Running sums of one width per line: the first value of each of n lines.
void read_width_lines(card_file& f, int n, array1<float>& edges, const char* what) {
  edges.allocate(n);
  std::string line;
  for (int i = 1; i <= n; ++i) {
    if (!f.read_line(line)) fail_at_end(f, what);
    float w = 0.0f;
    if (list_read_text(line, w) != io_ok) fail(f, what, "  A cell width is missing or not a number");
    // Written as "not greater" so that a NaN is refused as well.
    if (!(w > 0.0f) || !std::isfinite(w)) fail(f, what, "  Cell widths must be positive finite numbers");
    // Edges are distances from the grid origin to the far side of each cell: widths 10, 20, 30
    // give 10, 30, 60.
    edges(i) = i == 1 ? w : edges(i - 1) + w;
  }
  read_block_end(f, what, n);
}

// Edges given directly: n values in free format, each beyond the one before.
void read_edge_values(card_file& f, int n, array1<float>& edges, const char* what) {
  edges.allocate(n);
  read_block_values(f, n, edges, what);
  for (int i = 1; i <= n; ++i) {
    const float before = i == 1 ? 0.0f : edges(i - 1);
    // The origin itself is not listed, so the first edge is compared with 0. Strict increase keeps
    // every width that geo_cart derives from these edges from being zero or negative in the file's
    // own values.
    if (!(edges(i) > before)) fail(f, what, "  Cell edges must increase from the grid origin");
  }
  read_block_end(f, what, n);
}

// Uniform widths from a one-line card: n cells of the given width.
void uniform_edges(int n, float w, array1<float>& edges) {
  // Adds the width step by step, as read_width_lines does, so equal widths give the same sums
  // whichever card is used.
  edges.allocate(n);
  for (int i = 1; i <= n; ++i) edges(i) = i == 1 ? w : edges(i - 1) + w;
}

}  // namespace

// Reads the cards into geo_def, fills in cell activity when the file gives none, and calls
// geo_cart to number the cells. Cards may come in any order, except that a cell count must precede
// the blocks sized by it.
void read_grid_cart() {
  geo_def_t& g = geo_def;
  g.nmaxfaces = 4;
  g.nmaxdirfaces = 2;

  std::error_code ec;
  if (!std::filesystem::is_regular_file(g.grdfile, ec))
    diag_lib::diag_print_error("Grid file: ", g.grdfile, "  not found.");
  card_file f;
  if (!f.open(g.grdfile)) diag_lib::diag_print_error("Could not open file: ", g.grdfile);
  diag_lib::where at = f.place();

  // Cleared so that values from an earlier grid cannot pass the checks on counts and arrays
  // further down.
  g.ni = 0;
  g.nj = 0;
  g.coordsi.deallocate();
  g.coordsj.deallocate();
  g.griddepth.deallocate();
  g.celltypes.deallocate();
  bool ni_used = false, nj_used = false;  // a block sized by the count has been read
  bool have_activity = false;

  std::string line;
  for (long ncard = 0; ncard < max_card_lines && f.read_line(line); ++ncard) {
    std::string card;
    list_read_text(line, text_item{card, keyword_len});

    // A number on a one-line card; unreadable is an error naming the line.
    auto card_number = [&](auto& v) {
      std::string kw;
      if (list_read_text(line, text_item{kw, keyword_len}, v) != io_ok)
        fail(f, "Problem reading grid file card: " + card);
    };
    auto card_scalar_value = [&](const char* units) {
      float v = 0.0f;
      card_number(v);
      int ierr = 0;
      card_scalar(f, units, units, v, ierr);
      return v;
    };
    auto cell_count = [&](int& count, bool used) {
      int n = 0;
      card_number(n);
      if (n < 1) fail(f, "Problem reading grid file card: " + card, "  The number of cells must be at least 1");
      // Repeating a count is accepted as long as it is the same; a new value would no longer fit
      // the arrays already sized by the old one.
      if (used && n != count)
        fail(f, "Problem reading grid file card: " + card,
             "  The number of cells changed after the blocks that use it");
      count = n;
    };
    auto need_counts = [&](bool x, bool y, const char* what) {
      if ((x && g.ni < 1) || (y && g.nj < 1))
        fail(f, what, "  GRID_NUMBER_CELLS_X and GRID_NUMBER_CELLS_Y must come before the blocks");
      // Multiplied in 64 bits because the product is later formed as an int: 50000 by 50000 is
      // 2.5e9, beyond 2147483647. While one count is still 0 the product is 0 and passes; the
      // depth block needs both.
      if (static_cast<long long>(g.ni) * g.nj > INT_MAX) fail(f, what, "  Too many cells");
    };

    if (card == "GRID_TYPE") {
      // Read and not used.
    } else if (card == "GRID_MODIFICATION_NUMBER") {
      int modnum = 0;
      card_number(modnum);  // checked; the run's number comes from the control file
    } else if (card == "GRID_ANGLE") {
      // Turns the angle the other way round: 30 is stored as 330, and 0 as 360, not 0.
      g.gridangle = 360.0f - card_scalar_value("deg");
    } else if (card == "GRID_ORIGIN_X") {
      g.xorigin = card_scalar_value("m");
    } else if (card == "GRID_ORIGIN_Y") {
      g.yorigin = card_scalar_value("m");
    } else if (card == "GRID_NUMBER_CELLS_X") {
      cell_count(g.ni, ni_used);
    } else if (card == "GRID_NUMBER_CELLS_Y") {
      cell_count(g.nj, nj_used);
    } else if (card == "GRID_RESOLUTION_X") {
      need_counts(true, false, msg_res_x);
      const float w = card_scalar_value("m");
      if (!(w > 0.0f)) fail(f, msg_res_x, "  Cell widths must be positive");
      uniform_edges(g.ni, w, g.coordsi);
      ni_used = true;
    } else if (card == "GRID_RESOLUTION_Y") {
      need_counts(false, true, msg_res_y);
      const float w = card_scalar_value("m");
      if (!(w > 0.0f)) fail(f, msg_res_y, "  Cell widths must be positive");
      uniform_edges(g.nj, w, g.coordsj);
      nj_used = true;
    } else if (card == "GRID_RESOLUTION_X_BEGIN") {
      need_counts(true, false, msg_res_x);
      read_width_lines(f, g.ni, g.coordsi, msg_res_x);
      ni_used = true;
    } else if (card == "GRID_RESOLUTION_Y_BEGIN") {
      need_counts(false, true, msg_res_y);
      read_width_lines(f, g.nj, g.coordsj, msg_res_y);
      nj_used = true;
    } else if (card == "GRID_COORDSI_BEGIN" || card == "GRID_COORDS_I_BEGIN") {
      need_counts(true, false, msg_res_x);
      read_edge_values(f, g.ni, g.coordsi, msg_res_x);
      ni_used = true;
    } else if (card == "GRID_COORDSJ_BEGIN" || card == "GRID_COORDS_J_BEGIN") {
      need_counts(false, true, msg_res_y);
      read_edge_values(f, g.nj, g.coordsj, msg_res_y);
      nj_used = true;
    } else if (card == "GRID_DEPTHS_BEGIN") {
      need_counts(true, true, msg_depths);
      // Values run along x first and then along y, the order in which geo_cart computes its full
      // index.
      g.ncellsfull = g.ni * g.nj;
      g.griddepth.allocate(g.ncellsfull);
      // No water is 100 km deep: a value beyond is a mistyped number, which the flow would only meet as
      // a divergent step.
      read_block_values(f, g.ncellsfull, g.griddepth, msg_depths, 1.0e5, "Depths must lie within 100000 m");
      read_block_end(f, msg_depths, g.ncellsfull);
      ni_used = nj_used = true;
    } else if (card == "GRID_ACTIVITY_BEGIN" || card == "GRID_ACTIVE_BEGIN") {
      need_counts(true, true, msg_activity);
      g.ncellsfull = g.ni * g.nj;
      g.celltypes.allocate(g.ncellsfull);
      read_block_values(f, g.ncellsfull, g.celltypes, msg_activity);
      read_block_end(f, msg_activity, g.ncellsfull);
      have_activity = true;
      ni_used = nj_used = true;
    }
    // Any other first word (comments, blank lines, GRID_VERSION) is passed over.
  }

  at.set_line(0);  // read: what follows checks the grid as a whole
  if (g.ni < 1 || g.nj < 1)
    diag_lib::diag_print_error("Grid file: ", g.grdfile,
                               "  has no cell counts (GRID_NUMBER_CELLS_X and GRID_NUMBER_CELLS_Y).");
  if (!g.coordsi.allocated())
    diag_lib::diag_print_error("Grid file: ", g.grdfile, "  has no column widths (GRID_RESOLUTION_X).");
  if (!g.coordsj.allocated())
    diag_lib::diag_print_error("Grid file: ", g.grdfile, "  has no row widths (GRID_RESOLUTION_Y).");
  if (!g.griddepth.allocated())
    diag_lib::diag_print_error("Grid file: ", g.grdfile, "  has no depths (GRID_DEPTHS_BEGIN).");

  // The int product cannot overflow here: the depth block is required, it checks the product, and
  // it locks both counts.
  g.ncellsfull = g.ni * g.nj;
  if (!have_activity) {
    // Without an activity block the cells without depth (-999) are the inactive ones.
    g.celltypes.allocate(g.ncellsfull);
    // Less than 1 either side of -999 counts as inactive: -999.4 gives 0, while -1000 and -5 give
    // 1. With an activity block the depths are not consulted for this.
    for (int k = 1; k <= g.ncellsfull; ++k) g.celltypes(k) = std::fabs(g.griddepth(k) + 999.0f) < 1.0f ? 0 : 1;
  }
  geo_cart();
}

// Numbers the active cells 1..ncells and the ghost cells after them up to ncellsD, in separate
// passes: count, fill, link neighbours, add ghosts. It frees celltypes and griddepth on the way,
// so a second call needs them filled again.
void geo_cart() {
  geo_def_t& g = geo_def;
  g.nmaxfaces = 4;
  g.nmaxdirfaces = 2;
  const int ni = g.ni;
  const int nj = g.nj;
  if (ni < 1 || nj < 1 || g.ncellsfull != ni * nj || g.celltypes.size() != g.ncellsfull ||
      g.griddepth.size() != g.ncellsfull || g.coordsi.size() != ni || g.coordsj.size() != nj)
    diag_lib::diag_print_error("Grid structure is not understood by this code", "  in file: " + g.grdfile);

  // full2active gives 0 for an inactive cell. active2full is its inverse, sized for the case that
  // all cells are active; only its first ncells entries are set.
  g.full2active.allocate(g.ncellsfull);
  g.active2full.allocate(g.ncellsfull);
  // Indices start at 1 and i runs fastest: with ni = 4, cell (3, 2) is 3 + 4 * 1 = 7.
  auto kfull = [ni](int i, int j) { return i + ni * (j - 1); };
  // Zero and negative types both count as inactive.
  auto active = [&](int i, int j) { return g.celltypes(kfull(i, j)) > 0; };

  g.ncells = 0;
  int nghost = 0;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      if (!active(i, j)) continue;
      ++g.ncells;
      // Each open side gets its own ghost, so an inactive cell between two active ones is counted
      // twice. The grid edge is tested first to keep active() within bounds. A 3 by 1 grid, all
      // active, has 3 + 3 + 2 = 8 ghosts.
      if (j == nj || !active(i, j + 1)) ++nghost;
      if (i == ni || !active(i + 1, j)) ++nghost;
      if (j == 1 || !active(i, j - 1)) ++nghost;
      if (i == 1 || !active(i - 1, j)) ++nghost;
    }
  }
  if (g.ncells == 0) diag_lib::diag_print_error("Grid file: ", g.grdfile, "  has no active cells.");
  g.ncellsD = g.ncells + nghost;
  const int nd = g.ncellsD;

  g.icell.allocate(nd);
  g.jcell.allocate(nd);
  g.zb.allocate(nd);
  g.x.allocate(nd);
  g.y.allocate(nd);
  g.dx.allocate(nd);
  g.dy.allocate(nd);
  g.zbk.allocate(g.nmaxfaces, nd);

  int n = 0;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const int k = kfull(i, j);
      if (!active(i, j)) {
        g.full2active(k) = 0;
        continue;
      }
      ++n;
      g.full2active(k) = n;
      g.active2full(n) = k;
      g.icell(n) = i;
      g.jcell(n) = j;
      // Depth is positive downwards and zb upwards: a depth of 5 becomes a bed level of -5.
      g.zb(n) = -g.griddepth(k);
      // Widths are recovered as differences of edges. With edges 10, 30, 60, cell 2 has dx = 20
      // and its centre at 30 - 10 = 20.
      g.dx(n) = i == 1 ? g.coordsi(1) : g.coordsi(i) - g.coordsi(i - 1);
      g.dy(n) = j == 1 ? g.coordsj(1) : g.coordsj(j) - g.coordsj(j - 1);
      g.x(n) = g.coordsi(i) - g.dx(n) / 2.0f;
      g.y(n) = g.coordsj(j) - g.dy(n) / 2.0f;
    }
  }

  // The ghost loop reads 0 as "no neighbour", so it depends on the entries not set below being 0
  // after allocate.
  g.cell2cell.allocate(4, nd);
  for (int m = 1; m <= g.ncells; ++m) {
    const int i = g.icell(m);
    const int j = g.jcell(m);
    // The face order is fixed here: 1 towards larger j, 2 larger i, 3 smaller j, 4 smaller i. The
    // ghost count and the switch below follow the same sides.
    if (j < nj && active(i, j + 1)) g.cell2cell(1, m) = g.full2active(kfull(i, j + 1));
    if (i < ni && active(i + 1, j)) g.cell2cell(2, m) = g.full2active(kfull(i + 1, j));
    if (j > 1 && active(i, j - 1)) g.cell2cell(3, m) = g.full2active(kfull(i, j - 1));
    if (i > 1 && active(i - 1, j)) g.cell2cell(4, m) = g.full2active(kfull(i - 1, j));
  }

  // Must come after the last use of active(), which reads celltypes.
  g.celltypes.deallocate();
  g.griddepth.deallocate();

  // Ghost cells, in order of the active cell and within it of its faces; one cell size beyond it.
  int ghost = g.ncells;
  for (int m = 1; m <= g.ncells; ++m) {
    for (int f = 1; f <= 4; ++f) {
      if (g.cell2cell(f, m) != 0) continue;
      const int gid = ++ghost;
      g.cell2cell(f, m) = gid;
      // The ghost copies the size and bed level of its active cell, so there is no bed step across
      // the face between them.
      g.dx(gid) = g.dx(m);
      g.dy(gid) = g.dy(m);
      g.zb(gid) = g.zb(m);
      g.x(gid) = g.x(m);
      g.y(gid) = g.y(m);
      switch (f) {
        case 1:
          g.y(gid) = g.y(m) + g.dy(m);
          break;
        case 2:
          g.x(gid) = g.x(m) + g.dx(m);
          break;
        case 3:
          g.y(gid) = g.y(m) - g.dy(m);
          break;
        default:
          g.x(gid) = g.x(m) - g.dx(m);
          break;
      }
      // The ghost points back to its active cell through the opposite face; this is the only link
      // set for it.
      g.cell2cell(g.oppdir(f), gid) = m;
    }
  }
  // Equals the count made in the first pass, because both use the same test for an open side; the
  // arrays were sized by that count.
  g.ncellsD = ghost;

  g.ncface.allocate(nd);
  g.ncface.fill(4);
  g.facedir.allocate(4, nd);
  for (int m = 1; m <= g.ncells; ++m)
    for (int k = 1; k <= 4; ++k) g.facedir(k, m) = k;

  for (int m = 1; m <= g.ncells; ++m) {
    bool isolated = true;
    // By now each face of an active cell has a neighbour, and a number above ncells is a ghost.
    // Four ghosts mean no active neighbour at all, so a grid with a single active cell is refused.
    for (int k = 1; k <= 4; ++k) isolated = isolated && g.cell2cell(k, m) > g.ncells;
    if (isolated)
      diag_lib::diag_print_error("Invalid ocean cell at:",
                                 "i=" + ffmt::i(g.icell(m), 6) + " j=" + ffmt::i(g.jcell(m), 6));
  }
}

}  // namespace zefrin
