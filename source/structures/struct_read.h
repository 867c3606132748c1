// Pieces the structure readers share: the walk over a block's lines, the errors that name the card's line, the tables that tide gates and weirs have in common, and the rubble-mound set-up of struct_init.
#pragma once

#include <string>
#include <string_view>

#include "input/card_file.h"
#include "input/card_values.h"
#include "utilities/arrays.h"

namespace zefrin::struct_read {

// Reads at most `limit` lines of a block (blank lines do not count) or up to the end of the file; `apply`
// acts on one line's sub-card word and returns false at the block's end card.
template <class Apply>
void read_block(card_file& f, int limit, int width, Apply apply) {
  for (int n = 0; n < limit; ++n) {
    std::string w;
    if (!read_keyword(f, w, width)) return;
    if (!apply(w)) return;
  }
}

// Stops the run: the message, an optional detail line, then line `line` of f (the line f has just read when
// 0) and the file.
[[noreturn]] void card_error(const card_file& f, const std::string& what, const std::string& detail = {},
                             int line = 0);
// "<card> before <first>": a sub-card that fills a table the other one creates.
[[noreturn]] void order_error(const card_file& f, const std::string& card, const std::string& first);
// A kind of structure, or one of its tables, given a second time.
[[noreturn]] void twice_error(const card_file& f, const std::string& what);

// A sub-card a tide-gate, schedule or weir block does not know: the warning naming the word, the block,
// the line and the file (console and log), then "Press any key to continue." and one line of input.
void unknown_subcard_wait(const card_file& f, std::string_view block, const std::string& word);

// The bay side opposite a sea side: 1 <-> 3, 2 <-> 4; 0 for a code outside 1..4.
int opposite_side_k(int side);

// A count of 0 or more.
int read_count(card_values& v, const card_file& f);
// A count (or a running sum of counts) on the line f has just read that sizes tables: more than the values
// the file holds stops the run naming the card, its line and the file.
void count_fits(const card_file& f, long long n);
// n counts of 0 or more, into ptr(1..n) as running sums after ptr(0) = 0 (a block's per-structure counts).
void read_counts_as_pointers(card_values& v, const card_file& f, array1<int>& ptr, int n);
// n list positions, none below the one before, into ptr(1..n) after ptr(0) = 0 (the single-line cards).
void read_pointers(card_values& v, const card_file& f, array1<int>& ptr, int n);

// The tables that tide gates and weirs share, under each kind's own names.
struct sided_kind {
  const char* name;    // "tide gate", "weir"
  const char* title;   // "Tide gate", "Weir"
  const char* plural;  // "Tide gates", "Weirs"
  int& count;
  array1<int>& ptr;
  array1<int>& cell;
  array1<float>& dist;
  array1<int>& orient;
  array1<int>& seaside;
  array1<int>& bayside;
  array2<float>& coef;
  array1<int>& meth;
  array1<float>& q;
  array1<float>& dqup;
  array1<float>& dqdn;
  array1<float>& flux;
  void (*alloc_own)(int n);       // the kind's own per-structure tables
  void (*alloc_own_cells)(int m);  // and per-cell tables
};
sided_kind tide_gates();
sided_kind weirs();

// The per-structure tables of n structures (the kind's own ones too) and the count; the cell tables of m
// cells.
void alloc_structures(sided_kind& k, int n);
void alloc_cells(sided_kind& k, int m);
// The ORIENTATION code of structure i, which must be 1..4, into k.orient(i).
void read_orientation(card_values& v, const card_file& f, sided_kind& k, int i);
// Discharge derivatives to zero; sea side = ORIENTATION, bay side the opposite one.
void derive_sides(sided_kind& k);

// The culvert tables of n culverts and the count; the derivatives and the discharge start at zero.
void alloc_culverts(int n);
// A circular culvert higher than its diameter has no part-full geometry: stops naming the culvert and the
// line of its card or block.
void check_circular_culverts(const card_file& f, int line);
// The culverts' sizes, losses and friction that their flow law can take: a width (diameter) and a box's height
// above 0, a length, losses and friction of 0 or more. A value outside stops the run naming the culvert and
// the line of its card or block (line 0: the line f has just read). Only the values marked given are checked.
struct culvert_values_given {
  bool width = true, height = true, length = true, losses = true, friction = true;
};
void check_culvert_values(const card_file& f, int line, const culvert_values_given& given = {});

// The rubble mounds of a block, from their datasets and constants, as the first step of struct_init.
void rubble_setup();

}  // namespace zefrin::struct_read
