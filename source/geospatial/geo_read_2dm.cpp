// The mesh file (".2dm"): nodes, triangles, quadrilaterals and node strings. The file is read whole, in two
// passes (counts, then values); every id in it is checked against the counts, and a line that cannot be
// read ends the run with its number.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

constexpr int max_string_nodes = 1000;
constexpr int ids_per_string_line = 10;
constexpr int card_width = 10;  // only the first 10 characters of the card word count

// Items of a line: separated by blanks, tabs or commas.
std::vector<std::string_view> split_items(std::string_view line) {
  std::vector<std::string_view> items;
  std::size_t i = 0;
  auto sep = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
  while (i < line.size()) {
    while (i < line.size() && sep(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !sep(line[i])) ++i;
    if (i > start) items.push_back(line.substr(start, i - start));
  }
  return items;
}

bool to_int(std::string_view item, int& v) {
  long long w = 0;
  if (!parse_int_item(item, w) || w < -2147483647LL || w > 2147483647LL) return false;
  v = static_cast<int>(w);
  return true;
}

bool to_real(std::string_view item, double& v) {
  return parse_real_item(item, v) && std::isfinite(v) && std::fabs(v) < 3.0e38;
}

template <class... P>
[[noreturn]] void mesh_fail(int line, const std::string& what, const P&... detail) {
  diag_lib::diag_print_error("Problem reading 2dm file: ", geo_def.grdfile, "  Line: " + std::to_string(line), what,
                             detail...);
}

std::string card_of(const std::vector<std::string_view>& items) {
  return items.empty() ? std::string() : std::string(items[0].substr(0, card_width));
}

struct string_read {
  std::vector<int> ids;
  int line = 0;  // line where the string starts
};

// Reads one node string starting at line l (an "NS" line): ten ids per line, the last id negative, the
// first item of every line (its card word) skipped. Marks the lines it takes and returns the last of them.
int read_node_string(const card_file& f, int l, string_read& s, std::vector<char>& taken) {
  s.line = l;
  for (int line = l;; ++line) {
    if (line > f.line_count()) mesh_fail(s.line, "  The node string does not end (its last node id is negative)");
    taken[static_cast<std::size_t>(line)] = 1;
    const std::vector<std::string_view> items = split_items(f.line(line));
    int on_line = 0;
    for (std::size_t k = 1; k < items.size(); ++k) {
      int id = 0;
      if (!to_int(items[k], id)) mesh_fail(line, "  Not a node id: " + std::string(items[k]));
      if (++on_line > ids_per_string_line) mesh_fail(line, "  A node string line holds at most ten node ids");
      if (static_cast<int>(s.ids.size()) == max_string_nodes)
        mesh_fail(s.line, "  A node string has at most " + std::to_string(max_string_nodes) + " nodes");
      s.ids.push_back(id);
      if (id < 0 && s.ids.size() >= 2) {  // the last node; anything after it (a name) is ignored
        s.ids.back() = -id;
        return line;
      }
    }
    if (on_line < ids_per_string_line)
      mesh_fail(line, "  A node string line that does not end the string must hold ten node ids");
  }
}

}  // namespace

int mesh_line_of(bool node, int n) {
  card_file f;
  if (!f.open_own(geo_def.grdfile)) return 0;
  for (int l = 1; l <= f.line_count(); ++l) {
    const std::vector<std::string_view> items = split_items(f.line(l));
    const std::string card = card_of(items);
    const bool kind = node ? card == "ND" : (card == "E3T" || card == "E4Q");
    int id = 0;
    if (kind && items.size() > 1 && to_int(items[1], id) && id == n) return l;
  }
  return 0;
}

void read_2dm(const mesh_dumps& dumps) {
  geo_def_t& g = geo_def;
  g.nmaxfaces = 3;
  g.nmaxnodecells = 8;
  g.npolycells = 0;
  g.nsimplecells = 0;
  g.njointcells = 0;
  g.nnodes = 0;
  g.nnodestr = 0;

  card_file f;
  if (!f.open(g.grdfile)) diag_lib::diag_print_error("Could not open 2dm file: ", g.grdfile);
  const int nlines = f.line_count();
  diag_lib::where at = diag_lib::where::file(g.grdfile);

  // First pass: counts, capacities and the node strings.
  std::vector<char> taken(static_cast<std::size_t>(nlines) + 1, 0);
  std::vector<string_read> strings;
  for (int l = 1; l <= nlines; ++l) {
    if (taken[static_cast<std::size_t>(l)]) continue;
    const std::vector<std::string_view> items = split_items(f.line(l));
    const std::string card = card_of(items);
    if (card == "E4Q") {
      ++g.npolycells;
      g.nmaxfaces = std::max(g.nmaxfaces, 4);
    } else if (card == "E3T") {
      ++g.npolycells;
    } else if (card == "E4R" || card == "E5J") {
      // Their corners are not given in the file, so they would be cells without faces or area.
      mesh_fail(l, "  Element type " + card + " is not supported; the mesh must consist of E3T and E4Q elements");
    } else if (card == "ND") {
      ++g.nnodes;
    } else if (card == "NS") {
      strings.emplace_back();
      l = read_node_string(f, l, strings.back(), taken);
    }
  }
  if (g.nnodes < 1) diag_lib::diag_print_error("Problem reading 2dm file: ", g.grdfile, "  The file has no nodes (ND)");
  if (g.npolycells < 1)
    diag_lib::diag_print_error("Problem reading 2dm file: ", g.grdfile, "  The file has no elements (E3T, E4Q)");

  // Node strings, checked against the node count now that it is known.
  int nstring_ghosts = 0;
  g.nnodestr = static_cast<int>(strings.size());
  g.nodestr.allocate(g.nnodestr);
  for (int s = 1; s <= g.nnodestr; ++s) {
    const string_read& sr = strings[static_cast<std::size_t>(s - 1)];
    nodestr_type& ns = g.nodestr(s);
    ns.nnd = static_cast<int>(sr.ids.size());
    ns.nsegs = ns.nnd - 1;
    ns.nodes.allocate(ns.nnd);
    for (int k = 1; k <= ns.nnd; ++k) {
      const int id = sr.ids[static_cast<std::size_t>(k - 1)];
      if (id < 1 || id > g.nnodes)
        mesh_fail(sr.line, "  Node string " + std::to_string(s) + ": node id " + std::to_string(id) +
                               " is not among the nodes 1.." + std::to_string(g.nnodes));
      ns.nodes(k) = id;
    }
    nstring_ghosts += ns.nsegs;
  }

  g.ncells = g.npolycells + g.nsimplecells + g.njointcells;
  g.ncellsD = g.ncells + nstring_ghosts;
  g.cell2node.allocate(g.nmaxfaces, g.ncellsD);
  g.ncface.allocate(g.ncellsD);
  g.xnode.allocate(g.nnodes);
  g.ynode.allocate(g.nnodes);
  g.zbnode.allocate(g.nnodes);
  g.xnoded.allocate(g.nnodes);
  g.ynoded.allocate(g.nnodes);

  // Second pass: node and element values.
  std::vector<char> node_given(static_cast<std::size_t>(g.nnodes) + 1, 0);
  int ndcount = 0;
  for (int l = 1; l <= nlines; ++l) {
    if (taken[static_cast<std::size_t>(l)]) continue;
    const std::vector<std::string_view> items = split_items(f.line(l));
    const std::string card = card_of(items);
    if (card == "E3T" || card == "E4Q") {
      const int nc = card == "E3T" ? 3 : 4;
      if (static_cast<int>(items.size()) < 2 + nc)
        mesh_fail(l, "  An " + card + " line holds the element id and " + std::to_string(nc) + " node ids");
      int e = 0;
      if (!to_int(items[1], e)) mesh_fail(l, "  Not an element id: " + std::string(items[1]));
      if (e < 1 || e > g.ncells)
        mesh_fail(l, "  Element id " + std::to_string(e) + " is not among the elements 1.." + std::to_string(g.ncells));
      if (g.ncface(e) != 0) mesh_fail(l, "  Element " + std::to_string(e) + " is given twice");
      for (int k = 1; k <= nc; ++k) {
        int n = 0;
        if (!to_int(items[static_cast<std::size_t>(1 + k)], n))
          mesh_fail(l, "  Not a node id: " + std::string(items[static_cast<std::size_t>(1 + k)]));
        if (n < 1 || n > g.nnodes)
          mesh_fail(l, "  Node id " + std::to_string(n) + " is not among the nodes 1.." + std::to_string(g.nnodes));
        g.cell2node(k, e) = n;
      }
      g.ncface(e) = nc;
    } else if (card == "ND") {
      if (items.size() < 5) mesh_fail(l, "  An ND line holds the node id, x, y and z");
      int n = 0;
      double xv = 0.0, yv = 0.0, zv = 0.0;
      if (!to_int(items[1], n)) mesh_fail(l, "  Not a node id: " + std::string(items[1]));
      if (!to_real(items[2], xv) || !to_real(items[3], yv) || !to_real(items[4], zv))
        mesh_fail(l, "  The coordinates and depth of node " + std::to_string(n) + " are not valid numbers");
      ++ndcount;
      if (n < 1 || n > g.nnodes)
        mesh_fail(l, "  Node id " + std::to_string(n) + " is not among the nodes 1.." + std::to_string(g.nnodes));
      if (node_given[static_cast<std::size_t>(n)]) mesh_fail(l, "  Node " + std::to_string(n) + " is given twice");
      if (n != ndcount) {
        // Out of order: the values still go to node n; the user sees it and confirms.
        diag_lib::diag_console_line(" " + std::to_string(n) + " " + std::to_string(ndcount));
        diag_lib::diag_read_key();
      }
      node_given[static_cast<std::size_t>(n)] = 1;
      g.xnoded(n) = xv;
      g.ynoded(n) = yv;
      g.xnode(n) = static_cast<float>(xv);
      g.ynode(n) = static_cast<float>(yv);
      g.zbnode(n) = -static_cast<float>(zv);
    }
  }
  for (int e = 1; e <= g.ncells; ++e)
    if (g.ncface(e) == 0)
      diag_lib::diag_print_error("Problem reading 2dm file: ", g.grdfile,
                                 "  Element " + std::to_string(e) + " is not given; element ids must run from 1 to " +
                                     std::to_string(g.ncells));

  assigned_bnd();
  connect_node_to_cell(dumps.node2cell);
  forward_cell_to_cell();
  unassigned_bnd(dumps.cell2node, dumps.cell2cell);
  connect_node_to_cell(dumps.node2cell);
  backwards_cell_to_cell();
  g.ncellsfull = g.nnodes;
}

}  // namespace zefrin
