// Mesh connectivity: node-string ghost cells, the cells around every node, the neighbour across every
// face, ghost cells behind the remaining open faces, and the face index seen from the neighbour. Faces are
// matched through the cells around their first node only, so the work is linear in the mesh size.
#include <algorithm>
#include <fstream>
#include <string>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"

namespace zefrin {

namespace {

// Replaces a per-cell table by one of new_n cells that keeps the old entries.
void grow_cells(array1<int>& a, int new_n) {
  // The new table takes over the label, so it keeps its name after the move below.
  array1<int> b(a.label());
  b.allocate(new_n);
  const int old_n = a.allocated() ? a.size() : 0;
  for (int i = 1; i <= std::min(old_n, new_n); ++i) b(i) = a(i);
  a = std::move(b);
}
void grow_cells(array2<int>& a, int rows, int new_n) {
  array2<int> b(a.label());
  b.allocate(rows, new_n);
  const int old_n = a.allocated() ? a.size(2) : 0;
  // The smaller of both sizes limits the copy, and an unallocated table copies nothing.
  for (int i = 1; i <= std::min(old_n, new_n); ++i)
    for (int k = 1; k <= rows; ++k) b(k, i) = a(k, i);
  a = std::move(b);
}

// Corner (or, for a ghost, face) nodes of cell i: how many, and node j of them.
int cell_node_count(int i) {
  const geo_def_t& g = geo_def;
  // A ghost has one face, so its ncface is 1, but that face has two nodes; ncface alone would lose
  // the second.
  return i > g.ncells ? 2 : std::max(g.ncface(i), 0);
}

std::string dump_name(const char* suffix) {
  return rtrim_blanks(zefrin_def.flowpath) + rtrim_blanks(zefrin_def.casename) + suffix;
}

void write_dump(const std::string& name, const std::string& text) {
  note_output(name, "mesh connection dump");
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) diag_lib::diag_print_error("Could not write file: ", name);
}

}  // namespace

// Gives each node-string segment a ghost cell holding the segment's two nodes. Ghost numbers
// follow the real cells in string order: with 100 cells and a first string of 3 segments, ghosts
// 101 to 103 belong to it and the next string starts at 104. The tables must already have room for
// all of them.
void assigned_bnd() {
  geo_def_t& g = geo_def;
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) g.ncface(i) = 0;
  int gh = g.ncells;
  for (int s = 1; s <= g.nnodestr; ++s) {
    const nodestr_type& ns = g.nodestr(s);
    for (int seg = 1; seg <= ns.nsegs; ++seg) {
      ++gh;
      g.cell2node(1, gh) = ns.nodes(seg);
      g.cell2node(2, gh) = ns.nodes(seg + 1);
      g.ncface(gh) = 1;
    }
  }
}

// Turns cell2node around, so that each node lists its cells. It covers cells up to ncellsD, so the
// ghosts from assigned_bnd must be in place before. Cells are entered in rising order, which puts
// ghosts at the end of each list.
void connect_node_to_cell(bool dump) {
  geo_def_t& g = geo_def;
  // The tables are made anew because the counts below must start from zero.
  g.node2cell.deallocate();
  g.nncell.deallocate();
  g.node2cell.allocate(g.nmaxnodecells, g.nnodes);
  g.nncell.allocate(g.nnodes);
  for (int i = 1; i <= g.ncellsD; ++i) {
    const int nn = cell_node_count(i);
    for (int j = 1; j <= nn; ++j) {
      const int n = g.cell2node(j, i);
      // Counted and tested before the store, as a node's column has only nmaxnodecells places.
      if (++g.nncell(n) > g.nmaxnodecells) {
        diag_lib::where at = diag_lib::where::file(g.grdfile);
        at.set_line(mesh_line_of(true, n));
        diag_lib::diag_print_error("Problem calculating node to cell connectivity",
                                   "  Node:                           " + std::to_string(n),
                                   "  Neighboring cells:              " + std::to_string(g.nncell(n)),
                                   "  Maximum # of neighboring cells: " + std::to_string(g.nmaxnodecells));
      }
      g.node2cell(g.nncell(n), n) = i;
    }
  }
  if (!dump) return;
  std::string text = "j,(node2cell(i,j),i=1,nncell(j))\n";
  for (int j = 1; j <= g.nnodes; ++j) {
    text += ffmt::i(j, 6);
    for (int k = 1; k <= g.nncell(j); ++k) text += ffmt::i(g.node2cell(k, j), 8);
    text += '\n';
  }
  write_dump(dump_name("_node2cell.txt"), text);
}

// For a face from node a to node b, searches the cells around a for another one that also has b,
// using the lists from connect_node_to_cell. With triangles 1 (1, 2, 3) and 2 (3, 2, 4), face 2 of
// cell 1 runs from 2 to 3; cell 2 is around node 2 and has node 3, so it becomes the neighbour.
// Faces without a match stay 0, the mark unassigned_bnd looks for.
void forward_cell_to_cell() {
  geo_def_t& g = geo_def;
  g.cell2cell.deallocate();
  g.cell2cell.allocate(g.nmaxfaces, g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) {
    const bool ghost = i > g.ncells;
    const int nfaces = ghost ? 2 : g.ncface(i);
    for (int k = 1; k <= nfaces; ++k) {
      // A ghost is given both directions of its one face, so that it finds its cell either way round.
      int a = 0, b = 0;
      if (ghost) {
        a = g.cell2node(k, i);
        b = g.cell2node(k == 1 ? 2 : 1, i);
      } else {
        a = g.cell2node(k, i);
        b = g.cell2node(k == nfaces ? 1 : k + 1, i);
      }
      for (int j = 1; j <= g.nncell(a); ++j) {
        // Since ghosts stand last in each node's list, a node-string ghost on a face takes
        // precedence over a real cell found there earlier.
        const int w = g.node2cell(j, a);
        if (w == i) continue;
        const int nw = cell_node_count(w);
        for (int c = 1; c <= nw; ++c)
          if (g.cell2node(c, w) == b) {
            g.cell2cell(k, i) = w;  // the last match in the table's order wins
            break;
          }
      }
    }
  }
}

// Closes the faces that forward_cell_to_cell left without a neighbour by putting a ghost behind
// each. The first pass only counts them, so that the tables grow once; the second creates the
// ghosts.
void unassigned_bnd(bool dump_cell2node, bool dump_cell2cell) {
  geo_def_t& g = geo_def;
  int open = 0;
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k)
      if (g.cell2cell(k, i) == 0) ++open;
  if (open > 0) {
    const int nd = g.ncellsD + open;
    grow_cells(g.ncface, nd);
    grow_cells(g.cell2cell, g.nmaxfaces, nd);
    grow_cells(g.cell2node, g.nmaxfaces, nd);
    // Numbering continues after the existing ghosts; ncellsD keeps its old value until all new
    // ones are filled in.
    int gh = g.ncellsD;
    for (int i = 1; i <= g.ncells; ++i)
      for (int k = 1; k <= g.ncface(i); ++k) {
        if (g.cell2cell(k, i) != 0) continue;
        ++gh;
        g.cell2cell(k, i) = gh;
        g.ncface(gh) = 1;
        // The link is set in both directions, which backwards_cell_to_cell needs to find the way
        // back.
        g.cell2cell(1, gh) = i;
        g.cell2node(1, gh) = g.cell2node(k, i);
        g.cell2node(2, gh) = g.cell2node(k == g.ncface(i) ? 1 : k + 1, i);
      }
    g.ncellsD = nd;
  }

  if (dump_cell2node) {
    std::string text = "i,(cell2node(j,i),j=1,ncface(i))\n";
    for (int i = 1; i <= g.ncellsD; ++i) {
      text += " " + std::to_string(i);
      // Ghosts list two nodes here, but the neighbour dump below goes by ncface and lists one cell
      // for them.
      for (int j = 1; j <= cell_node_count(i); ++j) text += " " + std::to_string(g.cell2node(j, i));
      text += '\n';
    }
    write_dump(dump_name("_cell2node.txt"), text);
  }
  if (dump_cell2cell) {
    std::string text = "i,(cell2cell(j,i),j=1,ncface(i))\n";
    for (int i = 1; i <= g.ncellsD; ++i) {
      text += " " + std::to_string(i);
      for (int j = 1; j <= g.ncface(i); ++j) text += " " + std::to_string(g.cell2cell(j, i));
      text += '\n';
    }
    write_dump(dump_name("_cell2cell.txt"), text);
  }
}

// For each face finds which face of the neighbour leads back, so that cell2cell(face2face(k, i),
// cell2cell(k, i)) is i. Run it after unassigned_bnd, since a face still without a neighbour ends
// in the error below.
void backwards_cell_to_cell() {
  geo_def_t& g = geo_def;
  g.face2face.deallocate();
  g.face2face.allocate(g.nmaxfaces, g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      if (nb >= 1)
        for (int m = 1; m <= g.ncface(nb); ++m)
          if (g.cell2cell(m, nb) == i) g.face2face(k, i) = m;  // the last match wins
      if (g.face2face(k, i) == 0) {
        diag_lib::where at = diag_lib::where::file(g.grdfile);
        // Ghost cells are not in the mesh file, so they have no line to report and 0 is passed.
        at.set_line(i <= g.ncells ? mesh_line_of(false, i) : 0);
        diag_lib::diag_print_error("Problem calculating backwards cell to cell connectivity",
                                   "  Cell: " + std::to_string(i), "  Neighbor: " + std::to_string(nb));
      }
    }
}

}  // namespace zefrin
