#include "boundaries/boundaries.h"

#include <algorithm>
#include <string>

#include "boundaries/bnd_def.h"
#include "geospatial/geo_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"

namespace zefrin {

void copy2bnd(int& counter, int kind, int ncells, const array1<int>& cells, const array1<int>& faces) {
  ++counter;
  bndstr_type& s = bnd_def.bndstr(counter);
  s.kind = kind;
  s.ncells = ncells;
  s.cells.allocate(std::max(ncells, 0));
  s.faces.allocate(std::max(ncells, 0));
  for (int j = 1; j <= ncells; ++j) {
    s.cells(j) = cells(j);
    s.faces(j) = faces(j);
  }
}

void bnd_init() {
  // The all-strings list: the strings of the kinds 1 to 10 in kind order. No boundary kind has records
  // yet, so the list is empty and every ghost face is a wall.
  bnd_def_t& b = bnd_def;
  b.nbndstr = 0;
  b.bndstr.allocate(0);
  bnd_init_walls();
}

void bnd_init_walls() {
  const geo_def_t& g = geo_def;
  bnd_def_t& b = bnd_def;

  // Ghost cells that an open string reaches.
  array1<int> closed("bnd_init.closed");
  closed.allocate(g.ncellsD);
  closed.fill(1);
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int i = str.cells(j);
      const int gh = g.cell2cell(str.faces(j), i);
      if (gh == 0) {
        const int id = g.active2full.allocated() && g.active2full.size() >= i ? g.active2full(i) : i;
        diag_def.msg2 = " Problem at boundary cell: " + std::to_string(id);
        diag_lib::diag_print_error(diag_def.msg2);
      }
      closed(gh) = 0;
    }
  }

  auto is_wall = [&](int i, int k) {
    const int gh = g.cell2cell(k, i);
    return gh > g.ncells && closed(gh) == 1;
  };
  int n = 0;
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) n += is_wall(i, k) ? 1 : 0;
  b.nwall = n;
  b.wallcell.allocate(n);
  b.wallface.allocate(n);
  n = 0;
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k)
      if (is_wall(i, k)) {
        ++n;
        b.wallcell(n) = i;
        b.wallface(n) = k;
      }
}

void bndcopy2ghost(array1<float>& var) {
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int i = str.cells(j);
      var(g.cell2cell(str.faces(j), i)) = var(i);
    }
  }
}

}  // namespace zefrin
