// The tide-gate (with its schedule), weir and culvert blocks. Each reads one sub-card a line, up to its end
// card, its line limit or the end of the file, whichever comes first; the lines after a block that reached
// its limit go back to the card loop. Values must stand on the sub-card's own line. A sub-card that fills a
// table must follow the one that creates it, and a table is created once.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>
#include <string_view>

#include "input/card_blocks.h"
#include "input/card_values.h"
#include "structures/struct_def.h"
#include "structures/struct_read.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

using namespace struct_read;

void read_value(card_values& v, float& x) { v.real(x); }
void read_value(card_values& v, int& x) { v.integer(x); }

// One value per structure (or per cell) into a(1..n).
template <class T>
void read_each(card_file& f, const std::string& w, array1<T>& a, int n) {
  card_values v(f, w);
  for (int i = 1; i <= n; ++i) read_value(v, a(i));
}

// n pairs into a(i), b(i).
void read_pairs(card_file& f, const std::string& w, array1<float>& a, array1<float>& b, int n) {
  card_values v(f, w);
  for (int i = 1; i <= n; ++i) v.real(a(i)).real(b(i));
}

// A per-structure sub-card of one kind only: its name and its table.
struct own_subcard {
  const char* name;
  array1<float>* reals;
  array1<int>* ints = nullptr;
};

// The sub-cards of the tide-gate and weir blocks, under the kind's names for the two that create tables;
// false when w is none of them.
bool sided_subcard(card_file& f, const std::string& w, sided_kind& k, const char* number_card,
                   const char* ncell_card, std::initializer_list<own_subcard> own) {
  const bool have = k.ptr.allocated();
  const bool have_cells = k.cell.allocated();
  const int n = k.count;
  if (w == number_card) {
    if (have) twice_error(f, w);
    card_values v(f, w);
    alloc_structures(k, read_count(v, f));
  } else if (w == ncell_card) {
    if (!have) order_error(f, w, number_card);
    if (have_cells) twice_error(f, w);
    card_values v(f, w);
    read_counts_as_pointers(v, f, k.ptr, n);
    alloc_cells(k, k.ptr(n));
  } else if (w == "CELLS" || w == "DISTRIBUTION_COEFFICIENT") {
    if (!have_cells) order_error(f, w, ncell_card);
    if (w == "CELLS")
      read_each(f, w, k.cell, k.ptr(n));
    else
      read_each(f, w, k.dist, k.ptr(n));
  } else if (w == "ORIENTATION" || w == "FLOW_COEFFICIENT" || w == "METH") {
    if (!have) order_error(f, w, number_card);
    card_values v(f, w);
    for (int i = 1; i <= n; ++i) {
      if (w == "ORIENTATION")
        read_orientation(v, f, k, i);
      else if (w == "FLOW_COEFFICIENT")
        v.real(k.coef(i, 1)).real(k.coef(i, 2));
      else
        v.integer(k.meth(i));
    }
    // The sides follow the orientations given before this line; a later ORIENTATION needs a later METH.
    if (w == "METH") derive_sides(k);
  } else {
    const auto* o = std::find_if(own.begin(), own.end(), [&w](const own_subcard& s) { return w == s.name; });
    if (o == own.end()) return false;
    if (!have) order_error(f, w, number_card);
    if (o->reals)
      read_each(f, w, *o->reals, n);
    else
      read_each(f, w, *o->ints, n);
  }
  return true;
}

// The next value line's slot in the schedule, which must exist.
int next_slot(card_file& f, const std::string& w, int& pos) {
  const array1<float>& sched = struct_def.tgsched;
  if (!sched.allocated()) order_error(f, w, "NUM_CONTROL_ELEMENT");
  if (++pos > sched.size())
    card_error(f, "More schedule value lines than NUM_CONTROL_ELEMENT gives",
               "  The schedule has " + std::to_string(sched.size()) + " values");
  return pos;
}

int operation_code(const std::string& word) {
  const std::string head = word.substr(0, 3);
  if (head == "REG") return tg_op_regular;
  if (head == "DES") return tg_op_designated;
  if (head == "EBB") return tg_op_ebb;
  return tg_op_open;
}

bool starts_with(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

}  // namespace

void tide_gate_block(card_file& f) {
  struct_def_t& s = struct_def;
  sided_kind k = tide_gates();
  if (k.ptr.allocated()) twice_error(f, k.plural);
  read_block(f, 30, 34, [&](const std::string& w) {
    if (w == "TIDE_GATE_END" || w == "END") return false;
    if (sided_subcard(f, w, k, "NUMBER_TIDE_GATE", "NUM_CELL_TIDE_GATE",
                      {{"OPEN_HEIGHT", &s.tgopenh}, {"BOTTOM_ELEVATION", &s.tgbotelev}})) {
    } else if (w == "SCHEDULE_BEGIN") {
      if (!k.ptr.allocated()) order_error(f, w, "NUMBER_TIDE_GATE");
      tg_schedule_block(f);
    } else {
      unknown_subcard_wait(f, "TIDE_GATE_BEGIN", w);
    }
    return true;
  });
}

// Value lines fill the schedule slot after slot in the order they come, whatever their names say; a
// designated-times line fills every second slot from its own to the end of the schedule, which must lie
// within its gate's slots.
void tg_schedule_block(card_file& f) {
  struct_def_t& s = struct_def;
  if (s.tgoptype.allocated()) twice_error(f, "Tide gate operation schedule");
  const int n = s.ntidegate;
  s.tgoptype.allocate(n);
  s.tgschedptr.allocate(bounds(0, n));
  int pos = 0;
  read_block(f, 30, 34, [&](const std::string& w) {
    if (w == "SCHEDULE_END" || w == "END") return false;
    if (w == "OPERATION_TYPE") {
      card_values v(f, w);
      for (int i = 1; i <= n; ++i) {
        std::string word;
        v.word(word, 100);
        s.tgoptype(i) = operation_code(word);
      }
    } else if (w == "NUM_CONTROL_ELEMENT") {
      if (s.tgsched.allocated()) twice_error(f, w);
      card_values v(f, w);
      read_counts_as_pointers(v, f, s.tgschedptr, n);
      s.tgsched.allocate(s.tgschedptr(n));
      pos = 0;
    } else if (w == "REG_START_TIME" || w == "REG_OPEN_FREQUENCY" || w == "REG_OPEN_DURATION") {
      const int p = next_slot(f, w, pos);
      card_values(f, w).real(s.tgsched(p));
    } else if (w == "DES_START_TIME" || w == "DES_OPEN_DURATION") {
      const int p = next_slot(f, w, pos);
      const int last = s.tgsched.size();
      int g = 1;
      while (s.tgschedptr(g) < p) ++g;
      if (p + 2 * ((last - p) / 2) > s.tgschedptr(g))
        card_error(f, w + " of tide gate " + std::to_string(g) + " runs past its schedule values",
                   "  A gate with designated times comes last among the gates with schedule values");
      card_values v(f, w);
      for (int j = p; j <= last; j += 2) v.real(s.tgsched(j));
    } else {
      unknown_subcard_wait(f, "SCHEDULE_BEGIN", w);
    }
    return true;
  });
}

void weir_block(card_file& f) {
  struct_def_t& s = struct_def;
  sided_kind k = weirs();
  if (k.ptr.allocated()) twice_error(f, k.plural);
  read_block(f, 30, 34, [&](const std::string& w) {
    if (w == "WEIR_END" || w == "END") return false;
    if (!sided_subcard(f, w, k, "NUMBER_WEIRS", "NUM_CELL_WEIRS",
                       {{"TYPE", nullptr, &s.wrtype}, {"CREST_ELEVATION", &s.wrcrest}}))
      unknown_subcard_wait(f, "WEIR_BEGIN", w);
    return true;
  });
}

// Comment lines are passed over (they count toward the limit); an unknown sub-card is warned about
// without a wait.
void culvert_block(card_file& f) {
  struct_def_t& s = struct_def;
  const int opening = f.last_line_number();
  if (s.cvcell.allocated()) twice_error(f, "Culverts");
  std::vector<std::string> given;
  read_block(f, 20, 37, [&](const std::string& w) {
    if (w == "CULVERT_END" || w == "END") return false;
    given.push_back(w);
    if (is_comment(w)) return true;
    const int n = s.nculvert;
    if (w == "NUMBER_CULVERTS") {
      if (s.cvcell.allocated()) twice_error(f, w);
      card_values v(f, w);
      alloc_culverts(read_count(v, f));
      s.cvtype.fill(cv_box);
      for (array1<float>* a : {&s.cventrybay, &s.cvexitbay, &s.cventrysea, &s.cvexitsea}) a->fill(0.5f);
      s.cvdarcy.fill(0.04f);
      s.cvmanning.fill(0.02f);
      return true;
    }
    static constexpr std::array<std::string_view, 13> subcards = {
        "CELLS", "TYPE", "FLAP_GATE", "RADIUS", "WIDTH", "HEIGHT", "LENGTH", "DARCY_FRICTION_FACTOR",
        "MANNINGS_COEFFICIENT", "INVERT_ELEVATIONS", "ENTRY_HEAD_LOSSES", "EXIT_HEAD_LOSSES", "OUTFLOW_ANGLES"};
    if (std::find(subcards.begin(), subcards.end(), w) == subcards.end()) {
      warn_unknown_block_card(f, "CULVERT_BEGIN", w);
      return true;
    }
    if (!s.cvcell.allocated()) order_error(f, w, "NUMBER_CULVERTS");
    if (w == "CELLS") {
      card_values v(f, w);
      for (int i = 1; i <= n; ++i) v.integer(s.cvcell(i, 1)).integer(s.cvcell(i, 2));
    } else if (w == "TYPE" || w == "FLAP_GATE") {
      card_values v(f, w);
      for (int i = 1; i <= n; ++i) {
        std::string word;
        v.word(word, 37);
        if (w == "TYPE") {
          s.cvtype(i) = starts_with(word, "CIR") ? cv_circular : cv_box;
          if (!starts_with(word, "CIR") && !starts_with(word, "BOX"))
            warn_unknown_word(f, w, word, "taken as BOX", {"CIRCULAR", "BOX"}, "a culvert shape",
                              "the shapes (their first letters count)");
        } else {
          s.cvflap(i) = starts_with(word, "ON") ? 1 : 0;
          if (!starts_with(word, "ON") && !starts_with(word, "OFF"))
            warn_unknown_word(f, w, word, "taken as OFF", {"ON", "OFF"});
        }
      }
    } else if (w == "RADIUS") {
      read_each(f, w, s.cvradius, n);
      for (int i = 1; i <= n; ++i) s.cvwidth(i) = 2.0f * s.cvradius(i);
    } else if (w == "WIDTH") {
      read_each(f, w, s.cvwidth, n);
      for (int i = 1; i <= n; ++i) s.cvradius(i) = 0.5f * s.cvwidth(i);
    } else if (w == "HEIGHT") {
      read_each(f, w, s.cvheight, n);
    } else if (w == "LENGTH") {
      read_each(f, w, s.cvlength, n);
    } else if (w == "DARCY_FRICTION_FACTOR" || w == "MANNINGS_COEFFICIENT") {
      array1<float>& a = w == "DARCY_FRICTION_FACTOR" ? s.cvdarcy : s.cvmanning;
      read_each(f, w, a, n);
    } else if (w == "INVERT_ELEVATIONS") {
      read_pairs(f, w, s.cvinvertbay, s.cvinvertsea, n);
    } else if (w == "ENTRY_HEAD_LOSSES" || w == "EXIT_HEAD_LOSSES") {
      array1<float>& bay = w == "ENTRY_HEAD_LOSSES" ? s.cventrybay : s.cvexitbay;
      array1<float>& sea = w == "ENTRY_HEAD_LOSSES" ? s.cventrysea : s.cvexitsea;
      read_pairs(f, w, bay, sea, n);
    } else {  // OUTFLOW_ANGLES, degrees in
      read_pairs(f, w, s.cvanglebay, s.cvanglesea, n);
      for (int i = 1; i <= n; ++i) {
        s.cvanglebay(i) *= deg2rad_f;
        s.cvanglesea(i) *= deg2rad_f;
      }
    }
    return true;
  });
  check_circular_culverts(f, opening);
  // The values without a default; set-up stops on the first one missing (struct_init), naming the block.
  auto has = [&given](const char* w) { return std::find(given.begin(), given.end(), w) != given.end(); };
  // The block raises losses and friction to their floors as it reads them.
  check_culvert_values(f, opening, {has("WIDTH") || has("RADIUS"), has("HEIGHT"), has("LENGTH"), false, false});
  s.cvblock_missing.clear();
  for (const char* w : {"CELLS", "LENGTH", "INVERT_ELEVATIONS", "OUTFLOW_ANGLES"})
    if (!has(w)) s.cvblock_missing.emplace_back(w);
  if (!has("WIDTH") && !has("RADIUS")) s.cvblock_missing.emplace_back("WIDTH or RADIUS");
  bool box = false;
  for (int i = 1; i <= s.nculvert; ++i) box = box || s.cvtype(i) == cv_box;
  if (box && !has("HEIGHT")) s.cvblock_missing.emplace_back("HEIGHT");
  const int line = opening >= 1 && opening <= f.line_count() ? opening : 0;
  s.cvblock_where = line > 0 ? "  Line " + std::to_string(line) + ": " + f.line(line) : "  At the end of the file";
  s.cvblock_file = f.name();
}

}  // namespace zefrin
