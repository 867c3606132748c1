/*
 * Reads and checks the counts, cell positions, orientations and culvert values of structures, and
 * sizes the tables in struct_def that hold them. Tide gates and weirs go through the same
 * functions by way of sided_kind, whose references write straight into struct_def. The
 * per-structure tables must be allocated before pointers and orientations are read, and the cell
 * tables before derive_sides clears the derivatives. Bad input ends in card_error, which does not
 * return, so the code after a check can rely on it.
 */
#include "structures/struct_read.h"

#include <string>

#include "input/card_blocks.h"
#include "input/card_counts.h"
#include "structures/struct_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin::struct_read {

void card_error(const card_file& f, const std::string& what, const std::string& detail, int line) {
  const int n = line > 0 ? line : f.last_line_number();
  const std::string where = n >= 1 && n <= f.line_count() ? "  Line " + std::to_string(n) + ": " + f.line(n)
                                                           : "  At the end of the file";
  // Relies on diag_print_error not returning; otherwise an empty detail would fall through to the
  // second call and report twice.
  if (detail.empty()) diag_lib::diag_print_error(what, where, "  File: " + f.name());
  diag_lib::diag_print_error(what, detail, where, "  File: " + f.name());
}

void order_error(const card_file& f, const std::string& card, const std::string& first) {
  card_error(f, card + " before " + first, "  " + first + " creates the table that " + card + " fills");
}

void twice_error(const card_file& f, const std::string& what) {
  card_error(f, what + " given twice", "  Each kind of structure and each of its tables is given once");
}

// Unlike the errors above, this returns after the key, so the caller can go on with the next line.
void unknown_subcard_wait(const card_file& f, std::string_view block, const std::string& word) {
  warn_unknown_block_card(f, block, word);
  diag_lib::diag_console_line("Press any key to continue.");
  diag_lib::diag_read_key();
}

int opposite_side_k(int side) {
  switch (side) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 1;
    case 4: return 2;
    // The 0 doubles as the validity test in read_orientation.
    default: return 0;
  }
}

int read_count(card_values& v, const card_file& f) {
  int n = 0;
  v.integer(n);
  if (n < 0) card_error(f, "A count must be 0 or more: " + std::to_string(n));
  count_fits(f, n);
  return n;
}

void count_fits(const card_file& f, long long n) {
  const int line = f.last_line_number();
  std::string card;
  // Takes the card's name back from the text of the line, for check_count to report. It stays
  // empty when the line number is out of range.
  if (line >= 1 && line <= f.line_count()) list_read_text(f.line(line), text_item{card, 37});
  check_count(f, card, line, n);
}

void read_counts_as_pointers(card_values& v, const card_file& f, array1<int>& ptr, int n) {
  // Structure i owns cells ptr(i-1) + 1 to ptr(i). Counts 3, 0, 2 become 0, 3, 3, 5, and the
  // second structure has no cells.
  ptr(0) = 0;
  // Wider than int, so that two counts of 2000000000 add up to 4000000000 and reach count_fits
  // unwrapped; the cast below comes only after that check.
  long long sum = 0;
  for (int i = 1; i <= n; ++i) {
    sum += read_count(v, f);
    count_fits(f, sum);
    ptr(i) = static_cast<int>(sum);
  }
}

void read_pointers(card_values& v, const card_file& f, array1<int>& ptr, int n) {
  ptr(0) = 0;
  for (int i = 1; i <= n; ++i) {
    // Against the card's "positions" row of the bounds table where it has one (the one-line structures).
    v.integer(ptr(i), "positions", static_cast<double>(ptr(i - 1)));
    // Equal neighbours are allowed and mean a structure without cells. Starting from 0, this test
    // also rules out negative positions.
    if (ptr(i) < ptr(i - 1))
      card_error(f, "Cell positions must not decrease: structure " + std::to_string(i) + " ends at " +
                        std::to_string(ptr(i)) + ", before " + std::to_string(ptr(i - 1)),
                 "  Each value is the list position of the structure's last cell");
    count_fits(f, ptr(i));
  }
}

sided_kind tide_gates() {
  struct_def_t& s = struct_def;
  // The values are matched to sided_kind by position, and many neighbours share a type, so a
  // swapped pair would still compile. The references stay valid after the return because they bind
  // to struct_def and not to locals.
  return {"tide gate", "Tide gate", "Tide gates", s.ntidegate, s.tgptr, s.tgcell, s.tgdist, s.tgorient, s.tgseaside,
          s.tgbayside, s.tgcoef, s.tgmeth, s.tgq, s.tgdqup, s.tgdqdn, s.tgflux,
          [](int n) {
            // A lambda must capture nothing to convert to the plain function pointer in
            // sided_kind, hence struct_def by name instead of s.
            struct_def.tgopenh.allocate(n);
            struct_def.tgbotelev.allocate(n);
          },
          [](int m) { struct_def.tgopen.allocate(m); }};
}

sided_kind weirs() {
  struct_def_t& s = struct_def;
  return {"weir", "Weir", "Weirs", s.nweir, s.wrptr, s.wrcell, s.wrdist, s.wrorient, s.wrseaside, s.wrbayside, s.wrcoef,
          s.wrmeth, s.wrq, s.wrdqup, s.wrdqdn, s.wrflux,
          [](int n) {
            // Weirs have no per-cell tables of their own; the empty second function lets
            // alloc_cells call it without a test.
            struct_def.wrtype.allocate(n);
            struct_def.wrcrest.allocate(n);
          },
          [](int) {}};
}

void alloc_structures(sided_kind& k, int n) {
  k.count = n;
  // Starts at 0 because ptr(0) is the base from which the first structure's cells are counted.
  k.ptr.allocate(bounds(0, n));
  for (array1<int>* a : {&k.orient, &k.seaside, &k.bayside, &k.meth}) a->allocate(n);
  k.coef.allocate(n, 2);
  k.flux.allocate(n);
  k.alloc_own(n);
}

void alloc_cells(sided_kind& k, int m) {
  k.cell.allocate(m);
  for (array1<float>* a : {&k.dist, &k.q, &k.dqup, &k.dqdn}) a->allocate(m);
  // The cells of all structures of a kind lie one after another in these tables, with ptr marking
  // where each structure ends.
  k.alloc_own_cells(m);
}

void read_orientation(card_values& v, const card_file& f, sided_kind& k, int i) {
  v.integer(k.orient(i));
  if (opposite_side_k(k.orient(i)) == 0)
    card_error(f, "ORIENTATION of " + std::string(k.name) + " " + std::to_string(i) + " must be 1 to 4, not " +
                      std::to_string(k.orient(i)),
               "  It names the sea side: 1 north, 2 east, 3 south, 4 west");
}

void derive_sides(sided_kind& k) {
  k.dqdn.fill(0.0f);
  k.dqup.fill(0.0f);
  for (int i = 1; i <= k.count; ++i) {
    // Needs each orientation read first: code 2, east, gives sea side 2 and bay side 4.
    k.seaside(i) = k.orient(i);
    k.bayside(i) = opposite_side_k(k.orient(i));
  }
}

void alloc_culverts(int n) {
  struct_def_t& s = struct_def;
  s.nculvert = n;
  s.cvcell.allocate(n, 2);
  for (array1<int>* a : {&s.cvtype, &s.cvflap}) a->allocate(n);
  for (array1<float>* a : {&s.cvwidth, &s.cvradius, &s.cvheight, &s.cvinvertbay, &s.cvinvertsea, &s.cvlength,
                           &s.cventrybay, &s.cvexitbay, &s.cventrysea, &s.cvexitsea, &s.cvdarcy, &s.cvmanning,
                           &s.cvanglebay, &s.cvanglesea, &s.cvq, &s.cvdqbay, &s.cvdqsea, &s.cvvel})
    a->allocate(n);
}

void check_circular_culverts(const card_file& f, int line) {
  const struct_def_t& s = struct_def;
  // culvert_flow_k takes the half width of the water surface as the root of r * r - ee * ee. With
  // a diameter of 1 m and a depth of 1.2 m that is 0.25 - 0.49, which has no real root.
  for (int i = 1; i <= s.nculvert; ++i)
    if (s.cvtype(i) == cv_circular && s.cvheight(i) > s.cvwidth(i))
      card_error(f, "Culvert " + std::to_string(i) + " is circular and higher than its diameter",
                 "  Height " + ffmt::f(s.cvheight(i), 0, 3) + " m, diameter " + ffmt::f(s.cvwidth(i), 0, 3) + " m",
                 line);
}

void check_culvert_values(const card_file& f, int line, const culvert_values_given& given) {
  const struct_def_t& s = struct_def;
  for (int i = 1; i <= s.nculvert; ++i) {
    const std::string name = "Culvert " + std::to_string(i);
    // Not a number fails each test, as a value below its bound does.
    const auto need = [&](bool check, float x, bool ok, const std::string& what) {
      if (check && !ok) card_error(f, name + ": " + what, "  Value: " + ffmt::f(x, 0, 3), line);
    };
    need(given.width, s.cvwidth(i), s.cvwidth(i) > 0.0f, "a width or diameter above 0 m is needed");
    need(given.height && s.cvtype(i) == cv_box, s.cvheight(i), s.cvheight(i) > 0.0f, "a height above 0 m is needed");
    // Length, losses and friction add up under a square root in culvert_flow_k, so none may be
    // negative.
    need(given.length, s.cvlength(i), s.cvlength(i) >= 0.0f, "a length of 0 m or more is needed");
    // Must keep the order of loss_names, since index k pairs each value with its wording.
    const float losses[] = {s.cventrybay(i), s.cvexitbay(i), s.cventrysea(i), s.cvexitsea(i)};
    const char* loss_names[] = {"entry loss at the bay end", "exit loss at the bay end", "entry loss at the sea end",
                                "exit loss at the sea end"};
    for (int k = 0; k < 4; ++k)
      need(given.losses, losses[k], losses[k] >= 0.0f, std::string("an ") + loss_names[k] + " of 0 or more is needed");
    // Both coefficients are checked for each culvert because the levels choose the regime: Darcy
    // serves the full barrel and submerged inlet, Manning the part-full flow.
    need(given.friction, s.cvdarcy(i), s.cvdarcy(i) >= 0.0f, "a Darcy friction factor of 0 or more is needed");
    need(given.friction, s.cvmanning(i), s.cvmanning(i) >= 0.0f, "a Manning coefficient of 0 or more is needed");
  }
}

}  // namespace zefrin::struct_read
