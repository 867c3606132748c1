// Set-up readers of the wave grid's structures and coefficient fields: the structures file (features,
// run-up cells, breakwaters, bottom mounds) and the forward/backward reflection, mud and friction field
// files. Both work in grid orientation, before any pass turns the grid.
#include <algorithm>
#include <cmath>
#include <string>

#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// Turns the lines of the structures file into cell lists and changed depths in the shared
// wave_def, and loads or checks the coefficient field files against the grid. struct_read empties
// the lists, goes through the file once for features, breakwaters and mounds, and then takes the
// run-up cells from a scan of the shore or from a second reading of the same lines. Every depth it
// changes is also recorded, so that struct_depths can apply the change again to renewed depths.
// NI, NJ, the depth grid and the water levels must be in place before struct_read or coef_fields
// runs.
constexpr int max_list = 4000;      // cells of the feature, breakwater and mound lists
// The list holds at most this many cells. The shore scan stops adding there and warns; the file
// reader stops the run when a further cell is asked for.
constexpr int max_runup = 149999;   // run-up cells

[[noreturn]] void struct_stop(const std::string& what, const card_file& f) {
  diag_lib::diag_print_error(what, "  File: " + f.name() + ", line " + std::to_string(f.last_line_number()));
}

// One structure line: i keeps the previous line's value when the line gives none. False at the end of
// the file; a line that cannot be read stops the run (ending the list there would drop the cells after
// it without a word).
bool struct_line(card_file& f, int& i, int& j, int& kind, float& value) {
  std::string line;
  j = 0;
  kind = 0;
  // -1000 marks a line that gives no value. Callers test for it with value < -999 and put in a
  // default that depends on the kind, so a real value must stay above that.
  value = -1000.0f;
  if (!f.read_line(line)) return false;
  // Only the first 180 characters count; text beyond them is never read as data.
  list_reader r(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 180)));
  r >> i >> j >> kind >> value;
  if (r.status() == io_error) struct_stop("Could not read structure line: " + line, f);
  check_value("structure value", value, f);
  return true;
}

// The depth a structure line gives its cell, from the cell's depth (water level included) and level:
// the same rule at set-up and at every later depth refresh.
float structure_depth(int kind, float value, float dep, float eta) {
  // A feature's value is already a depth and stands as given, whatever the water level.
  if (kind <= 1) return value;
  // The value is an elevation, so the level minus it gives the depth: with eta 0.5, an elevation
  // of 2.0 gives -1.5 (dry) and one of -2.0 gives 2.5 (submerged).
  if (kind == 2) return eta - value;
  if (kind == 4 || kind == 5) return eta - value;
  return std::max(dep, value) + eta;
}

void record_depth(int i, int j, int kind, float value) {
  wave_def_t& w = wave_def;
  // The four lists run in parallel, one entry per change in the order made. struct_depths relies
  // on that order when a cell appears more than once.
  w.sdep_i.push_back(i);
  w.sdep_j.push_back(j);
  w.sdep_kind.push_back(kind);
  w.sdep_val.push_back(value);
}

// A line of the structures file the reader passes over, said with its file and line and why, as the card loop
// says of a card no reader takes: the cell keeps its depth, so the structure it meant is not in the run.
void struct_line_skipped(const card_file& f, const std::string& why) {
  diag_lib::diag_print_warning("Structures file " + f.name() + " line " + std::to_string(f.last_line_number()) + " " +
                                   why + ": the line is skipped",
                               "  Line " + std::to_string(f.last_line_number()) + ": " +
                                   rtrim_blanks(f.line(f.last_line_number())));
}

void check_cell(int i, int j, const card_file& f) {
  const wave_def_t& w = wave_def;
  // Cells count from 1 to NI and NJ inclusive. The check must come before the cell's depth or
  // level is looked up; the second reading for run-up cells relies on it having been done here.
  if (i < 1 || i > w.NI || j < 1 || j > w.NJ) {
    struct_stop("Cell outside the wave grid: " + std::to_string(i) + " " + std::to_string(j), f);
  }
}

void check_room(std::size_t n, const char* list, const card_file& f) {
  // Called before a cell is added, so 4000 cells fit and the next one stops the run. Breakwaters
  // of kind 3 and of kinds from 6 up share one list and so one limit.
  if (static_cast<int>(n) >= max_list) {
    struct_stop(std::string("More than ") + std::to_string(max_list) + " cells in the " + list +
                    " list of the structures file",
                f);
  }
}

void summaries() {
  wave_def_t& w = wave_def;
  auto block = [](std::initializer_list<const char*> head, const std::string& total, long long n) {
    logged_line(" ");
    for (const char* l : head) logged_line(l);
    logged_line(total + ffmt::i(n, 8));
  };
  const long long nbw3 = std::count(w.bw_kind.begin(), w.bw_kind.end(), 3);
  const long long nbw6 = std::count(w.bw_kind.begin(), w.bw_kind.end(), 6);
  const long long nbw7 = std::count(w.bw_kind.begin(), w.bw_kind.end(), 7);
  if (!w.feat_i.empty())
    block({"*** Land/reef/trench feature ***", "   (need feature depth info,", "    can be negative for land)"},
          "Total Struc 1 Cell(s)=", static_cast<long long>(w.feat_i.size()));
  if (!w.runup_i.empty()) {
    logged_line(" ");
    for (const char* l : {"*** Wave run-up calculation ***", "    (input max beach height,",
                          "     or top structure elev.,", "     no effect if elev < 0 m)"})
      logged_line(l);
    const std::string n = ffmt::i(static_cast<long long>(w.runup_i.size()), 8);
    console_line("Total Struc 2 Cell(s)=  " + n);
    log_only("Total Struc 2 Cell(s)=" + n);
    // Besides reporting, this switches irs to 2 as soon as there are run-up cells. The driver sets
    // irs from the list itself in a coupled run, but a wave run alone depends on this line.
    w.irs = 2;
  }
  if (nbw3 > 0)
    block({"*** Floating Breakwater ***", "    (need average draft", "     < depth & > 0.05 m)"},
          "Total Struc 3 Cell(s)=", nbw3);
  if (nbw6 > 0)
    block({"*** Flexible Porous Breakwater ***", "    (need without-breakwater", "     depth & > 0.05 m)"},
          "Total Struc 6 Cell(s)=", nbw6);
  if (nbw7 > 0)
    block({"*** Normal Permeable Breakwater ***", "    (need without-breakwater", "     depth & > 0.05 m)"},
          "Total Struc 7 Cell(s)=", nbw7);
  if (!w.mound_i.empty())
    block({"*** Bottom-mound Breakwater ***", "    (input crest elevation,", "     can be submerged < 0 m)"},
          "Total Struc 4/5 Cell(s)=", static_cast<long long>(w.mound_i.size()));
}

// Automatic run-up cells: the shore cells of the grid (depth between -3 and 0.05 m), row by row.
void runup_scan() {
  wave_def_t& w = wave_def;
  for (int j = 1; j <= w.NJ; ++j) {
    for (int i = 1; i <= w.NI; ++i) {
      // The break leaves the current row only; with the list full, each later row ends at its
      // first cell in the same way.
      if (static_cast<int>(w.runup_i.size()) >= max_runup) break;
      const float d = w.dep_in(i, j);
      if (d >= -3.0f && d < 0.05f) {
        w.runup_i.push_back(i);
        w.runup_j.push_back(j);
        // The elevation is the depth with its sign turned: a cell at depth -2 gets 2. The cell's
        // depth does not change, so nothing is recorded for struct_depths.
        w.runup_elev.push_back(-d);
      }
    }
  }
  if (static_cast<int>(w.runup_i.size()) >= max_runup) {
    const std::string stars(51, '*');
    for (const std::string& l :
         {std::string(" "), stars, std::string("************ WARNING  WARNING  WARNING ************"), stars,
          std::string("This version of ZEFRIN-Wave is statically dimensioned."),
          std::string("It has a limit of total wave run-up cells  = 150000."),
          std::string("The total wave runup cells found is over the limit."),
          std::string("This Run-up setting covers only partial model area."),
          std::string("Suggest switch to non-automatic mode, use *.struct."), stars, std::string(" ")})
      console_line(l);
  }
  console_line("*** Automatic Runup trigger ***");
}

void runup_from_file(card_file& f, int n) {
  wave_def_t& w = wave_def;
  // Starts the file again and passes over its first line, the count, which struct_read has already
  // taken into n.
  f.rewind();
  std::string first;
  f.read_line(first);
  int i = 0, j = 0, kind = 0;
  float value = 0.0f;
  for (int k = 1; k <= n; ++k) {
    // Every line is read, also those of other kinds, because a line without an i takes it from the
    // line before; skipping lines unread could put a run-up cell in the wrong column.
    if (!struct_line(f, i, j, kind, value)) break;  // reported by the first pass
    if (j == 0 || kind != 2) continue;
    if (static_cast<int>(w.runup_i.size()) >= max_runup) {
      const std::string stars(51, '*');
      console_line(" ");
      console_line(stars);
      console_line("This version of ZEFRIN-Wave is statically dimensioned.");
      console_line("It has a limit of total wave run-up cells  = 150000.");
      diag_lib::diag_print_error("The input total wave run-up cells is over the limit",
                                 "Please revise the data in *.struct file and re-run.", stars,
                                 "  File: " + f.name() + ", line " + std::to_string(f.last_line_number()));
    }
    w.runup_i.push_back(i);
    w.runup_j.push_back(j);
    // A negative elevation, or a missing one (-1000), leaves the cell's depth alone. Either way
    // the stored elevation ends up as minus the depth: value 2.0 with eta 0.5 stores 1.5 and sets
    // the depth to -1.5.
    if (value >= 0.0f) {
      w.runup_elev.push_back(value - w.eta_grid(i, j));
      // This runs after all the other kinds have been handled, so a run-up elevation overrides the
      // depth another line gave the same cell, wherever the two stand in the file. It is also
      // recorded later, which keeps that result in struct_depths.
      w.dep_in(i, j) = structure_depth(2, value, w.dep_in(i, j), w.eta_grid(i, j));
      record_depth(i, j, 2, value);
    } else {
      w.runup_elev.push_back(-w.dep_in(i, j));
    }
  }
}

void clear_lists() {
  // struct_read appends to these lists, so without the clearing a second set-up would add its
  // cells to those of the first.
  wave_def_t& w = wave_def;
  for (std::vector<int>* v : {&w.feat_i, &w.feat_j, &w.runup_i, &w.runup_j, &w.bw_i, &w.bw_j, &w.bw_kind,
                              &w.mound_i, &w.mound_j, &w.mound_kind, &w.mound_flag, &w.sdep_i, &w.sdep_j,
                              &w.sdep_kind})
    v->clear();
  for (std::vector<float>* v : {&w.feat_d, &w.runup_elev, &w.bw_val, &w.bw_dep0, &w.mound_crest, &w.mound_sub,
                                &w.sdep_val})
    v->clear();
}

// Reads a field file's first record (NI, NJ and, unless friction, the cell width) and checks it against
// the depth grid. False when the record cannot be read.
bool header_matches(card_file& f, bool with_width, bool& readable) {
  const wave_def_t& w = wave_def;
  int ni = 0, nj = 0;
  float dx = 0.0f;
  const int st = with_width ? list_read(f, ni, nj, dx) : list_read(f, ni, nj);
  // Lets the caller tell a record that cannot be read from one that reads well but belongs to
  // another grid; the callers treat the two differently.
  readable = st == io_ok;
  // The width is compared exactly, without a tolerance, so the file must give a number that reads
  // to the same float as the grid's.
  return readable && ni == w.NI && nj == w.NJ && (!with_width || dx == w.dx_in);
}

void reflection_field(const std::string& name, int& iopt, array2<float>& field, const char* found,
                      const char* read_msg, const char* wrong, bool console_read_msg) {
  const wave_def_t& w = wave_def;
  const std::string n = rtrim_blanks(name);
  if (iopt != 2) return;
  if (!file_exists(n)) {
    // iopt refers to the caller's option in wave_def, so a missing file changes the option itself
    // from 2 to 1 for the rest of the run, and the field stays unallocated.
    iopt = 1;
    return;
  }
  if (console_read_msg) {
    console_line(found);
    console_line(read_msg);
  } else {
    logged_line(found);
    logged_line(read_msg);
  }
  logged_line(" ");
  card_file f;
  if (!f.open(n)) diag_lib::diag_print_error("Could not open file: " + n);
  bool readable = false;
  if (!header_matches(f, true, readable)) {
    if (!readable) read_stop("reflection field size", f);
    logged_line(wrong);
    diag_lib::diag_print_error(wrong, "  File: " + n);
  }
  field.allocate(w.NI, w.NJ);
  // The file gives the rows from j = NJ down to 1, so its first row of values goes to the highest
  // j.
  for (int j = w.NJ; j >= 1; --j) {
    list_reader r(f);
    for (int i = 1; i <= w.NI; ++i) {
      float v = 0.0f;
      r.read(v);
      // An empty item between separators would leave v at 0 and pass for a coefficient of zero, so
      // it stops the run like an unreadable one.
      if (!r.ok() || r.last_null()) read_stop("reflection coefficient (" + std::to_string(i) + ", " +
                                                  std::to_string(j) + ")", f);
      field(i, j) = v;
    }
  }
}

}  // namespace

void struct_read() {
  wave_def_t& w = wave_def;
  clear_lists();
  std::string name = rtrim_blanks(w.strucfile);
  // A struct.dat in the working directory takes precedence over the file named in strucfile.
  if (file_exists("struct.dat")) {
    console_line(" *** struct.dat FILE FOUND ***");
    logged_line("     Read struct.dat file");
    logged_line(" ");
    name = "struct.dat";
  }
  card_file f;
  int n = 0;
  // The tests run from left to right and any failure skips the block without an error, so a run
  // without a structures file goes on with empty lists. n stays 0 when no file is opened, which
  // also keeps runup_from_file from running below.
  if (!name.empty() && file_exists(name) && f.open(name) && list_read(f, n) == io_ok && n > 0) {
    int i = 0, j = 0, kind = 0;
    float value = 0.0f;
    bool runup_lines = false;
    for (int k = 1; k <= n; ++k) {
      if (!struct_line(f, i, j, kind, value)) {
        struct_stop("The structures file ends before its " + std::to_string(n) + " lines", f);
      }
      if (j == 0) {
        struct_line_skipped(f, "names no cell (its j is 0 or missing)");
        continue;
      }
      check_cell(i, j, f);
      // A reference into the grid: assigning to dep changes the cell's depth at once, and later
      // lines for the same cell see the new depth.
      float& dep = w.dep_in(i, j);
      const float eta = w.eta_grid(i, j);
      if (kind <= 1) {
        check_room(w.feat_i.size(), "feature", f);
        // A feature without a value becomes land at depth -10.
        if (value < -999.0f) value = -10.0f;
        dep = structure_depth(kind, value, dep, eta);
        record_depth(i, j, kind, value);
        w.feat_i.push_back(i);
        w.feat_j.push_back(j);
        w.feat_d.push_back(value);
      } else if (kind == 3) {
        if (value >= 0.05f && dep >= value) {
          check_room(w.bw_i.size(), "breakwater", f);
          w.bw_i.push_back(i);
          w.bw_j.push_back(j);
          w.bw_val.push_back(value);
          w.bw_kind.push_back(kind);
          // A floating breakwater leaves the depth as it is; the zero keeps bw_dep0 in step with
          // the other breakwater lists.
          w.bw_dep0.push_back(0.0f);
        } else {
          struct_line_skipped(f, "gives a floating breakwater a draft of " + ffmt::num(value) +
                                     " m, which must be at least 0.05 m and at most the cell's depth " + ffmt::num(dep) +
                                     " m");
        }
      } else if (kind >= 6) {
        if (value >= 0.05f) {
          check_room(w.bw_i.size(), "breakwater", f);
          // The depth without the breakwater must be saved before the next line overwrites it
          // through the reference.
          w.bw_dep0.push_back(dep);
          dep = structure_depth(kind, value, dep, eta);
          record_depth(i, j, kind, value);
          w.bw_i.push_back(i);
          w.bw_j.push_back(j);
          w.bw_val.push_back(value);
          w.bw_kind.push_back(kind);
        } else {
          struct_line_skipped(f, "gives a breakwater of kind " + std::to_string(kind) + " the depth " + ffmt::num(value) +
                                     " m, which must be at least 0.05 m");
        }
      } else if (kind == 4 || kind == 5) {
        check_room(w.mound_i.size(), "mound", f);
        // Without a crest the mound takes the present bottom as its elevation, so the depth does
        // not change now: eta 0.5 and depth 3.0 give -2.5, and 0.5 + 2.5 is 3.0 again. The
        // recorded elevation is fixed, so a later level of 1.0 gives 3.5.
        if (value < -999.0f) value = eta - dep;
        dep = structure_depth(kind, value, dep, eta);
        record_depth(i, j, kind, value);
        w.mound_i.push_back(i);
        w.mound_j.push_back(j);
        w.mound_kind.push_back(kind);
        w.mound_crest.push_back(value);
      } else {
        // Kind 2 is all that reaches this branch. Its cells are taken in runup_from_file, so here
        // it is enough to note that there are some.
        runup_lines = true;
      }
    }
    // The condition must stay the same as the one that chooses runup_scan below, or the warning
    // would no longer match what is done.
    if (runup_lines && w.irunup >= 1 && w.depmin < -0.01f)
      diag_lib::diag_print_warning("The run-up cells of structures file " + f.name() + " are not used: the option !irunu " +
                                       std::to_string(w.irunup) + " finds the run-up cells of the shore itself",
                                   "  Give !irunu 0 to take the file's run-up cells");
  }
  // The scan comes after the file's structures, so it sees their depths: a feature set to -1
  // counts as a shore cell.
  if (w.irunup >= 1 && w.depmin < -0.01f) {
    runup_scan();
  } else if (n > 0) {
    runup_from_file(f, n);
  }
  summaries();
}

void struct_depths() {
  wave_def_t& w = wave_def;
  for (std::size_t n = 0; n < w.sdep_i.size(); ++n) {
    const int i = w.sdep_i[n], j = w.sdep_j[n];
    // Kinds up to 5 get a depth that does not depend on the old one, so the last entry of a cell
    // wins. Kinds from 6 up build on the depth in the grid and add eta, so the depths must be
    // renewed before each call or the level would be added again.
    w.dep_in(i, j) = structure_depth(w.sdep_kind[n], w.sdep_val[n], w.dep_in(i, j), w.eta_grid(i, j));
  }
}

void coef_fields() {
  wave_def_t& w = wave_def;
  if (w.iark == 0) w.ark = 0.0f;
  reflection_field(w.freffile, w.iark, w.fref_field, " *** FrflFile Found ***",
                   "     Read forward reflection coef file", "Wrong forward reflection field file", true);
  if (w.iarkr == 0) w.arkr = 0.0f;
  reflection_field(w.breffile, w.iarkr, w.bref_field, " *** BrflFile FOUND ***",
                   "     Read backward reflection coef file", "Wrong backward reflection field file", false);

  // Mud: the per-pass reading takes it only with a matching header.
  w.mud_on = false;
  const std::string mud = rtrim_blanks(w.mudfile);
  if (w.imud < 1 && file_exists(mud)) {
    console_line(" ");
    logged_line(" *** MudFile Found ***");
    console_line(" ");
    card_file f;
    bool readable = false;
    // Only the header is read here. A file that cannot be opened leaves readable false and so,
    // like an unreadable header, turns mud off through imud = 1; a header of another grid stops
    // the run.
    if (f.open(mud) && header_matches(f, true, readable)) {
      w.mud_on = true;
    } else if (readable) {
      diag_lib::diag_print_error("Wrong mud field file", "  File: " + mud);
    } else {
      w.imud = 1;
    }
  } else {
    w.imud = 1;
  }

  w.fric_on = false;
  const std::string fric = rtrim_blanks(w.fricfile);
  if (w.ibf != 0 && file_exists(fric)) {
    console_line(" ");
    console_line(" *** FricFile FOUND ***");
    console_line("     Read friction coef file");
    console_line(" ");
    card_file f;
    bool readable = false;
    if (!f.open(fric)) diag_lib::diag_print_error("Could not open file: " + fric);
    // Friction is stricter than mud: an unreadable header stops the run too. The width is not
    // asked for, and the values themselves are not read here.
    if (!header_matches(f, false, readable)) {
      if (!readable) read_stop("friction field size", f);
      diag_lib::diag_print_error("Wrong friction field file", "  File: " + fric);
    }
    w.fric_on = true;
  }
}

}  // namespace zefrin::wave_lib
