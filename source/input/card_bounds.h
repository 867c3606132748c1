// The bounds of every numeric card: one table, the one home of the values a run can use. The value readers
// (card_values, read_real, read_int, card_scalar) look each number they read up in it by its card (and, for a
// word of a block, the block it stands in) and stop where it is read, naming the card, its line and the file,
// when the value lies outside; a bound marked as moving takes the bound instead, with a warning at the card.
// docs/CARDS.md's Range column is the table's text (card_bound_text()), which a test holds to it; a reader of a
// data file whose values have a card's kind takes its bounds from here too (file_value_bound()).
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zefrin {

inline constexpr double no_bound = std::numeric_limits<double>::infinity();

// A range of values: lo and hi (±no_bound when there is none), each closed or open, each stopping the run or
// moving a value beyond it onto it (`lo_moves`: "raised to it", `hi_moves`: "cut to it"); `single` a value
// below the range that is taken as well (NaN: none).
struct value_range {
  double lo = -no_bound, hi = no_bound;
  bool lo_open = false, hi_open = false;
  bool lo_moves = false, hi_moves = false;
  double single = std::numeric_limits<double>::quiet_NaN();

  constexpr value_range raised() const {
    value_range r = *this;
    r.lo_moves = true;
    return r;
  }
  constexpr value_range cut() const {
    value_range r = *this;
    r.lo_moves = r.lo > -no_bound;
    r.hi_moves = true;
    return r;
  }
  constexpr value_range at_most(double b) const {
    value_range r = *this;
    r.hi = b;
    r.hi_open = false;
    return r;
  }
  constexpr value_range below(double b) const {
    value_range r = *this;
    r.hi = b;
    r.hi_open = true;
    return r;
  }
  constexpr value_range or_single(double s) const {
    value_range r = *this;
    r.single = s;
    return r;
  }
  bool any() const { return lo == -no_bound && hi == no_bound; }
};

constexpr value_range any_value() { return {}; }
constexpr value_range at_least(double a) { return {a, no_bound, false, false, false, false}; }
constexpr value_range above(double a) { return {a, no_bound, true, false, false, false}; }
constexpr value_range at_most(double b) { return {-no_bound, b, false, false, false, false}; }
constexpr value_range from_to(double a, double b) { return {a, b, false, false, false, false}; }

// One row of the table.
struct card_bound {
  std::string_view names;   // every spelling of the card (or block word), separated by blanks
  std::string_view what;    // the kind of value, for the message: "a water density"
  std::string_view unit;    // the unit of the bounds: the unit the reader keeps the value in ("" none)
  value_range range;
  std::string_view blocks = {};  // for a word of blocks: their opening cards, separated by blanks
  std::string_view also = {};    // a bound on other cards, checked at set-up ("at most the run")
  std::string_view stop = {};    // the message's first line where the design gives its own ("Invalid time step: ",
                                 // followed by the value when it ends in ": ")
  // The warning of a moving bound where the design gives its own lines ("\n" between them): a value above
  // the range, below it.
  std::string_view above_says = {}, below_says = {};
  // For the values of a card of several (a count and its list, a grid's sizes): which of them the row bounds,
  // as docs/CARDS.md's Range column names them ("count", "times"); "" for a card's one value.
  std::string_view item = {};
  // Values of the item that must come in order along the line: +1 none below the one before it, -1 none above.
  int order = 0;
};

// The table, in the order of docs/CARDS.md's sections.
const std::vector<card_bound>& card_bounds();

// The row of a card read in block `block` ("" for a card of its own), or nullptr.
const card_bound* card_bound_of(std::string_view card, std::string_view block = {});

// The row of one item of a card of several values, or nullptr; and every item row of the card, in the table's
// order (none for a card of one value).
const card_bound* card_item_bound(std::string_view card, std::string_view item);
std::vector<const card_bound*> card_items(std::string_view card);
// The Range text of a card of several values, as docs/CARDS.md writes it: each item and its range, separated
// by "; " ("count 0 or more (raised to it); times 0 or more, not decreasing"); "" for a card without items.
std::string card_items_text(std::string_view card);

// Whether v lies inside the range; moved is set to the bound a moving bound takes instead (else v).
bool inside(const value_range& r, double v, double& moved);

// The range as docs/CARDS.md writes it: "900 to 1300", "0 or more", "above 0, at most 1", "at least 1
// (raised to it)", "any", followed by the row's `also`.
std::string card_bound_text(const card_bound& b);
// The range as a message says it, with the unit: "from 900 to 1300 kg/m^3", "of 0 m or more".
std::string card_bound_phrase(const card_bound& b);

// The bounds a reader of a data file takes for values of a card's kind ("WIND_SPEED_CURVE" for the speeds of
// wind curves and stations): the row of that card, which must exist.
// block as card_bound_of takes it. Values no card gives have rows of lower-case names ("concentration").
const card_bound& file_value_bound(std::string_view card, std::string_view block = {});

// A number formatted as the table's texts write it: integers plainly, others shortest.
std::string bound_number(double v);

}  // namespace zefrin
