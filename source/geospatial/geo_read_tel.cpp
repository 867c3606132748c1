// The telescoping grid file (".tel"): every cell with its centre, size, up to two neighbours per side and
// depth. The reader numbers the active cells, turns the listed neighbours into faces and adds the ghost
// cells at grid edges and inactive neighbours; the face geometry follows in geo_init_cart.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "input/in_lib_items.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

constexpr const char* msg_tel = "Problem reading telescoping file";
constexpr int ghost_here = -99;  // a ghost cell is to be made at this neighbour place
constexpr float inactive_depth = -999.0f;

// Side of each neighbour column: 1 north (columns 1, 2), 2 east (3, 4), 3 south (5, 6), 4 west (7, 8).
constexpr int column_side[9] = {0, 1, 1, 2, 2, 3, 3, 4, 4};
// Centre offset of a half-size ghost of each column, in cell sizes (x, y).
constexpr float half_dx[9] = {0.0f, -0.25f, 0.25f, 0.75f, 0.75f, 0.25f, -0.25f, -0.75f, -0.75f};
constexpr float half_dy[9] = {0.0f, 0.75f, 0.75f, 0.25f, -0.25f, -0.75f, -0.75f, -0.25f, 0.25f};

struct tel_cell {
  float x = 0.0f, y = 0.0f, dx = 0.0f, dy = 0.0f, depth = 0.0f;
  int nb[9] = {};  // neighbour columns 1..8
  int line = 0;    // line of the file where the record starts
};

std::string free_real(float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

template <class... P>
[[noreturn]] void tel_fail_at(const card_file& f, int line, const P&... detail) {
  diag_lib::diag_print_error(msg_tel, in_lib::file_piece(f), "   at line " + std::to_string(line), detail...);
}

}  // namespace

void read_tel() {
  geo_def_t& g = geo_def;
  g.nmaxfaces = 6;
  g.nmaxdirfaces = 4;

  std::error_code ec;
  if (g.telfile.empty() || !std::filesystem::exists(g.telfile, ec))
    diag_lib::diag_print_error("Could not find telescoping grid file: ", g.telfile);
  card_file f;
  if (!f.open(g.telfile)) diag_lib::diag_print_error("Could not open telescoping grid file: ", g.telfile);
  diag_lib::where at = f.place();

  // Title, then three placement values (not used: the cards place the grid) and the cell count.
  int status = in_lib::skip_line(f);
  if (status != io_ok)
    diag_lib::diag_print_error(msg_tel, in_lib::file_piece(f), in_lib::where_piece(f, status));
  int n = 0;
  {
    float unused = 0.0f;
    in_lib::strict_read r(f);
    r.real(unused).real(unused).real(unused).integer(n);
    r.finish();
    if (!r.ok())
      diag_lib::diag_print_error(msg_tel, in_lib::file_piece(f), in_lib::where_piece(f, r.status()),
                                 "  Could not read the number of cells");
  }
  if (n < 1) tel_fail_at(f, f.last_line_number(), "  The number of cells must be at least 1");

  // Entry 0 stands for "no cell": active id 0, depth 0.
  std::vector<tel_cell> cell(static_cast<std::size_t>(n) + 1);
  for (int c = 1; c <= n; ++c) {
    tel_cell& t = cell[static_cast<std::size_t>(c)];
    t.line = f.next_line_number();
    int id = 0;
    in_lib::strict_read r(f);
    r.integer(id).real(t.x).real(t.y).real(t.dx).real(t.dy);
    for (int col = 1; col <= 8; ++col) r.integer(t.nb[col]);
    r.real(t.depth);
    r.finish();
    if (!r.ok())
      diag_lib::diag_print_error(msg_tel, in_lib::file_piece(f), in_lib::where_piece(f, r.status()),
                                 "  Cell: " + std::to_string(c));
    for (const float v : {t.x, t.y, t.dx, t.dy, t.depth})
      if (!std::isfinite(v))
        tel_fail_at(f, t.line, "  Cell: " + std::to_string(c), "  Not a finite number: " + free_real(v));
    if (std::fabs(t.depth) > 1.0e5f)
      tel_fail_at(f, t.line, "  Cell: " + std::to_string(c), "  Depths must lie within 100000 m: " + free_real(t.depth));
    int named = 0;
    for (int col = 1; col <= 8; ++col) {
      const int nb = t.nb[col];
      if (nb < 0 || nb > n)
        tel_fail_at(f, t.line, "  Cell: " + std::to_string(c),
                    "  Neighbor " + std::to_string(nb) + " is not among the cells 1.." + std::to_string(n));
      if (nb == c) tel_fail_at(f, t.line, "  Cell " + std::to_string(c) + " names itself as its neighbor");
      if (nb != 0) ++named;
    }
    if (named > 6)
      tel_fail_at(f, t.line, "  Cell: " + std::to_string(c), "  A cell has at most six neighbors");
    if (t.depth != inactive_depth && !(t.dx > 0.0f && t.dy > 0.0f))
      tel_fail_at(f, t.line, "  Cell: " + std::to_string(c), "  Cell sizes must be positive");
  }

  // Neighbours must touch: across a side, the centres stand half of each cell's size apart. A size or a
  // centre that does not fit (a mistyped number, a line out of place) would give faces of no true length.
  const char* const side_name[5] = {"", "north", "east", "south", "west"};
  for (int c = 1; c <= n; ++c) {
    const tel_cell& t = cell[static_cast<std::size_t>(c)];
    if (t.depth == inactive_depth) continue;
    for (int col = 1; col <= 8; ++col) {
      const int e = t.nb[col];
      if (e == 0) continue;
      const tel_cell& u = cell[static_cast<std::size_t>(e)];
      if (u.depth == inactive_depth) continue;
      const int side = column_side[col];
      const bool across_x = side == 2 || side == 4;
      auto d = [](float v) { return static_cast<double>(v); };
      const double gap = across_x ? (side == 2 ? 1.0 : -1.0) * (d(u.x) - d(t.x)) : (side == 1 ? 1.0 : -1.0) * (d(u.y) - d(t.y));
      const double want = across_x ? 0.5 * (d(t.dx) + d(u.dx)) : 0.5 * (d(t.dy) + d(u.dy));
      if (!(std::fabs(gap - want) <= 0.01 * want))
        tel_fail_at(f, t.line, "  Cell: " + std::to_string(c),
                    "  Its " + std::string(side_name[side]) + " neighbor " + std::to_string(e) + " (line " +
                        std::to_string(u.line) + ") does not touch it: centres " + free_real(static_cast<float>(gap)) +
                        " apart, half their sizes add up to " + free_real(static_cast<float>(want)));
    }
  }

  // Active cells and the places of the ghost cells.
  g.ncellsfull = n;
  g.full2active.allocate(bounds(0, n));
  auto active = [&](int c) { return c != 0 && cell[static_cast<std::size_t>(c)].depth != inactive_depth; };
  auto inactive = [&](int c) { return c != 0 && cell[static_cast<std::size_t>(c)].depth == inactive_depth; };
  int nactive = 0, nghost = 0;
  for (int c = 1; c <= n; ++c) {
    tel_cell& t = cell[static_cast<std::size_t>(c)];
    if (t.depth == inactive_depth) continue;
    g.full2active(c) = ++nactive;
    int faces = 0;
    for (int col = 1; col <= 7; col += 2) {
      int& a = t.nb[col];
      int& b = t.nb[col + 1];
      if (!active(a) && !active(b)) {  // edge or inactive on the whole side
        a = ghost_here;
        b = 0;
        ++nghost;
      } else if (inactive(a)) {
        a = ghost_here;
        ++nghost;
      } else if (inactive(b)) {
        b = ghost_here;
        ++nghost;
      }
      faces += (a != 0) + (b != 0);
    }
    if (faces > 6)
      tel_fail_at(f, t.line, "  Cell: " + std::to_string(c),
                  "  With its ghost cells the cell would have " + std::to_string(faces) + " faces; at most 6 are allowed");
  }
  g.ncells = nactive;
  g.ncellsD = nactive + nghost;

  const int nd = g.ncellsD;
  const int nf = g.nmaxfaces;
  g.active2full.allocate(nd);
  g.ncface.allocate(nd);
  g.cell2cell.allocate(nf, nd);
  g.facedir.allocate(nf, nd);
  g.zb.allocate(nd);
  g.zbk.allocate(nf, nd);
  g.x.allocate(nd);
  g.y.allocate(nd);
  g.dx.allocate(nd);
  g.dy.allocate(nd);

  int ghost = g.ncells;
  for (int c = 1; c <= n; ++c) {
    const tel_cell& t = cell[static_cast<std::size_t>(c)];
    const int m = g.full2active(c);
    if (m == 0) continue;
    g.x(m) = t.x;
    g.y(m) = t.y;
    g.dx(m) = t.dx;
    g.dy(m) = t.dy;
    g.zb(m) = -t.depth;
    g.active2full(m) = c;
    int face = 0;
    for (int col = 1; col <= 8; ++col) {
      const int e = t.nb[col];
      const int side = column_side[col];
      if (e == ghost_here) {
        const int gh = ++ghost;
        ++face;
        g.cell2cell(face, m) = gh;
        g.facedir(face, m) = side;
        g.ncface(gh) = 4;
        g.zb(gh) = g.zb(m);
        g.cell2cell(g.oppdir(side), gh) = m;
        const int other = (col % 2 == 1) ? t.nb[col + 1] : t.nb[col - 1];
        if (other == 0) {  // the ghost covers the whole side
          g.dx(gh) = t.dx;
          g.dy(gh) = t.dy;
          g.x(gh) = t.x + (side == 2 ? t.dx : side == 4 ? -t.dx : 0.0f);
          g.y(gh) = t.y + (side == 1 ? t.dy : side == 3 ? -t.dy : 0.0f);
        } else {  // half the side, half the size
          g.dx(gh) = t.dx / 2.0f;
          g.dy(gh) = t.dy / 2.0f;
          g.x(gh) = t.x + half_dx[col] * t.dx;
          g.y(gh) = t.y + half_dy[col] * t.dy;
        }
      } else if (e != 0 && g.full2active(e) > 0) {
        ++face;
        g.cell2cell(face, m) = g.full2active(e);
        g.facedir(face, m) = side;
      }
    }
    g.ncface(m) = face;
  }
  if (ghost != g.ncellsD) diag_lib::diag_print_error(msg_tel, in_lib::file_piece(f));

  // An active cell walled in by ghosts on its first four faces cannot exchange anything.
  const float a = g.gridangle * deg2rad_f;
  for (int m = 1; m <= g.ncells; ++m) {
    bool walled = true;
    for (int k = 1; k <= 4; ++k)
      if (g.cell2cell(k, m) <= g.ncells) walled = false;
    if (!walled) continue;
    const float xp = g.x(m) * std::cos(a) - g.y(m) * std::sin(a) + g.xorigin;
    const float yp = g.x(m) * std::sin(a) + g.y(m) * std::cos(a) + g.yorigin;
    at.set_line(cell[static_cast<std::size_t>(g.active2full(m))].line);
    diag_lib::diag_print_error("Invalid ocean cell ", "  id=" + ffmt::i(g.active2full(m), 6),
                               "   Coordinates: " + free_real(xp) + " " + free_real(yp));
  }
}

}  // namespace zefrin
