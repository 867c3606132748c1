// TARVEN triangle grid files: reading, writing and cutting out the part of a mesh around a rectangle.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "geospatial/geo_lib.h"
#include "input/card_file.h"
#include "input/in_lib_items.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"

namespace zefrin::geo_lib {

namespace {

// Reads and writes a triangle mesh as plain text and cuts out the part of it around a rectangle. A
// mesh travels as separate coordinate and depth arrays plus a table with three node numbers per
// element, with nodes and elements both counted from 1. The reader checks every corner number
// against the node count, and trisubrect relies on that, since it uses corner numbers directly as
// indices. Failures go through diag_lib, which does not hand control back.
const char* const msg_read = "Problem reading TARVEN grid file";

// The readers depend on this not returning: after a call they carry on as if the value just read
// were good. The detail pieces come last in the message, after the file and the position.
template <class... P>
[[noreturn]] void grid14_fail(const card_file& f, int status, const P&... detail) {
  diag_lib::diag_print_error(msg_read, in_lib::file_piece(f), in_lib::where_piece(f, status), detail...);
}

// Iw, widened to the digits the value needs so that a large number never turns into asterisks.
std::string wide_i(long long v, int w) {
  // Node 1234567 in an I6 field would come out as asterisks, so it is formatted again with width 0
  // and takes its seven digits.
  std::string s = ffmt::i(v, w);
  if (s.find('*') != std::string::npos) s = ffmt::i(v, 0);
  return s;
}

// Fw.d, widened likewise.
std::string wide_f(float v, int w, int d) {
  std::string s = ffmt::f(v, w, d);
  if (s.find('*') != std::string::npos) s = ffmt::f(v, 0, d);
  return s;
}

}  // namespace

void read_grid14(const std::string& filename, int& ne, int& np, array1<float>& x, array1<float>& y,
                 array1<float>& dep, array2<int>& conn) {
  // With an error code the exists call does not throw, so a path that cannot be examined is also
  // reported as not found.
  std::error_code ec;
  if (!std::filesystem::exists(filename, ec)) diag_lib::diag_print_error("Could not find TARVEN grid file: " + filename);
  card_file f;
  if (!f.open(filename)) diag_lib::diag_print_error("Could not open TARVEN grid file: " + filename);
  const diag_lib::where at = f.place();

  int status = in_lib::skip_line(f);
  if (status != io_ok) grid14_fail(f, status, "  The title line is missing");
  // The count line gives elements before nodes, although the node block comes first in the file.
  int nel = 0, nnd = 0;
  {
    in_lib::strict_read r(f);
    r.integer(nel).integer(nnd);
    r.finish();
    if (!r.ok()) grid14_fail(f, r.status(), "  Could not read the numbers of elements and nodes");
  }
  // Zero is accepted for either count; the arrays are then empty and the matching loop does not
  // run.
  if (nel < 0 || nnd < 0) grid14_fail(f, io_error, "  The numbers of elements and nodes must not be negative");

  x.allocate(nnd);
  y.allocate(nnd);
  dep.allocate(nnd);
  for (int k = 1; k <= nnd; ++k) {
    int id = 0;
    in_lib::strict_read r(f);
    r.integer(id).finite(x(k)).finite(y(k)).finite(dep(k));
    r.finish();
    if (!r.ok()) grid14_fail(f, r.status(), "  Node: " + std::to_string(k));
  }

  conn.allocate(3, nel);
  for (int e = 1; e <= nel; ++e) {
    int id = 0, nn = 0;
    in_lib::strict_read r(f);
    r.integer(id).integer(nn).integer(conn(1, e)).integer(conn(2, e)).integer(conn(3, e));
    r.finish();
    if (!r.ok()) grid14_fail(f, r.status(), "  Element: " + std::to_string(e));
    // Elements must be numbered 1 to nel without gaps, in file order, since the column e of conn
    // is the element's number from here on.
    if (id != e)
      diag_lib::diag_print_error("Problem reading TARVEN grid connectivity at ", "  Element: " + std::to_string(e),
                                 in_lib::file_piece(f), in_lib::where_piece(f, io_error));
    // With 4 nodes, a corner of 0 or 5 stops the run here instead of later indexing past the node
    // arrays.
    for (int c = 1; c <= 3; ++c)
      if (conn(c, e) < 1 || conn(c, e) > nnd)
        grid14_fail(f, io_error, "  Element: " + std::to_string(e),
                    "  Node id " + std::to_string(conn(c, e)) + " is not among the nodes 1.." + std::to_string(nnd));
  }
  // The counts are handed over only once the whole file has passed; the arrays are filled directly
  // while reading.
  ne = nel;
  np = nnd;
}

// Writes the layout that read_grid14 expects: title, element and node counts, nodes, then elements
// with their number of corners.
void write_grid14(const std::string& filename, const std::string& title, int ne, int np, const array1<float>& x,
                  const array1<float>& y, const array1<float>& dep, const array2<int>& conn) {
  note_output(filename, "mesh file");
  // Binary mode keeps each line end a single newline character on every platform, and an existing
  // file is replaced.
  std::ofstream out(filename, std::ios::binary | std::ios::trunc);
  if (!out) diag_lib::diag_print_error("Could not write file: ", filename);
  out << title << '\n';
  out << wide_i(ne, 6) << ' ' << wide_i(np, 6) << '\n';
  // The explicit blanks keep two numbers apart even when a value fills or outgrows its field.
  for (int k = 1; k <= np; ++k)
    out << wide_i(k, 6) << ' ' << wide_f(x(k), 20, 10) << ' ' << wide_f(y(k), 20, 10) << ' '
        << wide_f(dep(k), 20, 10) << '\n';
  for (int e = 1; e <= ne; ++e)
    out << wide_i(e, 6) << ' ' << ffmt::i(3, 3) << ' ' << wide_i(conn(1, e), 6) << ' ' << wide_i(conn(2, e), 6)
        << ' ' << wide_i(conn(3, e), 6) << '\n';
  // Closing flushes what is still buffered, so the test after it also catches a write that fails
  // late, such as on a full disk.
  out.close();
  if (!out) diag_lib::diag_print_error("Could not write file: ", filename);
}

// Works in two passes: the first marks the elements with at least one corner in the rectangle
// together with all their nodes, the second renumbers the marked nodes in rising order and
// translates the connectivity. Elements are kept whole, so the result can reach beyond the
// rectangle. On return nodemap(k) is the original number of sub-mesh node k.
void trisubrect(int ne, int np, const array1<float>& x, const array1<float>& y, const array1<float>& dep,
                const array2<int>& conn, float xmin, float xmax, float ymin, float ymax, int& sub_ne, int& sub_np,
                array1<float>& sub_x, array1<float>& sub_y, array1<float>& sub_dep, array2<int>& sub_conn,
                array1<int>& nodemap) {
  // One entry more than needed, so that the 1-based numbers index directly; entry 0 stays unused.
  std::vector<char> elem_flag(static_cast<std::size_t>(ne) + 1, 0), node_flag(static_cast<std::size_t>(np) + 1, 0);
  // Points on the rectangle's edges count as inside.
  auto inside = [&](int n) { return xmin <= x(n) && x(n) <= xmax && ymin <= y(n) && y(n) <= ymax; };
  int nflag_e = 0, nflag_n = 0;
  for (int e = 1; e <= ne; ++e) {
    if (!(inside(conn(1, e)) || inside(conn(2, e)) || inside(conn(3, e)))) continue;
    elem_flag[static_cast<std::size_t>(e)] = 1;
    ++nflag_e;
    for (int c = 1; c <= 3; ++c) {
      char& fl = node_flag[static_cast<std::size_t>(conn(c, e))];
      // Counted before the flag is set, so a node shared by several chosen elements is counted
      // once.
      if (!fl) ++nflag_n;
      fl = 1;
    }
  }

  // newid is the inverse of nodemap, with 0 for nodes left out.
  std::vector<int> elems, newid(static_cast<std::size_t>(np) + 1, 0);
  nodemap.allocate(nflag_n);
  int nn = 0;
  for (int n = 1; n <= np; ++n)
    if (node_flag[static_cast<std::size_t>(n)]) {
      // Tested before the store, because nodemap has room for exactly nflag_n entries.
      if (nn == nflag_n) diag_lib::diag_print_error("Problem counting nodes on subgrid");
      nodemap(++nn) = n;
      newid[static_cast<std::size_t>(n)] = nn;
    }
  for (int e = 1; e <= ne; ++e)
    if (elem_flag[static_cast<std::size_t>(e)]) elems.push_back(e);
  if (static_cast<int>(elems.size()) != nflag_e) diag_lib::diag_print_error("Problem counting elements on subgrid");
  if (nn != nflag_n) diag_lib::diag_print_error("Problem counting nodes on subgrid");

  sub_ne = nflag_e;
  sub_np = nflag_n;
  sub_conn.allocate(3, sub_ne);
  // If a single element with corners 5, 7, 2 is chosen, nodemap becomes 2, 5, 7 and the element
  // becomes 2, 3, 1, so its corners keep their order.
  for (int k = 1; k <= sub_ne; ++k)
    for (int c = 1; c <= 3; ++c)
      sub_conn(c, k) = newid[static_cast<std::size_t>(conn(c, elems[static_cast<std::size_t>(k - 1)]))];
  sub_x.allocate(sub_np);
  sub_y.allocate(sub_np);
  sub_dep.allocate(sub_np);
  for (int k = 1; k <= sub_np; ++k) {
    sub_x(k) = x(nodemap(k));
    sub_y(k) = y(nodemap(k));
    sub_dep(k) = dep(nodemap(k));
  }
}

}  // namespace zefrin::geo_lib
