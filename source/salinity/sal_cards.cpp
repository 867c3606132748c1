// Defaults, control-file cards with the salinity boundary block, and the settings summary of the salinity
// component.
#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_blocks.h"
#include "input/card_dataset.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "output/out_def.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "salinity/scalar_transport.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

constexpr int word_len = 32;
constexpr int name_len = 200;

// x is the setting the card replaces.
float read_ppt(card_file& ctl, float x) {
  int ierr = 0;
  // x goes in as the setting in force and comes back as the value to store, so both callers pass
  // and assign the same field.
  card_scalar(ctl, "ppt", "ppt", x, ierr);
  return x;
}

// The block opens one string; its lines (at most ten, blank lines not counted) set that string's curve
// reference or constant.
void sal_bnd_block(card_file& ctl) {
  sal_def_t& s = sal_def;
  // The count goes up together with the array, so the index on the next line is the entry just
  // opened: with two blocks already read it is 3. The reference r is taken after this, since
  // growing the array may move its entries.
  scalar_append(s.salstr, s.nsalstr);
  sal_bnd_type& r = s.salstr(s.nsalstr);
  std::string w;
  // A comment line uses up one of the permitted lines too, because continue still runs ++n. The
  // loop ends at the limit, at an end card or when no keyword can be read.
  for (int n = 1; n <= scalar_block_lines && read_keyword(ctl, w, word_len); ++n) {
    if (is_comment(w)) continue;
    if (w == "SALINITY_CURVE") {
      // Only the place of the curve is stored. No series is loaded, so ntimes stays 0 for this
      // entry.
      card_dataset(ctl, zefrin_def.mpfile, zefrin_def.flowpath, r.curvefile, r.curvepath);
    } else if (w == "SALINITY_CONSTANT") {
      r.salbnd = read_real(ctl, w);
    } else if (is_card(w, {"SALINITY_BOUNDARY_END", "SALT_BOUNDARY_END", "END"})) {
      break;
    } else {
      warn_unknown_block_card(ctl, "SALINITY_BOUNDARY_BEGIN", w);
    }
  }
}

}  // namespace

// nsalstr must go to 0 together with the array, because it is the loop limit the shared string
// routines get. The initial-condition file names keep what they held: with isalic 1 neither
// sal_init nor the summary uses them.
void sal_default() {
  sal_def_t& s = sal_def;
  s.calcsal = false;
  s.nsalstr = 0;
  s.salstr.deallocate();
  s.salstrname.deallocate();
  s.maxitsal = 30;
  s.tolsal = 1.0e-5f;
  s.salic = 35.0f;
  s.isalic = 1;
  s.schmidtsal = 1.0f;
}

// found starts true and only the last branch clears it, so a new card needs its branch before that
// one. Cards act in the order read, and a later one replaces the value an earlier one set.
void sal_cards(card_file& ctl, const std::string& kw, bool& found) {
  sal_def_t& s = sal_def;
  found = true;
  if (kw == "WATER_SALINITY") {
    s.salic = read_ppt(ctl, s.salic);
    // This card also sets the water salinity of the flow, which SALINITY_IC leaves alone. It does
    // not touch isalic, so a dataset or scatter set chosen by an earlier card stays chosen.
    flow_def.wsal = s.salic;
  } else if (kw == "SALINITY_SCHMIDT_NUMBER") {
    s.schmidtsal = read_real(ctl, kw, s.schmidtsal);
  } else if (kw == "SALT_OUT_TIMES_LIST") {
    outgrp(grp_salt).itlist = read_int(ctl, kw, outgrp(grp_salt).itlist);
  } else if (kw == "CALC_SALINITY") {
    read_switch(ctl, s.calcsal);
  } else if (is_card(kw, {"SALINITY_MAX_ITERATIONS", "SALINITY_MAX_ITER"})) {
    s.maxitsal = read_int(ctl, kw, s.maxitsal);
  } else if (is_card(kw, {"SALINITY_IC_CONSTANT", "SALINITY_IC"})) {
    s.salic = read_ppt(ctl, s.salic);
    // The kind is set along with the value, so the last SALINITY_IC card decides: a constant given
    // after a dataset card makes sal_init fill the field with salic.
    s.isalic = 1;
  } else if (kw == "SALINITY_IC_DATASET") {
    card_dataset(ctl, geo_def.grdfile, zefrin_def.flowpath, s.salicfile, s.salicpath);
    s.isalic = 2;
  } else if (is_card(kw, {"SALINITY_IC_ASCII", "SALINITY_IC_SCATTERSET"})) {
    s.salscatfile = card_input_name(ctl, kw, read_word(ctl, kw, name_len));
    s.isalic = 3;
  } else if (kw == "SALINITY_CELLSTRING") {
    std::string word, name;
    // The first word is read only to reach the name behind it.
    card_values(ctl, kw).word(word, word_len).word(name, name_len, "a cell-string name");
    scalar_add_name(s.salstrname, name);
  } else if (kw == "SALINITY_BOUNDARY_BEGIN") {
    sal_bnd_block(ctl);
  } else if (kw == "SALINITY_CALC_INTERVAL") {
    read_real(ctl, kw);  // claimed, not used: the salinity step runs every flow step
  } else {
    found = false;
  }
}

void sal_print() {
  const sal_def_t& s = sal_def;
  scalar_summary t;
  t.on = s.calcsal;
  t.off_line = "Salinity Transport:             OFF";
  t.on_line = "Salinity Transport:             ON";
  t.constant_label = "  Initial Salinity:     ";
  t.iteration_label = "  Salinity Max Iterations:     ";
  t.kind = s.isalic;
  t.constant = s.salic;
  t.file = s.salicfile;
  t.path = s.salicpath;
  t.scatter = s.salscatfile;
  t.maxit = s.maxitsal;
  std::vector<std::string> lines = scalar_summary_lines(t);
  // These lines describe salstr as sal_bc_init leaves it, so the summary belongs after the
  // initialisation.
  if (s.calcsal)
    for (std::string& l : sal_boundary_summary()) lines.push_back(l);
  diag_lib::diag_print_lines(lines);
}

}  // namespace zefrin
