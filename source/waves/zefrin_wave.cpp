// The wave model's driver: set-up, the loop over the spectra of the spectrum input and its end. In a
// coupled run the first call does the set-up and one spectrum, every later call the next spectrum.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "main/zefrin_def.h"
#include "steering/steering_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/run_files.h"
#include "utilities/run_files_def.h"
#include "waves/wave_def.h"
#include "waves/wave_inputs.h"
#include "waves/wave_lib.h"
#include "output/out_files.h"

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
    console_line(*l == '\0' ? stars : std::string(l));
  }
}

// In a coupled run, the flow's lists of files read and written, set aside for the wave model's set-up and
// put back after it, whatever way it ends. A wave run alone keeps the wave model's lists.
class flow_files_back {
 public:
  explicit flow_files_back(bool coupled) : coupled_(coupled) {
    if (coupled_) {
      // The flow's inputs stay: no result of the wave model lands on one of them either, nor on one of
      // the flow's outputs.
      kept_ = run_files_def;
      run_files_def.set_aside = std::move(run_files_def.outputs);
      run_files_def.outputs.clear();
    } else {
      run_files_def = run_files_def_t{};
    }
  }
  flow_files_back(const flow_files_back&) = delete;
  flow_files_back& operator=(const flow_files_back&) = delete;
  ~flow_files_back() {
    if (!coupled_) return;
    // The wave model's results join the flow's outputs, so that an input opened later is checked too.
    std::vector<run_files_def_t::output_file> wave_outputs = std::move(run_files_def.outputs);
    std::vector<run_files_def_t::named_file> named = std::move(run_files_def.named);
    run_files_def = std::move(kept_);
    for (run_files_def_t::output_file& f : wave_outputs) {
      const auto same = [&f](const run_files_def_t::output_file& o) { return o.file == f.file && o.writer == f.writer; };
      if (std::none_of(run_files_def.outputs.begin(), run_files_def.outputs.end(), same))
        run_files_def.outputs.push_back(std::move(f));
    }
    // Where the simulation file named them, for a clash with a later output of the flow.
    run_files_def.named = std::move(named);
  }

 private:
  bool coupled_;
  run_files_def_t kept_;
};

// The wave model's inputs as the simulation file names them (read into wave_def).
void note_wave_inputs_named() {
  const wave_def_t& w = wave_def;
  for (const std::string* f : {&w.optsfile, &w.depfile, &w.curfile, &w.specfile, &w.spec2file, &w.strucfile,
                               &w.etafile, &w.mudfile, &w.fricfile, &w.freffile, &w.breffile, &w.windfile})
    note_input(*f);
}

void open_input(card_file& f, std::string wave_def_t::*field) {
  const std::string n = rtrim_blanks(wave_def.*field);
  if (!file_exists(n)) missing_input(field);
  f = card_file{};
  if (!f.open(n)) diag_lib::diag_print_error("Could not open file: " + n, named_where(field));
}

// Steps 2 to 22 of the set-up; false when the spectrum input ended while skipping spectra.
bool setup() {
  wave_def_t& w = wave_def;
  const bool coupled = zefrin_def.noptset == optset_inline_waves;
  w.fref_coef.allocate(wave_limits::nfref);
  w.fref_coef.fill(0.5f);
  w.bref_coef.allocate(wave_limits::nbref);
  w.bref_coef.fill(0.3f);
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
  if (w.sim_read != "none" && !w.sim_keywords)
    diag_lib::diag_print_warning("The header word of the wave simulation file is not ZEFRIN, PELKIN or TIRMO: " +
                                     w.sim_word,
                                 "  Its keyword lines are not read; every file takes its default name",
                                 "  File: " + w.sim_read + ", line 1");
  // The wave model checks its own files apart from the flow's: a coupled run calls it again and again,
  // and it reads what the flow and its earlier calls wrote for it by design. The flow's lists come back
  // when the set-up ends, so that the flow's later outputs are still checked against the flow's inputs.
  const flow_files_back flow_files(coupled);
  // The inputs named so far, so that no result file opened below lands on one of them; a file of
  // these that the options leave unread is kept too (it was named as an input).
  note_wave_inputs_named();

  open_input(w.opts_in, &wave_def_t::optsfile);
  w.opts_open = true;
  open_input(w.spec_in, &wave_def_t::specfile);
  if (!file_exists(rtrim_blanks(w.depfile))) missing_input(&wave_def_t::depfile);

  wind_probe();
  options_read();
  if (steering_name(w.simname)) w.iorvid = 0;
  if (w.iorvid >= 1) note_output(w.orvidfile, out_kind_of(out_kind::wave_orvid).name);
  grid_read();

  struct_read();
  coef_fields();

  option_lists();
  point_cells_check();
  if (coupled) w.irs = w.runup_i.empty() ? 1 : 2;
  view_checks();
  spectrum_header();
  if (!restart_skip()) return false;
  // Every input has been read and checked: the result files are opened (a run that stops before leaves the
  // files of an earlier run as they were).
  open_results();
  w.itms = 0;
  w.imod = 0;
  if (w.windfile_on == 1 && (w.iprp == -2 || w.iprp == 1 || w.iwnd == 1)) {
    w.wind_in = card_file{};
    w.windfile_on = 0;
  }
  if (w.iwvbk != wbrk_bore78 && w.iwvbk != wbrk_jb07) w.iwvbk = wbrk_bore78;
  if (coupled && w.irs == 0) w.irs = 1;
  w.setup_done = true;
  return true;
}

// The spectrum's preparation and the local frame of the pass: its corner, currents, friction, cell codes,
// reflection lists and frequency bins. A calm spectrum goes straight to the output.
void prepare_frame() {
  if (!prepare_spectrum()) return;
  choose_corner();
  rotate_grid();
  current_fields();
  fric_mud();
  cell_codes();
  reflection_lists();
  freq_bins();
}

// One pass up to the transformation: false when the spectrum input has ended.
bool prepare_pass() {
  pass_reset();
  pass_depth();
  if (!read_record()) return false;
  prepare_frame();
  return true;
}

// The header of a record of the second spectrum file: wind, peak frequency and location for the second view.
void take_second_header(const record_header& h) {
  wave_def_t& w = wave_def;
  const float speed = h.values[0], fp = h.values[2];
  w.wind_speed = speed;
  w.wind_dir = std::fabs(speed) < 0.001f ? 0.0f : h.values[1];
  if (std::fabs(fp) > 0.001f) w.fp_in = fp;
  if (!w.x_nest.empty()) {
    w.x_nest[0] = h.values[4];
    w.y_nest[0] = h.values[5];
    w.h_nest[0] = h.values[6];
  }
  if (w.iprp_run == -2 || w.iprp_run == 1) w.wind_speed = 0.0f;
  console_line("Wave Spc Input Index =" + ffmt::i(static_cast<long long>(h.stamp), 8));
}

// The record of the second spectrum file for the second view: header (stamp, wind speed and direction,
// peak frequency, water level, location) and densities; false when the file has ended. The header's water
// level is not used, and a header without all eight values (a location's, as the two-sided nest output
// writes them) changes nothing.
bool read_second_record() {
  wave_def_t& w = wave_def;
  record_header h;
  if (!read_record_header(w.spec2_in, 8, h)) {
    spectrum_ended(w.spec2_in);
    return false;
  }
  if (h.count == 8) take_second_header(h);
  if (read_record_densities(w.spec2_in)) return w.ibnd == nest_none || nest_read_locations(w.spec2_in);
  spectrum_ended(w.spec2_in);
  return false;
}

// The second view of a spectrum: the grid seen from the opposite corner, fed by the second spectrum file
// or by the wind alone; without that file and with the wind blowing towards the first view's side (within
// 60 degrees) there is nothing to transform and the pass is skipped. False when the input has ended.
bool prepare_second_view(bool first_calm) {
  wave_def_t& w = wave_def;
  float r = first_calm ? w.wind_dir : w.wind_dir / deg2rad_f;  // a calm first view left it in degrees
  r = std::fmod(r, 360.0f);
  if (r < 0.0f) r += 360.0f;
  r -= 180.0f;
  // Without a second spectrum the frequency bins of the first view stay.
  const int nfreq1 = w.nfreq;
  std::vector<float> freq1(static_cast<std::size_t>(wave_limits::mfreq));
  for (int k = 1; k <= wave_limits::mfreq; ++k) freq1[static_cast<std::size_t>(k - 1)] = w.freq(k);
  pass_reset();
  pass_depth();
  w.wind_dir = r;
  w.pass_skipped = false;
  if (w.spec2_on == 1) {
    if (!read_second_record()) return false;
  } else {
    w.nfreq = nfreq1;
    for (int k = 1; k <= wave_limits::mfreq; ++k) w.freq(k) = freq1[static_cast<std::size_t>(k - 1)];
    if (std::fabs(r) >= 120.0f && w.windfile_on == 0) {
      w.imod = 2;
      rotate_grid();
      w.imax = w.NI;
      w.jmax = w.NJ;
      w.hgt_pass.fill(0.0f);
      w.per_wav.fill(0.0f);
      w.dir_wav.fill(0.0f);
      w.pass_skipped = true;
      return true;
    }
  }
  prepare_frame();
  return true;
}

// The march over the grid and the output of the pass; a calm spectrum and a skipped second view go
// straight to the output.
void transform_pass() {
  if (wave_def.pass_calm || wave_def.pass_skipped) {
    march_allocate();
    outfile();
    return;
  }
  run_pass();
}

}  // namespace

void note_wave_inputs() {
  const zefrin_def_t& z = zefrin_def;
  if (z.noptset != optset_inline_waves || z.wavsimfile.empty()) return;
  // A missing simulation file is left to the wave model's own start, which reports it.
  if (!file_exists(rtrim_blanks(z.wavepath) + z.wavsimfile)) return;
  std::string simname;
  getwavefilenames(simname);
  note_wave_inputs_named();
}

bool zefrin_wave_setup() {
  wave_def_t& w = wave_def;
  call_end end_of_call;
  w.setup_ahead = true;
  w.setup_ahead_ok = setup();
  return w.setup_ahead_ok;
}

void zefrin_wave() {
  wave_def_t& w = wave_def;
  const bool coupled = zefrin_def.noptset == optset_inline_waves;
  call_end end_of_call;
  bool go_on = true;
  if (coupled && w.setup_ahead) {
    w.setup_ahead = false;
    go_on = w.setup_ahead_ok;
  } else if (coupled && steering_def.nsteer >= 2 && w.setup_done) {
    w.imod = 0;
    if (w.iwvbk != wbrk_bore78 && w.iwvbk != wbrk_jb07) w.iwvbk = wbrk_bore78;
    if (w.irs == 0) w.irs = 1;
  } else {
    go_on = setup();
  }

  while (go_on) {
    option_echo();
    if (coupled && w.irs == 0) w.irs = w.runup_i.empty() ? 1 : 2;
    w.imod = 0;
    ++w.itms;
    w.iview_pass = w.iview >= view_opposite ? 1 : 0;
    w.pass_skipped = false;
    if (!prepare_pass()) break;
    transform_pass();
    if (w.iview_pass == view_pass_first) {
      const bool first_calm = w.pass_calm;
      const int imod1 = w.imod;
      turn_back();
      w.imod = 0;
      w.iview_pass = view_pass_second;
      if (!prepare_second_view(first_calm)) break;
      if (w.iwet < 0) sea_swell_handover(imod1, first_calm);
      transform_pass();
    }
    // A continued run's result files take the first block after those of the runs before its restart.
    wave_end_blocks();
    if (coupled) return;
    turn_back();
    w.imod = 0;
    if (w.iwvbk != wbrk_bore78 && w.iwvbk != wbrk_jb07) w.iwvbk = wbrk_bore78;
  }

  // End of the spectrum input.
  if (w.spec2_on != 0) {
    w.spec2_in = card_file{};
    w.spec2_on = 0;
  }
  // Run inline, a call returns with the results of one spectrum; without them the flow would go on with
  // fields no run made.
  if (coupled)
    diag_lib::diag_print_error("The wave model ran no spectrum for the steering time",
                               "  File: " + rtrim_blanks(w.specfile));
}

}  // namespace zefrin
