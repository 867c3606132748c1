// Structure set-up after the grid (the tables checked, the cells mapped to active cells, the bed of every
// structure cell set to its structure) and the structures section of the summary.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_values.h"
#include "input/in_lib_items.h"
#include "main/zefrin_def.h"
#include "sediment/sed_bedlevel.h"
#include "structures/struct_def.h"
#include "structures/struct_read.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

using namespace struct_read;

std::string structure_name(const sided_kind& k, int i) { return std::string(k.title) + " " + std::to_string(i); }

// The cards that gave a kind's structures, for the checks of their cells.
diag_lib::where cards_of(const sided_kind& k) {
  if (std::string_view(k.name) == "tide gate") return card_read_place({"TIDE_GATE_BEGIN", "TIDE_GATE"});
  return card_read_place({"WEIR_BEGIN", "WEIR"});
}

// Every gate needs its operation type, and a regular gate its start, period and duration.
void check_schedules() {
  const struct_def_t& s = struct_def;
  for (int i = 1; i <= s.ntidegate; ++i) {
    const std::string gate = "Tide gate " + std::to_string(i);
    if (!s.tgoptype.allocated() || i > s.tgoptype.size()) {
      const diag_lib::where at = card_read_place({"TIDE_GATE_BEGIN", "TIDE_GATE"});
      diag_lib::diag_print_error(gate + " has no operation schedule",
                                 "  Give a SCHEDULE_BEGIN block in its TIDE_GATE_BEGIN block, or the card",
                                 "  TIDE_GATE_OPERATION_SCHEDULE after the TIDE_GATE card");
    }
    if (s.tgoptype(i) == tg_op_regular && s.tgschedptr(i) - s.tgschedptr(i - 1) < 3) {
      const diag_lib::where at =
          card_read_place({"NUM_CONTROL_ELEMENT", "TIDE_GATE_OPERATION_SCHEDULE", "OPERATION_TYPE"});
      diag_lib::diag_print_error(gate + " is regular with fewer than 3 schedule values",
                                 "  A regular gate needs its start time, frequency and open duration");
    }
  }
}

// Sides as the grid's face directions: a mesh has none; a sea side not derived means METH came before
// ORIENTATION (or not at all).
void check_side_codes_before_mapping(const sided_kind& k) {
  const diag_lib::where named = cards_of(k);
  for (int i = 1; i <= k.count; ++i) {
    if (opposite_side_k(k.seaside(i)) == 0 || k.bayside(i) != opposite_side_k(k.seaside(i)))
      diag_lib::diag_print_error(structure_name(k, i) + " has no sea and bay sides",
                                 "  Its METH line must follow its ORIENTATION line");
    if (!geo_def.facedir.allocated()) {
      const int first = k.ptr(i) > k.ptr(i - 1) ? k.cell(k.ptr(i - 1) + 1) : 0;
      diag_lib::diag_print_error(structure_name(k, i) + " needs side codes, which a mesh does not have",
                                 "  Cell: " + std::to_string(first),
                                 "  Tide gates and weirs need a Cartesian or telescoping grid");
    }
  }
}

// Every cell of a tide gate or weir needs a face on its sea side and one on its bay side.
void check_side_faces(const sided_kind& k) {
  const diag_lib::where named = cards_of(k);
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= k.count; ++i)
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      const int c = k.cell(m);
      for (const int side : {k.seaside(i), k.bayside(i)}) {
        bool has = false;
        for (int f = 1; f <= g.ncface(c); ++f) has = has || g.facedir(f, c) == side;
        if (!has)
          diag_lib::diag_print_error(structure_name(k, i) + " has a cell with no face on its " +
                                         (side == k.seaside(i) ? "sea" : "bay") + " side",
                                     "  Cell: " + std::to_string(g.active2full(c)),
                                     "  Side code: " + std::to_string(side));
      }
    }
}

// Every neighbour across the sea-side and bay-side faces of a tide gate or weir cell is an active cell or
// the ghost of an open-boundary string, which the boundary gives its level: water passed to or taken from
// any other ghost (the grid's edge, an inactive cell) would enter or leave the grid through a wall.
void check_side_neighbours(const sided_kind& k) {
  const diag_lib::where named = cards_of(k);
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  std::vector<char> open_ghost(static_cast<std::size_t>(g.ncellsD + 1), 0);
  for (int j = 1; j <= b.nbndstr; ++j) {
    const bndstr_type& str = b.bndstr(j);
    for (int m = 1; m <= str.ncells; ++m) {
      const int gc = g.cell2cell(str.faces(m), str.cells(m));
      if (gc >= 1 && gc <= g.ncellsD) open_ghost[static_cast<std::size_t>(gc)] = 1;
    }
  }
  for (int i = 1; i <= k.count; ++i)
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      const int c = k.cell(m);
      for (int f = 1; f <= g.ncface(c); ++f) {
        const int d = g.facedir(f, c), n = g.cell2cell(f, c);
        if (d != k.seaside(i) && d != k.bayside(i)) continue;
        if (n >= 1 && n <= g.ncells) continue;
        if (n > g.ncells && n <= g.ncellsD && open_ghost[static_cast<std::size_t>(n)] != 0) continue;
        diag_lib::diag_print_error(structure_name(k, i) + " has no active cell on its " +
                                       (d == k.seaside(i) ? "sea" : "bay") + " side",
                                   "  Cell: " + std::to_string(g.active2full(c)),
                                   "  Side code: " + std::to_string(d),
                                   "  The neighbour there is the grid's edge or an inactive cell, through which no "
                                   "water can pass");
      }
    }
}

// A method-2 gate or weir cell whose only active neighbours lie on its bay and sea sides is a channel
// one cell wide: where such channels are not allowed, the wetting and drying dries it at every step, so
// the structure would never pass water. Set-up stops instead, naming it.
void check_one_cell_method_2(const sided_kind& k) {
  const diag_lib::where named = cards_of(k);
  const geo_def_t& g = geo_def;
  if (flow_def.narrowchan) return;
  for (int i = 1; i <= k.count; ++i) {
    if (k.meth(i) != struct_meth_in) continue;
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      const int c = k.cell(m);
      bool across = false;
      for (int f = 1; f <= g.ncface(c); ++f) {
        const int d = g.facedir(f, c), n = g.cell2cell(f, c);
        if (d != k.seaside(i) && d != k.bayside(i) && n >= 1 && n <= g.ncells) across = true;
      }
      if (!across)
        diag_lib::diag_print_error(structure_name(k, i) + " is one cell wide and would never open",
                                   "  Cell: " + std::to_string(g.active2full(c)),
                                   "  Narrow channels are not allowed, so the wetting and drying dries that cell",
                                   "  Give NARROW_CHANNELS ON, widen the structure, or make it method 1");
    }
  }
}

// The two discharge coefficients of every gate or weir (sea to bay, bay to sea) must be finite and not
// negative: a negative one turns the flow through the structure around and the solver diverges.
void check_coefficients(const sided_kind& k, const char* cards) {
  for (int i = 1; i <= k.count; ++i)
    for (int d = 1; d <= 2; ++d)
      if (!(std::isfinite(k.coef(i, d)) && k.coef(i, d) >= 0.0f))
        diag_lib::diag_print_error(structure_name(k, i) + ": a discharge coefficient below 0 or not a number",
                                   std::string("  Coefficient ") + (d == 1 ? "from sea to bay" : "from bay to sea"),
                                   in_lib::value_piece(k.coef(i, d)),
                                   std::string("  Cards: ") + cards, "  File: " + rtrim_blanks(zefrin_def.ctlfile));
}

// The grid-file cell of a structure as an active cell. A cell outside the grid or inactive stops the run
// naming the structure, the cards that give its cells and the control file.
int active_cell(int full, const std::string& what, const char* cards) {
  // On a mesh the element numbers are the cells.
  const int k = active_cell_of(full);
  if (k == 0)
    diag_lib::diag_print_error("Structure cell not an active cell of the grid: " + std::to_string(full),
                               "  " + what, std::string("  Cards: ") + cards,
                               "  File: " + rtrim_blanks(zefrin_def.ctlfile));
  return k;
}

// The cells of each structure of a kind, ptr(i-1)+1..ptr(i) for structure i.
void map_list(int n, const array1<int>& ptr, array1<int>& cells, const char* title, const char* cards) {
  for (int i = 1; i <= n; ++i)
    for (int m = ptr(i - 1) + 1; m <= ptr(i); ++m)
      cells(m) = active_cell(cells(m), std::string(title) + " " + std::to_string(i), cards);
}

}  // namespace

void struct_init() {
  struct_def_t& s = struct_def;
  geo_def_t& g = geo_def;
  sided_kind gates = tide_gates();
  sided_kind weir_kind = weirs();

  check_schedules();
  if (s.nculvert > 0 && !s.cvblock_missing.empty())
    diag_lib::diag_print_error("Culvert block without " + s.cvblock_missing.front(),
                               "  Culvert 1 has no " + s.cvblock_missing.front() + " value, and it has no default",
                               s.cvblock_where, "  File: " + s.cvblock_file);
  check_coefficients(gates, "TIDE_GATE or TIDE_GATE_BEGIN");
  check_coefficients(weir_kind, "WEIR or WEIR_BEGIN");
  check_side_codes_before_mapping(gates);
  check_side_codes_before_mapping(weir_kind);
  if (s.rubbleblock == 1) rubble_setup();

  map_list(s.ntidegate, s.tgptr, s.tgcell, "Tide gate", "TIDE_GATE or TIDE_GATE_BEGIN");
  map_list(s.nweir, s.wrptr, s.wrcell, "Weir", "WEIR or WEIR_BEGIN");
  for (int i = 1; i <= s.nculvert; ++i)
    for (int end = 1; end <= 2; ++end)
      s.cvcell(i, end) = active_cell(s.cvcell(i, end), "Culvert " + std::to_string(i) + (end == 1 ? ", bay cell" : ", sea cell"),
                                     "CULVERT or CULVERT_BEGIN");
  map_list(s.nrubble, s.rmptr, s.rmcell, "Rubble mound", "RUBBLE_MOUND or RUBBLE_MOUND_BEGIN");
  s.rmcellflag.clear();  // made again from the active cells by the first momentum assembly
  s.storage_started = false;  // the first step gives shut method-2 cells their water
  check_side_faces(gates);
  check_side_faces(weir_kind);
  check_one_cell_method_2(gates);
  check_one_cell_method_2(weir_kind);
  check_side_neighbours(gates);
  check_side_neighbours(weir_kind);

  // The bed of each structure cell; where kinds overlap, the later one decides.
  kept_field<1> bed = sed_bed();
  for (int i = 1; i <= s.ntidegate; ++i)
    for (int m = s.tgptr(i - 1) + 1; m <= s.tgptr(i); ++m) {
      const int c = s.tgcell(m);
      bed.set(c, std::max(g.zb(c), s.tgbotelev(i)));
    }
  for (int i = 1; i <= s.nweir; ++i)
    for (int m = s.wrptr(i - 1) + 1; m <= s.wrptr(i); ++m) {
      const int c = s.wrcell(m);
      bed.set(c, std::max(g.zb(c), s.wrcrest(i)));
    }
  for (int i = 1; i <= s.nculvert; ++i) {
    bed.set(s.cvcell(i, 1), std::min(g.zb(s.cvcell(i, 1)), s.cvinvertbay(i)));
    bed.set(s.cvcell(i, 2), std::min(g.zb(s.cvcell(i, 2)), s.cvinvertsea(i)));
  }
  // Only rubble mounds of a block have a base depth; those of the single-line card keep their bed.
  if (s.rubbleblock == 1)
    for (int i = 1; i <= s.nrubble; ++i)
      for (int m = s.rmptr(i - 1) + 1; m <= s.rmptr(i); ++m) bed.set(s.rmcell(m), -s.rmbasedepth(i));
}

namespace {

const char* side_name(int side) {
  switch (side) {
    case 1: return "north";
    case 2: return "east";
    case 3: return "south";
    case 4: return "west";
    default: return "none";
  }
}

const char* method_name(int meth) {
  return meth == struct_meth_out ? "1 (cells out of the flow)" : meth == struct_meth_in ? "2 (cells in the flow)" : "?";
}

const char* gate_operation(int type) {
  switch (type) {
    case tg_op_regular: return "regular";
    case tg_op_designated: return "designated times";
    case tg_op_ebb: return "ebb";
    case tg_op_open: return "always open";
    default: return "none";
  }
}

// Grid-file ids of the list positions first..last (active cells after the set-up), runs of consecutive ids
// joined ("101-110 201"); past 12 runs the rest is counted.
int grid_file_id(int c) {
  const geo_def_t& g = geo_def;
  return c >= 1 && c <= g.ncells && g.active2full.allocated() ? g.active2full(c) : c;
}

std::string cell_runs(const array1<int>& cells, int first, int last) {
  std::vector<int> ids;
  for (int m = first; m <= last; ++m) ids.push_back(grid_file_id(cells(m)));
  std::string out;
  int runs = 0;
  for (std::size_t k = 0; k < ids.size();) {
    std::size_t e = k;
    while (e + 1 < ids.size() && ids[e + 1] == ids[e] + 1) ++e;
    if (runs == 12) {
      out += " ... (" + std::to_string(ids.size()) + " cells)";
      break;
    }
    out += (out.empty() ? "" : " ") + std::to_string(ids[k]) + (e > k ? "-" + std::to_string(ids[e]) : "");
    ++runs;
    k = e + 1;
  }
  return out;
}

std::string fixed(float v, int d) {
  const std::string t = ffmt::f(v, 14, d);
  return t.substr(std::min(t.find_first_not_of(' '), t.size()));
}

// "0.50 m" for a value that is the same at every structure, else "0.40 to 0.60 m".
std::string span(const array1<float>& v, int n, int d, const std::string& unit) {
  float lo = v(1), hi = v(1);
  for (int i = 2; i <= n; ++i) {
    lo = std::min(lo, v(i));
    hi = std::max(hi, v(i));
  }
  const std::string u = unit.empty() ? "" : " " + unit;
  return lo == hi ? fixed(lo, d) + u : fixed(lo, d) + " to " + fixed(hi, d) + u;
}

const char* forchheimer_name(float m) {
  if (m == 2.0f) return "Kadlec";
  if (m == 3.0f) return "3";
  if (m == 4.0f) return "4";
  return "Sidiropoulou";
}

}  // namespace

std::vector<structure_cells> struct_flow_cells() {
  const struct_def_t& s = struct_def;
  const geo_def_t& g = geo_def;
  std::vector<structure_cells> out;
  auto add_unique = [](std::vector<int>& v, int c) {
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
  };
  auto sided = [&](const sided_kind& k, const char* block, const char* card) {
    for (int i = 1; i <= k.count; ++i) {
      structure_cells sc{structure_name(k, i), block, card, {}};
      for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
        const int c = k.cell(m);
        if (k.meth(i) == struct_meth_in) add_unique(sc.cells, c);
        for (int f = 1; f <= g.ncface(c); ++f) {
          const int d = g.facedir(f, c), n = g.cell2cell(f, c);
          if ((d == k.seaside(i) || d == k.bayside(i)) && n >= 1 && n <= g.ncells) add_unique(sc.cells, n);
        }
      }
      out.push_back(std::move(sc));
    }
  };
  sided(tide_gates(), "TIDE_GATE_BEGIN", "TIDE_GATE");
  sided(weirs(), "WEIR_BEGIN", "WEIR");
  for (int i = 1; i <= s.nculvert; ++i)
    out.push_back({"Culvert " + std::to_string(i), "CULVERT_BEGIN", "CULVERT", {s.cvcell(i, 1), s.cvcell(i, 2)}});
  for (int i = 1; i <= s.nrubble; ++i) {
    structure_cells sc{"Rubble mound " + std::to_string(i), "RUBBLE_MOUND_BEGIN", "RUBBLE_MOUND", {}};
    for (int m = s.rmptr(i - 1) + 1; m <= s.rmptr(i); ++m) add_unique(sc.cells, s.rmcell(m));
    out.push_back(std::move(sc));
  }
  return out;
}

void struct_print() {
  const struct_def_t& s = struct_def;
  std::vector<std::string> lines;
  // The explicit solver has structures of its own cards, which its set-up summary lists; it runs none of
  // these (its set-up refuses them), so an "OFF" here would stand beside its mounds and culverts.
  if (flow_def.isolscheme == solscheme_explicit) return;
  // Rubble mounds act on the flow as much as the other kinds: they count.
  if (s.ntidegate + s.nweir + s.nculvert + s.nrubble < 1) {
    lines.emplace_back("  Structures:                   OFF");
  } else {
    lines.emplace_back("  Structures:                   ON");
    if (s.ntidegate > 0) {
      lines.push_back("    Number of Tidal Gates: " + ffmt::i(s.ntidegate, 8));
      for (int i = 1; i <= s.ntidegate; ++i) {
        lines.push_back("      Gate " + std::to_string(i) + ": cells " + cell_runs(s.tgcell, s.tgptr(i - 1) + 1, s.tgptr(i)));
        lines.push_back("        Sea side " + std::string(side_name(s.tgseaside(i))) + ", bay side " +
                        side_name(s.tgbayside(i)) + ", method " + method_name(s.tgmeth(i)));
        lines.push_back("        Bottom " + fixed(s.tgbotelev(i), 2) + " m, opening height " + fixed(s.tgopenh(i), 2) +
                        " m, flow coefficients " + fixed(s.tgcoef(i, 1), 3) + " (to sea) " + fixed(s.tgcoef(i, 2), 3) +
                        " (to bay)");
        std::string sched = "        Operation: ";
        if (s.tgoptype.allocated() && i <= s.tgoptype.size()) {
          sched += gate_operation(s.tgoptype(i));
          const int a = s.tgschedptr(i - 1) + 1, b = s.tgschedptr(i);
          if (b >= a) {
            sched += ", schedule";
            for (int k = a; k <= b; ++k) sched += " " + fixed(s.tgsched(k), 2);
            sched += " hrs";
          }
        } else {
          sched += "none";
        }
        lines.push_back(sched);
      }
    }
    if (s.nweir > 0) {
      lines.push_back("    Number of Weirs: " + ffmt::i(s.nweir, 8));
      for (int i = 1; i <= s.nweir; ++i) {
        lines.push_back("      Weir " + std::to_string(i) + ": cells " + cell_runs(s.wrcell, s.wrptr(i - 1) + 1, s.wrptr(i)));
        lines.push_back("        Sea side " + std::string(side_name(s.wrseaside(i))) + ", bay side " +
                        side_name(s.wrbayside(i)) + ", method " + method_name(s.wrmeth(i)));
        lines.push_back("        Crest " + fixed(s.wrcrest(i), 2) + " m, flow coefficients " + fixed(s.wrcoef(i, 1), 3) +
                        " (to sea) " + fixed(s.wrcoef(i, 2), 3) + " (to bay)");
      }
    }
    if (s.nculvert > 0) {
      lines.push_back("    Number of Culverts:     " + ffmt::i(s.nculvert, 8));
      lines.emplace_back("                                                 Loss Coefficients                     Outflow");
      lines.emplace_back("                                     Elevation    Exit      Entry     Friction         Angles ");
      lines.emplace_back("    ID, Type, Width, Height, Length, Bay, Sea,  Bay, Sea, Bay, Sea, Darcy, Mannings, Bay,    Sea");
      for (int i = 1; i <= s.nculvert; ++i) {
        lines.push_back(ffmt::i(i, 5) + ffmt::i(s.cvtype(i), 5) + "  " + ffmt::f(s.cvwidth(i), 7, 3) +
                        ffmt::f(s.cvheight(i), 7, 3) + " " + ffmt::f(s.cvlength(i), 7, 2) + " " +
                        ffmt::f(s.cvinvertbay(i), 6, 2) + ffmt::f(s.cvinvertsea(i), 6, 2) +
                        ffmt::f(s.cvexitbay(i), 5, 2) + ffmt::f(s.cvexitsea(i), 5, 2) +
                        ffmt::f(s.cventrybay(i), 5, 2) + ffmt::f(s.cventrysea(i), 5, 2) +
                        ffmt::f(s.cvdarcy(i), 6, 3) + "  " + ffmt::f(s.cvmanning(i), 6, 3) + "  " +
                        ffmt::f(s.cvanglebay(i) * rad2deg_f, 7, 2) + ffmt::f(s.cvanglesea(i) * rad2deg_f, 7, 2));
      }
      for (int i = 1; i <= s.nculvert; ++i)
        lines.push_back("      Culvert " + std::to_string(i) + ": bay cell " + std::to_string(grid_file_id(s.cvcell(i, 1))) +
                        ", sea cell " + std::to_string(grid_file_id(s.cvcell(i, 2))) +
                        (s.cvflap(i) == 1 ? ", flap gate (flow to the sea only)" : ""));
    }
    if (s.nrubble > 0) {
      const int n = s.nrubble;
      lines.push_back("    Number of Rubble Mounds: " + ffmt::i(n, 8));
      lines.push_back("      Cells " + cell_runs(s.rmcell, 1, s.rmptr(n)));
      lines.push_back("      Rock diameter " + span(s.rmdiam, n, 3, "m") + ", porosity " + span(s.rmporo, n, 3, ""));
      std::string methods;
      for (const float m : {1.0f, 2.0f, 3.0f, 4.0f}) {
        bool used = false;
        for (int i = 1; i <= n; ++i) used = used || forchheimer_name(s.rmmethod(i)) == forchheimer_name(m);
        if (used) methods += std::string(methods.empty() ? "" : ", ") + forchheimer_name(m);
      }
      lines.push_back("      Forchheimer coefficients: " + methods + "; a " + span(s.rmforcha, n, 5, "s/m") + ", b " +
                      span(s.rmforchb, n, 4, "s^2/m^2"));
      if (s.rubbleblock == 1)
        lines.push_back("      Base depth " + span(s.rmbasedepth, n, 2, "m") + " (the bed of the mound cells)");
      else
        lines.emplace_back("      Base depth: none given (the mound cells keep their bed)");
    }
  }
  diag_lib::diag_print_lines(lines);
}

}  // namespace zefrin
