#include "derivatives/derivatives.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_values.h"
#include "interpolation/interp_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

struct scheme_word {
  std::string_view word;
  int code;
};

// The long value words of the scheme cards with their codes; the short ones are dergradnames.
constexpr scheme_word scheme_words[] = {
    {"CELL-BASED_GREEN-GAUSS", 1},
    {"CELL_BASED_GREEN_GAUSS", 1},
    {"CELL-BASED_GREEN-GAUSS_CELL-RECON", 2},
    {"CELL-BASED_GREEN-GAUSS_FACE-RECON", 3},
    {"CELL-BASED_GREEN-GAUSS_LINEAR", 4},
    {"NODE-BASED_GREEN-GAUSS", 5},
    {"CELL-BASED_WEIGHTED-LEAST-SQUARES", 6},
    {"EXTENDED_CELL-BASED_LEAST-SQUARES", 7},
    {"CELL-BASED_FINITE-DIFFERENCE", 8},
};

// The scheme code of a card's value word, -1 when it names none ("HYBRID", code 0, is no card value).
int scheme_code(std::string_view word) {
  for (std::size_t k = 1; k < dergradnames.size(); ++k)
    if (dergradnames[k] == word) return static_cast<int>(k);
  for (const scheme_word& s : scheme_words)
    if (s.word == word) return s.code;
  return -1;
}

// Schemes for which coefficients are built.
bool has_builder(int code) { return code == 1 || code == 2 || code == 6 || code == 8; }

// Builds the stencils of the listed cells of gop with the builders of the scheme.
void build(gradop_type& gop, int nlist, const array1<int>& list) {
  const int n = geo_def.ncellsD;
  switch (gop.ischeme) {
    case 1: der_lib::der_grad_cbgg(gop, n, nlist, list); break;
    case 2:
      der_lib::der_grad_cbgg(gop, n, nlist, list);
      der_lib::der_grad_cbggcr(gop, n, nlist, list);
      break;
    case 6: der_lib::der_grad_cbwlsfs(gop, n, nlist, list); break;
    case 8: der_lib::der_grad_cbfd(gop, n, nlist, list); break;
    default: break;
  }
}

// The active cells whose wet/dry flag differs from the flags gopwet was built with, and the cells whose
// stencils reach them, into iwetchg(1..nwetchg) in increasing order: their face neighbours and, for the
// least-squares scheme on a mesh, the cells that hold them in their extended stencil. A ghost cell whose
// flag changed brings in the cells around it the same way. The new flags become the built ones.
void wet_changes() {
  const geo_def_t& g = geo_def;
  der_def_t& d = der_def;
  const array1<int>& iwet = flow_def.iwet;
  d.nwetchg = 0;
  // Most steps change no flag: then nothing is allocated.
  int first = 0;
  for (int i = 1; i <= g.ncellsD && first == 0; ++i)
    if (iwet(i) != d.iwetgop(i)) first = i;
  if (first == 0) return;
  array1<int> changed("der_update.changed");
  changed.allocate(g.ncellsD);
  for (int i = first; i <= g.ncellsD; ++i) {
    if (iwet(i) == d.iwetgop(i)) continue;
    changed(i) = 1;
    d.iwetgop(i) = iwet(i);
  }
  array1<int> flag("der_update.flag");
  flag.allocate(g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) {
    if (changed(i) == 0) continue;
    flag(i) = 1;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      if (nb >= 1) flag(nb) = 1;
    }
  }
  if (g.npolycells > 0 && d.gopwet.ischeme == 6)
    for (int i = 1; i <= g.ncells; ++i)
      for (int m = 1; m <= g.ncext(i); ++m) {
        const int e = g.cell2ext(m, i);
        if (e >= 1 && changed(e) != 0) flag(i) = 1;
      }
  for (int i = 1; i <= g.ncells; ++i)
    if (flag(i) != 0) d.iwetchg(++d.nwetchg) = i;
}

// Spacing ratios of the slope-ratio limiters. A missing side or a zero spacing keeps the ratio 1.0.
void limiter_ratios() {
  const geo_def_t& g = geo_def;
  der_def_t& d = der_def;
  auto ratios = [&](int i, int nn, int ne, int ns, int nw) {
    if (ne >= 1 && nw >= 1 && g.x(ne) != g.x(i)) d.limratx(i) = (g.x(i) - g.x(nw)) / (g.x(ne) - g.x(i));
    if (nn >= 1 && ns >= 1 && g.y(nn) != g.y(i)) d.limraty(i) = (g.y(i) - g.y(ns)) / (g.y(nn) - g.y(i));
  };
  for (int l = 1; l <= g.nsimplecells; ++l) {
    const int i = g.isimple(l);
    ratios(i, g.cell2cell(1, i), g.cell2cell(2, i), g.cell2cell(3, i), g.cell2cell(4, i));
  }
  for (int l = 1; l <= g.njointcells; ++l) {
    const int i = g.ijoint(l);
    int side[5] = {0, 0, 0, 0, 0};
    // Where a side has two faces the later one wins.
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int s = g.facedir(k, i);
      if (s >= 1 && s <= 4) side[s] = g.cell2cell(k, i);
    }
    ratios(i, side[1], side[2], side[3], side[4]);
  }
}

}  // namespace

void der_default() {
  der_def.idergrad = 2;
  der_def.invdistpow = 1;
  der_def.islopelim = 0;
}

void der_cards(card_file& f, const std::string& keyword, bool& found) {
  found = true;
  der_def_t& d = der_def;
  const std::string kw = rtrim_blanks(keyword);
  if (is_card(kw, {"SPATIAL_DERIVATIVE_METHOD", "SPATIAL_DERIVATIVE_SCHEME", "SPATIAL_DERIVATIVE",
                   "SPATIAL_DERIVATIVES"})) {
    std::string word;
    card_values(f, kw).word(word, 37);
    word = rtrim_blanks(word);
    const int code = scheme_code(word);
    // The card, its word and its line, so that the mistake can be found in the control file.
    const std::string where = "  " + rtrim_blanks(kw) + " " + word + ", line " + std::to_string(f.last_line_number()) +
                              " of " + f.name();
    if (code < 0)
      diag_lib::diag_console_stop({"ERROR: Invalid spatial derivative method or scheme", where,
                                   "  The schemes are CBGG, CBGGCR, CBWLSFS and CBFD (upper case)"});
    // Accepting these would leave both operators empty and every gradient zero.
    if (!has_builder(code))
      diag_lib::diag_console_stop({"ERROR: Invalid spatial derivative method or scheme", where,
                                   "  Scheme " + word + " is not available; use CBGG, CBGGCR, CBWLSFS or CBFD"});
    d.idergrad = code;
  } else if (is_card(kw, {"INVERSE_DISTANCE_POWER"})) {
    int p = d.invdistpow;
    card_values(f, kw).integer(p);
    d.invdistpow = p;
  } else if (is_card(kw, {"SLOPE_LIMITER"})) {
    std::string word;
    card_values(f, kw).word(word, 37);
    word = rtrim_blanks(word);
    const auto k = std::find(slopelimnames.begin(), slopelimnames.end(), word);
    if (k != slopelimnames.end())
      d.islopelim = static_cast<int>(k - slopelimnames.begin());
    else
      warn_unknown_word(f, kw, word, "kept " + std::string(slopelimnames[static_cast<std::size_t>(d.islopelim)]),
                        word_list(slopelimnames), "a limiter", "the limiters");
  } else {
    found = false;
  }
}

void der_init() {
  // The operators follow from the grid: a cell they cannot be built for names the grid card.
  const diag_lib::where grid = card_read_place({"GRID_FILE", "TELESCOPING", "TELESCOPING_FILE"});
  const geo_def_t& g = geo_def;
  der_def_t& d = der_def;
  d.gopall.id = 0;
  d.gopwet.id = 1;

  // The reconstruction correction matters only where face centres leave the line between cell centres.
  if (d.idergrad == 2 && ((g.njointcells == 0 && g.npolycells == 0) || !flow_def.skewcor)) d.idergrad = 1;
  if (!has_builder(d.idergrad)) {
    const diag_lib::where named = card_read_place(
        {"SPATIAL_DERIVATIVE_METHOD", "SPATIAL_DERIVATIVE_SCHEME", "SPATIAL_DERIVATIVE", "SPATIAL_DERIVATIVES"});
    diag_lib::diag_print_error("Invalid spatial derivative method or scheme",
                               "  Scheme code: " + std::to_string(d.idergrad));
  }

  // Stencil capacity. A mesh of polygon cells needs room for the extended stencil of the least-squares
  // scheme whatever other cells it reports.
  int nstenmax = 0;
  if (g.npolycells > 0)
    nstenmax = g.nmaxfaces + g.nmaxextcells + 1;
  else if (g.nsimplecells == g.ncells)
    nstenmax = g.nmaxdirfaces + 1;
  else
    nstenmax = g.nmaxfaces + 1;
  for (gradop_type* gop : {&d.gopall, &d.gopwet}) {
    gop->ischeme = d.idergrad;
    gop->ncell = g.ncellsD;
    gop->nstenmax = nstenmax;
  }

  if (!flow_def.iwet.allocated() || flow_def.iwet.size() < g.ncellsD)
    diag_lib::diag_print_error("Gradient operators set up before the wet/dry flags");
  if (d.idergrad != 8 && !interp_def.wface.allocated())
    diag_lib::diag_print_error("Gradient operators set up before the face weights");

  der_lib::der_alloc();
  d.iwetgop.allocate(g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) d.iwetgop(i) = flow_def.iwet(i);

  // Every active cell, in both operators (for scheme 2 the Green-Gauss stage of both first).
  if (d.idergrad == 2) {
    der_lib::der_grad_cbgg(d.gopall, g.ncellsD, d.nwetchg, d.iwetchg);
    der_lib::der_grad_cbgg(d.gopwet, g.ncellsD, d.nwetchg, d.iwetchg);
    der_lib::der_grad_cbggcr(d.gopall, g.ncellsD, d.nwetchg, d.iwetchg);
    der_lib::der_grad_cbggcr(d.gopwet, g.ncellsD, d.nwetchg, d.iwetchg);
  } else {
    build(d.gopall, d.nwetchg, d.iwetchg);
    build(d.gopwet, d.nwetchg, d.iwetchg);
  }

  // gopwet was built with the current flags, so no cell is listed as changed afterwards.
  wet_changes();
  if (d.nwetchg > 0) build(d.gopwet, d.nwetchg, d.iwetchg);

  if (d.islopelim != 0 && d.limratx.allocated() && g.npolycells == 0) limiter_ratios();
}

void der_update() {
  der_def_t& d = der_def;
  wet_changes();
  if (d.nwetchg > 0) build(d.gopwet, d.nwetchg, d.iwetchg);
}

}  // namespace zefrin
