// Friction settings: defaults, cards, set-up of the per-cell fields and the summary section.
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "flow/flow_def.h"
#include "formulas/fric_lib.h"
#include "friction/fric_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "input/card_dataset.h"
#include "input/card_places.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "interpolation/dataset_readers.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"

namespace zefrin {

namespace {

// Carries the friction settings from their defaults through the input cards to filled per-cell
// fields and a printed summary. fric_default resets the settings, fric_cards changes them one card
// at a time, and fric_init then allocates the fields and fills them from a constant or a dataset.
// The state they share is fric_def: fricinput picks the kind of input and fricconst tells a
// constant from a dataset, so the last card to set either one wins. fric_init needs the grid, the
// solver scheme and the finished cards. The summary follows it, because fric_init can still switch
// wall friction off.
void read_dataset(card_file& f) {
  card_dataset(f, geo_def.grdfile, zefrin_def.flowpath, fric_def.fricfile, fric_def.fricpath);
}

// A friction value below zero would make the friction add energy: the Manning and drag laws square it away
// (n = -0.025 ran as +0.025), the roughness laws floor it, the wave-current law takes its square root. The
// cards' bounds stop it where it is read.
// A constant input of the given kind.
void set_constant(card_file& f, const std::string& kw, int kind) {
  fric_def_t& fd = fric_def;
  fd.fricvalue = read_real(f, kw, fd.fricvalue);
  // Kind and constant flag change together with the value, so a constant card given after a
  // dataset card replaces it even when the dataset was of another kind.
  fd.fricinput = kind;
  fd.fricconst = true;
}

void set_dataset(card_file& f, int kind) {
  read_dataset(f);
  fric_def.fricinput = kind;
  // Clears the flag of an earlier constant card; otherwise fric_init would fill the field from
  // fricvalue and not open the dataset.
  fric_def.fricconst = false;
}

// "RIPPLE_METHOD" and "TRANSPORT_ROUGHNESS_METHOD" choose the ripple predictor; the second knows no
// van Rijn ripples.
void read_ripple_method(card_file& f, const std::string& kw, bool with_vanrijn) {
  const std::string w = read_word(f, kw);
  int k = 0;
  if (w == "SOULSBY")
    k = 1;
  else if (w == "RAUDKIVI")
    k = 2;
  else if (w == "VAN_RIJN" && with_vanrijn)
    k = 3;
  else if (w == "SOULSBY_WHITEHOUSE" || w == "SOULSBY-WHITEHOUSE")
    k = 4;
  else
    diag_lib::diag_print_error("Invalid wave ripple method");
  // Both cards write this one setting, so the later one decides. Code 3 has no case of its own in
  // fric_roughness and falls to the branch without ripple roughness.
  fric_def.iripple = k;
}

// Fills field with fricscale times the dataset values; a dataset that cannot be read stops the run.
void read_input_dataset(array1<float>& field) {
  // A method that asks for a value, with neither its value card nor its dataset card, names no file to read.
  if (rtrim_blanks(fric_def.fricfile).empty()) {
    // Indexed by fricinput. fric_init asks for a dataset only for kinds 1 to 3, so entry 0 just
    // holds the place; a further dataset kind would need its own entry here.
    static const char* const cards[] = {"", "BOTTOM_FRICTION_COEF_CONSTANT or BOTTOM_FRICTION_COEF_DATASET",
                                        "MANNINGS_N_CONSTANT or MANNINGS_N_DATASET",
                                        "ROUGHNESS_HEIGHT_CONSTANT or ROUGHNESS_HEIGHT_DATASET"};
    const diag_lib::where named =
        card_read_place({"BOTTOM_ROUGHNESS_METHOD", "BED_FRICTION_COEF", "BOTTOM_FRICTION_INPUT"});
    diag_lib::diag_print_error("Bottom friction given neither a value nor a dataset:",
                               std::string("  Add ") + cards[fric_def.fricinput]);
  }
  // A negative status means the read failed. The values are stored as read: fric_init applies
  // fricscale itself, after its sign check.
  int status = 0;
  in_lib::readscalh5(fric_def.fricfile, fric_def.fricpath, field, status);
  if (status < 0) rough_read_error_msg(fric_def.fricfile, fric_def.fricpath);
}

// A negative drag coefficient or Manning n would make the friction add energy (and its roughness length NaN).
void check_not_negative_dataset(const array1<float>& field, const char* what) {
  // Only active cells are checked, since ghost cells are copied from them later. The test is
  // written as not (value >= 0) so that a NaN is caught as well; value < 0 would let it pass.
  for (int i = 1; i <= geo_def.ncells; ++i)
    if (!(field(i) >= 0.0f))
      diag_lib::diag_print_error(what,
                                 " " + std::string("       File: ") + rtrim_blanks(fric_def.fricfile),
                                 " " + std::string("       Path: ") + rtrim_blanks(fric_def.fricpath),
                                 "  Cell: " + std::to_string(i), "  Check input files and restart");
}

}  // namespace

// Assigns only the settings base of fric_def, so the per-cell arrays and the wave-current table in
// the derived part are left alone.
void fric_default() { static_cast<fric_settings_t&>(fric_def) = fric_settings_t{}; }

// Tries the card name against each group of spellings and applies the first match. found comes
// back false for a name that is not a friction card, with no setting changed.
void fric_cards(card_file& f, const std::string& kw, bool& found) {
  fric_def_t& fd = fric_def;
  found = true;
  // Called only after the card has been read, so that the line number is the one the reader stands
  // on at that moment.
  const auto place = [&] { return kw + ", line " + std::to_string(f.last_line_number()) + " of " + f.name(); };
  if (is_card(kw, {"USE_WALL_FRICTION_TERMS", "USE_WALL_FRICTION"})) {
    read_switch(f, fd.wallfric);
    // Switching the terms off also erases the record of an earlier request, so fric_init has
    // nothing to warn about in an explicit run.
    fd.wallfric_card = fd.wallfric ? place() : std::string();
  } else if (is_card(kw, {"WALL_FRICTION_FACTOR"})) {
    fd.wallfac = read_real(f, kw, fd.wallfac);
    // Giving a factor counts as asking for wall friction, although the switch itself keeps its
    // value.
    fd.wallfric_card = place();
  } else if (is_card(kw, {"BOTTOM_ROUGHNESS_METHOD"})) {
    // Sets the kind only; the value or dataset has to come from another card. MANNINGS alone
    // leaves fricconst false and no file name, which read_input_dataset reports.
    const std::string w = read_word(f, kw);
    if (w == "DYNAMIC" || w == "AUTOMATIC")
      fd.fricinput = fricinput_dynamic;
    else if (w == "COEFFICIENT" || w == "FRICTION_COEFFICIENT")
      fd.fricinput = fricinput_drag;
    else if (w == "MANNINGS")
      fd.fricinput = fricinput_manning;
    else if (w == "ROUGHNESS" || w == "ROUGHNESS_HEIGHT" || w == "HEIGHT")
      fd.fricinput = fricinput_roughness;
    else if (w == "LINEAR_FRICTION_COEFFICIENT")
      fd.fricinput = fricinput_linear;
    else
      diag_lib::diag_print_error("Invalid bottom roughness method");
  } else if (is_card(kw, {"RIPPLE_METHOD"})) {
    read_ripple_method(f, kw, true);
  } else if (is_card(kw, {"TRANSPORT_ROUGHNESS_METHOD"})) {
    read_ripple_method(f, kw, false);
  } else if (is_card(kw, {"RIPPLE_ROUGHNESS_SCALE_FACTOR", "RIPPLE_ROUGHNESS_SCALING_FACTOR",
                          "RIPPLE_ROUGH_SCALE_FACTOR"})) {
    fd.ripplescale = read_real(f, kw, fd.ripplescale);
  } else if (is_card(kw, {"DUNE_ROUGHNESS_SCALE_FACTOR", "DUEN_ROUGHNESS_SCALING_FACTOR", "DUNE_ROUGH_SCALE_FACTOR"})) {
    fd.dunescale = read_real(f, kw, fd.dunescale);
  } else if (is_card(kw, {"GRAIN_ROUGHNESS_SCALE_FACTOR", "GRAIN_ROUGHNESS_SCALING_FACTOR",
                          "GRAIN_ROUGH_SCALE_FACTOR"})) {
    fd.grainscale = read_real(f, kw, fd.grainscale);
  } else if (is_card(kw, {"TRANSPORT_ROUGHNESS_SCALE_FACTOR", "TRANSPORT_ROUGHNESS_SCALING_FACTOR"})) {
    fd.transscale = read_real(f, kw, fd.transscale);
  } else if (is_card(kw, {"MANNINGS_N_DATASET", "MANNING_N_DATASET", "MANNINGS_DATASET", "MANNNING_DATASET"})) {
    // The bare kinds passed here and below are the fricinput_* values: 1 drag, 2 Manning, 3
    // roughness height, 4 linear.
    set_dataset(f, 2);
  } else if (is_card(kw, {"MANNINGS_N_CONSTANT", "MANNINGS_N_VALUE"})) {
    set_constant(f, kw, 2);
  } else if (is_card(kw, {"BOTTOM_FRICTION_COEF_DATASET", "BOTTOM_FRICTION_DATASET", "FRICTION_COEFFICIENT_DATASET"})) {
    set_dataset(f, 1);
  } else if (is_card(kw, {"BOTTOM_FRICTION_COEF_CONSTANT", "BOTTOM_FRICTION_CONSTANT", "FRICTION_COEFFICIENT_CONSTANT",
                          "BOTTOM_FRICTION_COEF_VALUE", "BOTTOM_FRICTION_VALUE", "FRICTION_COEFFICIENT_VALUE"})) {
    set_constant(f, kw, 1);
  } else if (is_card(kw, {"LINEAR_BOTTOM_FRICTION_COEF_CONSTANT", "LINEAR_FRICTION_COEF_CONSTANT"})) {
    set_constant(f, kw, 4);
  } else if (is_card(kw, {"ROUGHNESS_HEIGHT_DATASET", "ROUGHNESS_DATASET"})) {
    set_dataset(f, 3);
  } else if (is_card(kw, {"ROUGHNESS_HEIGHT_CONSTANT", "ROUGHNESS_CONSTANT", "ROUGHNESS_HEIGHT_VALUE",
                          "ROUGHNESS_VALUE"})) {
    int ierr = 0;
    // This value goes through card_scalar and not read_real, so the steps of set_constant are
    // repeated here: value, kind, constant flag.
    card_scalar(f, "m", "m", fd.fricvalue, ierr);
    fd.fricinput = fricinput_roughness;
    fd.fricconst = true;
  } else if (is_card(kw, {"BED_FRICTION_COEF"})) {
    int k = fd.fricinput;
    // A kind outside 0..4 would run without any bottom friction: the card's bounds stop it.
    card_values(f, kw).integer(k);
    fd.fricinput = k;
  } else if (is_card(kw, {"BOTTOM_FRICTION_INPUT"})) {
    const std::string w = read_word(f, kw);
    // The position in the list plus one is the kind: MANNING_COEF at index 1 gives 2. The dynamic
    // and linear kinds have no word here, and an unknown word leaves the kind unchanged.
    const auto k = std::find(fricinputnames.begin(), fricinputnames.end(), w);
    if (k != fricinputnames.end())
      fd.fricinput = static_cast<int>(k - fricinputnames.begin()) + 1;
    else
      warn_unknown_word(f, kw, w, "nothing changed", word_list(fricinputnames));
  } else if (is_card(kw, {"FLOW_BBL_STREAMING"})) {
    read_switch(f, fd.bblstream);
  } else if (is_card(kw, {"WAVE_BOTTOM_FRICTION_COEFFICIENT", "WAVE_BOTTOM_FRICTION_COEF"})) {
    fd.wavfric = read_real(f, kw, fd.wavfric);
  } else if (is_card(kw, {"WAVE-CURRENT_MEAN_STRESS", "WAVE_CURRENT_MEAN_STRESS"})) {
    const std::string w = read_word(f, kw);
    // The order of wavcurnames fixes the model number: HT91 at index 3 gives model 4, the case
    // that bed_stress and fric_bed use for it. Reordering the names would silently select other
    // formulas.
    const auto k = std::find(wavcurnames.begin(), wavcurnames.end(), w);
    if (k != wavcurnames.end())
      fd.mwavcur = static_cast<int>(k - wavcurnames.begin()) + 1;
    else
      warn_unknown_word(f, kw, w, "kept " + std::string(wavcurnames[static_cast<std::size_t>(fd.mwavcur - 1)]),
                        word_list(wavcurnames), "a stress model", "the models");
  } else if (is_card(kw, {"BED_SLOPE_FRICTION_FACTOR", "BEDSLOPE_FRICTION_FACTOR"})) {
    read_switch(f, fd.bedslopefric);
  } else {
    found = false;
  }
}

void rough_read_error_msg(const std::string& file, const std::string& path) {
  diag_lib::diag_print_error(
      "Could not find roughness dataset ", " " + std::string("       File: ") + rtrim_blanks(file),
      " " + std::string("       Path: ") + rtrim_blanks(path), "  Check input files and restart");
}

// The order of the steps matters: fields are allocated before they are filled, and filled and
// scaled before the ghost cells copy them.
void fric_init() {
  fric_def_t& fd = fric_def;
  const geo_def_t& g = geo_def;
  const int nd = std::max(g.ncellsD, 0);

  // 1. The fields.
  fd.coefman.allocate(nd);
  fd.cfrict.allocate(nd);
  fd.rough.allocate(nd);
  fd.uelwc.allocate(nd);
  fd.taubm.allocate(nd);
  fd.ustar.allocate(nd);
  // A small positive roughness length for the kinds that fill no roughness below. The dynamic kind
  // keeps it, and its first conversion to a drag coefficient starts from it.
  fd.rough.fill(1.0e-5f);
  // Only the implicit scheme gets this array; with another scheme it stays unallocated and must
  // not be indexed.
  if (flow_def.isolscheme == solscheme_implicit) fd.cbfric.allocate(nd);

  // The explicit solver has no side-wall friction: the summary says so, and so does a card that asked for it.
  if (flow_def.isolscheme != solscheme_implicit) {
    // Tests the recorded card and not wallfric, which is true by default: a run that never
    // mentioned wall friction gets no warning.
    if (!fd.wallfric_card.empty())
      diag_lib::diag_print_warning("Wall friction does not act in the explicit solver:",
                                   "  it has no side-wall friction", "  Card: " + fd.wallfric_card);
    fd.wallfric = false;
  }

  // 2. The input field.
  if (!fd.fricconst) {
    switch (fd.fricinput) {
      case fricinput_drag:
        read_input_dataset(fd.cfrict);
        // Checked before the scaling, so the reported cell can be compared directly with the file.
        check_not_negative_dataset(fd.cfrict, "Negative bottom friction coefficient in dataset");
        for (int i = 1; i <= g.ncells; ++i) fd.cfrict(i) *= fd.fricscale;
        break;
      case fricinput_manning:
        read_input_dataset(fd.coefman);
        check_not_negative_dataset(fd.coefman, "Negative Manning coefficient in dataset");
        for (int i = 1; i <= g.ncells; ++i) fd.coefman(i) *= fd.fricscale;
        break;
      case fricinput_roughness:
        read_input_dataset(fd.rough);
        // A roughness height becomes a length z0 by dividing by 30: 0.03 m gives 0.001 m. The
        // floor of 1e-5 m comes first, so zero or negative heights still give a positive length
        // and no sign check is needed.
        for (int i = 1; i <= g.ncells; ++i) fd.rough(i) = std::max(fd.rough(i), 1.0e-5f) / 30.0f * fd.fricscale;
        break;
      default:
        break;
    }
  } else {
    switch (fd.fricinput) {
      case fricinput_drag: fd.cfrict.fill(fd.fricscale * fd.fricvalue); break;
      case fricinput_manning: fd.coefman.fill(fd.fricscale * fd.fricvalue); break;
      // The same division by 30 as for a dataset, since the card gives a height and the field
      // holds a length. fill also covers the ghost cells.
      case fricinput_roughness: fd.rough.fill(fd.fricscale * fd.fricvalue / 30.0f); break;
      default: break;  // the linear coefficient is used as it stands
    }
  }

  // 3. Bed-slope factor.
  fd.bedslopefac.allocate(nd);
  fd.bedslopefac.fill(1.0f);

  // 4. Ghost cells take the input of their first active neighbour.
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) {
      // Takes the first neighbour numbered within the active cells and stops there. A ghost cell
      // without one keeps what allocation and filling gave it. The copied values are already
      // scaled.
      const int nb = g.cell2cell(k, i);
      if (nb >= 1 && nb <= g.ncells) {
        fd.cfrict(i) = fd.cfrict(nb);
        fd.coefman(i) = fd.coefman(nb);
        fd.rough(i) = fd.rough(nb);
        break;
      }
    }


  // 5. Wave-current model coefficients.
  if (fd.mwavcur > 1) fd.wavcur = fric_lib::fric_wavcur_table(fd.mwavcur);

  // 6. Bed forms of the dynamic kind, and grain sizes when no sediment model provides them.
  if (fd.fricinput == fricinput_dynamic) {
    // The other kinds leave these arrays unallocated, so code that indexes them must first check
    // for the dynamic kind.
    for (array1<float>* a : {&fd.roughripple, &fd.roughmega, &fd.roughdune, &fd.roughgrain, &fd.roughtrans,
                             &fd.ripplehgt, &fd.ripplelen, &fd.rippleold, &fd.dunehgt, &fd.dunelen, &fd.megahgt,
                             &fd.megalen})
      a->allocate(nd);
    sed_def_t& s = sed_def;
    // With sediment transport on, the grain sizes belong to the sediment model and are not touched
    // here.
    if (!s.sedtrans) {
      s.d50.allocate(nd);
      s.d90.allocate(nd);
      // One grain size from the cards (mm), else a fine sand of 0.2 mm.
      s.d50.fill(s.singlesize && s.grainsize > 0.0f ? s.grainsize / 1000.0f : 0.0002f);
      // Both sizes are in metres. The default d50 of 0.0002 gives a d90 of 0.0003, that is 0.3 mm.
      for (int i = 1; i <= nd; ++i) s.d90(i) = 1.5f * s.d50(i);
    }
  }
}

// Returns the lines without printing them, so fric_print can still choose between the log and a
// console stop.
std::vector<std::string> fric_summary_lines() {
  const fric_def_t& fd = fric_def;
  using ffmt::f;
  std::vector<std::string> out;
  out.emplace_back("  Bottom and Wall Friction");
  std::string folder, base, ext;
  fileparts(fd.fricfile, folder, base, ext);
  // The file name without its folder; the dot is put back only when there is an extension.
  const std::string name = " " + base + (ext.empty() ? "" : "." + ext);
  switch (fd.fricinput) {
    case fricinput_dynamic:
      out.emplace_back("    Dynamic bottom friction:    ON");
      out.push_back(std::string("    Wave-ripple method:         ") +
                    (fd.iwaveripple == 2 ? "SOULSBY_WHITEHOUSE" : "VAN_RIJN"));
      out.push_back(std::string("    Current-ripple method:      ") +
                    (fd.icurripple == 2 ? "SOULSBY_WHITEHOUSE" : "SOULSBY"));
      out.emplace_back("    Roughness scaling factors: ");
      out.push_back("      Ripple:                  " + f(fd.ripplescale, 8, 5));
      out.push_back("      Dune:                    " + f(fd.dunescale, 8, 5));
      out.push_back("      Grain:                   " + f(fd.grainscale, 8, 5));
      out.push_back("      Transport:               " + f(fd.transscale, 8, 5));
      break;
    case fricinput_drag:
      if (fd.fricconst) {
        out.push_back("    Constant Friction Coeff    " + f(fd.fricvalue, 6, 3) + " ");
      } else {
        out.push_back("    Friction Coeff File:       " + name);
        out.push_back(std::string("    Friction Coeff Path:       ") + " " + fd.fricpath);
      }
      break;
    case fricinput_manning:
      if (fd.fricconst) {
        out.push_back("    Constant Mannings N:       " + f(fd.fricvalue, 6, 3) + " ");
      } else {
        out.push_back("    Mannings N File:           " + name);
        out.push_back(std::string("    Mannings N Path:           ") + " " + fd.fricpath);
      }
      break;
    case fricinput_roughness:
      if (fd.fricconst) {
        // Stored in metres and shown in millimetres: 0.03 prints as 30.000.
        out.push_back("    Constant Roughness Height: " + f(1000.0f * fd.fricvalue, 6, 3) + " mm");
      } else {
        out.push_back("    Roughness Height File:     " + name);
        out.push_back(std::string("    Roughness Height Path:     ") + " " + fd.fricpath);
      }
      break;
    case fricinput_linear:
      if (fd.fricconst) {
        out.push_back("    Constant Linear Friction Coeff: " + f(fd.fricvalue, 6, 3) + " ");
      } else {
        // The wall, slope and wave lines are left out on this path.
        return out;  // fric_print stops the run here: a linear friction must be one constant
      }
      break;
    default:
      break;
  }
  if (fd.wallfric) {
    out.emplace_back("    Wall Friction:              ON");
    out.push_back("    Wall Friction Factor:       " + f(fd.wallfac, 6, 3));
  } else {
    out.emplace_back("    Wall Friction:              OFF");
  }
  out.push_back(std::string("    Bed-slope Friction Factor:  ") + (fd.bedslopefric ? "ON" : "OFF"));
  // The wave-current model is listed only for option sets from optset_inline_waves upwards.
  if (zefrin_def.noptset >= optset_inline_waves) {
    const int m = fd.mwavcur;
    // The range check protects the array index; a number outside 1 to 7 prints an empty name.
    const std::string model = m >= 1 && m <= 7 ? std::string(wavcurnames[static_cast<std::size_t>(m - 1)]) : "";
    out.push_back("    Wave-Current Mean Bottom Shear Stress Model: " + ffmt::left(model, 32));
    if (m == 1) out.push_back("      Wave Bottom Friction Coefficient:        " + f(fd.wavfric, 6, 3));
  }
  if (fd.bblstream) out.emplace_back("    Bottom boundary layer streaming: ON");
  return out;
}

void fric_print() {
  const fric_def_t& fd = fric_def;
  std::vector<std::string> lines = fric_summary_lines();
  // Tested after the lines are built, so the console shows the start of the section above the
  // error.
  if (fd.fricinput == fricinput_linear && !fd.fricconst) {
    // The section stops on the console, before any of it reaches the log.
    lines.emplace_back("ERROR: Linear bottom friction must be spatially constant");
    diag_lib::diag_console_stop(lines);
  }
  diag_lib::diag_print_lines(lines);
}

}  // namespace zefrin
