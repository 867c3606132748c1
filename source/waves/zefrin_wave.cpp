// The wave model's driver: set-up, the loop over the spectra of the spectrum input and its end. In a
// coupled run the first call does the set-up and one spectrum, every later call the next spectrum.
#include <cmath>

#include "main/zefrin_def.h"
#include "steering/steering_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin {

namespace {

using namespace wave_lib;

// Whatever way a call ends (its last spectrum, an error stop), the options file is closed and NI, NJ
// are in grid orientation again.
struct call_end {
  call_end() = default;
  call_end(const call_end&) = delete;
  call_end& operator=(const call_end&) = delete;
  ~call_end() {
    wave_def.opts_in = card_file{};
    wave_def.opts_open = false;
    turn_back();
  }
};

void banner() {
  const std::string stars(39, '*');
  for (const char* l : {"ZEFRIN-Wave V-3.2, last update 15 May 2014", "", "  Point of Contact:",
                        "  ZEFRIN development team", "  (see the README of this distribution)", "", " "}) {
    con(*l == '\0' ? stars : std::string(l));
  }
}

void open_input(card_file& f, const std::string& name) {
  const std::string n = rtrim_blanks(name);
  if (!file_exists(n)) diag_lib::diag_print_error("Could not find file: " + n);
  f = card_file{};
  if (!f.open(n)) diag_lib::diag_print_error("Could not open file: " + n);
}

// Steps 2 to 22 of the set-up; false when the spectrum input ended while skipping spectra.
bool setup() {
  wave_def_t& w = wave_def;
  const bool coupled = zefrin_def.noptset == 3;
  w.fref_coef.allocate(wave_limits::nfref);
  w.fref_coef.fill(0.5f);
  w.bref_coef.allocate(wave_limits::nbref);
  w.bref_coef.fill(0.3f);
  w.pi_wav = 3.1415927f;
  w.pi2 = 2.0f * w.pi_wav;
  w.pih = 0.5f * w.pi_wav;
  w.degrad = w.pi_wav / 180.0f;
  w.gravity = 9.806f;
  w.wave_date = 0;
  w.iidate = 0;
  w.spec.allocate(wave_limits::mfreq, wave_limits::mdir);
  for (array1<float>* a : {&w.freq, &w.dfreq, &w.spec1d}) a->allocate(wave_limits::mfreq);
  for (array1<float>* a : {&w.theta, &w.cos_theta, &w.sin_theta, &w.wind_spread}) a->allocate(wave_limits::mdir);

  if (coupled) {
    getwavefilenames(w.simname);
  } else {
    banner();
    if (w.simname.empty()) w.simname = "none";
    pelkinfiles(w.simname);
  }

  open_input(w.opts_in, w.optsfile);
  w.opts_open = true;
  open_input(w.spec_in, w.specfile);
  if (!file_exists(rtrim_blanks(w.depfile))) diag_lib::diag_print_error("Could not find file: " + rtrim_blanks(w.depfile));

  wind_probe();
  options_read();
  if (steering_name(w.simname)) w.iorvid = 0;
  selected_files();
  grid_read();

  // Coefficient fields: the friction and mud files are used when they exist; a zero switch clears the
  // reflection coefficients.
  w.fric_on = w.ibf != 0 && file_exists(rtrim_blanks(w.fricfile));
  w.mud_on = file_exists(rtrim_blanks(w.mudfile));
  if (w.iark == 0) w.ark = 0.0f;
  if (w.iarkr == 0) w.arkr = 0.0f;

  option_lists();
  unbuilt_inputs();
  if (w.inest != 0) {
    std::FILE* f = std::fopen(rtrim_blanks(w.nestfile).c_str(), "w");
    if (!f) diag_lib::diag_print_error("Could not open file: " + rtrim_blanks(w.nestfile));
    w.nest_out.reset(f);
  }
  if (coupled) w.irs = w.runup_i.empty() ? 1 : 2;
  result_files();
  view_checks();
  spectrum_header();
  if (!restart_skip()) return false;
  nest_headers();
  w.itms = 0;
  w.imod = 0;
  if (w.windfile_on == 1 && (w.iprp == -2 || w.iprp == 1 || w.iwnd == 1)) {
    w.wind_in = card_file{};
    w.windfile_on = 0;
  }
  if (w.iwvbk != 2 && w.iwvbk != 4) w.iwvbk = 2;
  if (coupled && w.irs == 0) w.irs = 1;
  w.setup_done = true;
  return true;
}

// One pass up to the transformation: false when the spectrum input has ended.
bool prepare_pass() {
  pass_reset();
  pass_depth();
  if (!read_record()) return false;
  if (!prepare_spectrum()) return true;  // calm: straight to the output
  choose_corner();
  rotate_grid();
  fric_mud();
  cell_codes();
  freq_bins();
  return true;
}

// The march over the grid and the output of the pass; a calm spectrum goes straight to the output.
void transform_pass() {
  if (wave_def.pass_calm) {
    march_allocate();
    outfile();
    return;
  }
  run_pass();
}

}  // namespace

void zefrin_wave() {
  wave_def_t& w = wave_def;
  const bool coupled = zefrin_def.noptset == 3;
  call_end end_of_call;
  bool go_on = true;
  if (coupled && steering_def.nsteer >= 2 && w.setup_done) {
    w.imod = 0;
    if (w.iwvbk != 2 && w.iwvbk != 4) w.iwvbk = 2;
    if (w.irs == 0) w.irs = 1;
  } else {
    go_on = setup();
  }

  while (go_on) {
    option_echo();
    if (coupled && w.irs == 0) w.irs = w.runup_i.empty() ? 1 : 2;
    w.imod = 0;
    ++w.itms;
    w.iview_pass = w.iview >= 1 ? 1 : 0;
    if (!prepare_pass()) break;
    transform_pass();
    if (coupled) return;
    turn_back();
    w.imod = 0;
    if (w.iwvbk != 2 && w.iwvbk != 4) w.iwvbk = 2;
  }

  // End of the spectrum input.
  if (w.spec2_on != 0) {
    w.spec2_in = card_file{};
    w.spec2_on = 0;
  }
}

}  // namespace zefrin
