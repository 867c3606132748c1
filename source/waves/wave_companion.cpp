// Set-up files beside the main inputs: the wind file probe, the cycle files of an external steering by
// repeated runs ("wind1.dat", "wave1.dat", "nest1.dat"), the second spectrum file, "nest.dat", the
// spectrum file's header, and the output files opened at set-up with their header lines.
#include <cctype>
#include <cmath>

#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "steering/steering_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"
#include "utilities/fortran_format.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

std::string sim_trimmed() { return rtrim_blanks(wave_def.simname); }

// The pass over the result files that only names them (wave_result_names): every file is noted as an
// output and named here, none is opened.
std::vector<std::string>* naming = nullptr;

// A result file: never one of the inputs, nor a file another result (`role`, the keyword of the simulation
// file's line that names it, or its fixed name) or another output of the run writes. A continued coupled
// run carries on the file of the run it continues (one the wave model starts afresh at its set-up; the
// files it appends to go on as they are).
wave_out_file open_out(const std::string& name, const std::string& role, bool append) {
  note_output(name, "wave model's " + role + " file");
  if (naming) {
    naming->push_back(rtrim_blanks(name));
    return {};
  }
  if (!append && wave_def.continued_runs >= 0 && file_exists(rtrim_blanks(name)))
    return continue_wave_output(name, wave_def.continued_runs);
  return open_wave_output(name, append);
}

void put_line(const wave_out_file& f, const std::string& line) {
  if (!f) return;
  wave_write(f, line + '\n');
  wave_flush(f);
}

std::string grid_header() {
  const wave_def_t& w = wave_def;
  return " " + list_text(w.NI) + " " + list_text(w.NJ) + " " + list_text(w.dx_in);
}

// The frequencies five per line, each E15.7.
void put_frequencies(const wave_out_file& f) {
  if (!f) return;
  const wave_def_t& w = wave_def;
  std::string line;
  for (int k = 1; k <= w.nfreq_in; ++k) {
    line += ffmt::e(w.freq_in(k), 15, 7);
    if (k % 5 == 0 || k == w.nfreq_in) {
      put_line(f, line);
      line.clear();
    }
  }
}

void nest_header(const wave_out_file& f) {
  const wave_def_t& w = wave_def;
  put_line(f, " " + list_text(w.nfreq_in) + " " + list_text(w.ndir_in) + " " + list_text(w.inest) + " " +
                  list_text(w.azim_wav));
  put_frequencies(f);
}

void cycle_block(int n, const std::string& file) {
  console_line(" ");
  console_line(" *** Please check Cycle Number ***");
  console_line("     You are in Cycle" + ffmt::i(n, 5));
  console_line("     Check Cycle Number is correct not!!");
  console_line(" *** Modify " + file + " for correct cycle?");
  console_line(" ");
}

// A cycle file holds one integer; one that holds no number stops the run.
int read_cycle(const std::string& file) {
  card_file f;
  f.open(file);
  int n = 0;
  if (list_read(f, n) != io_ok) read_stop("cycle count", f);
  return n;
}

// The cycle file is read and rewritten by design: it is a counter, not a result. It is written once the
// set-up has passed (open_results), so that a run that stops in its set-up leaves the count as it was.
void write_cycle(const std::string& file, int n) { wave_def.cycle_writes.emplace_back(file, n); }

// The first record of a wind file: two values.
bool wind_first_record(const std::string& name) {
  wave_def_t& w = wave_def;
  w.wind_in = card_file{};
  if (!w.wind_in.open(name)) return false;
  float a = 0.0f, b = 0.0f;
  return list_read(w.wind_in, a, b) == io_ok;
}

}  // namespace

bool steering_name(const std::string& name) {
  const std::string s = rtrim_blanks(name);
  return s.size() >= 11 && s.compare(s.size() - 11, 7, "swsteer") == 0;
}

bool cycle_name(const std::string& name, char digit) {
  const std::string s = rtrim_blanks(name);
  if (!steering_name(s) || s.size() < 12) return false;
  const std::size_t d = s.size() - 12;
  if (s[d] != digit) return false;
  return d == 0 || s[d - 1] == '\\' || s[d - 1] == '/';
}

int steering_cycle(const std::string& name) {
  const std::string s = rtrim_blanks(name);
  if (!steering_name(s)) return 0;
  const std::size_t end = s.size() - 11;
  std::size_t start = end;
  while (start > 0 && end - start < 6 && std::isdigit(static_cast<unsigned char>(s[start - 1]))) --start;
  return start == end ? 0 : std::stoi(s.substr(start, end - start));
}

void wind_probe() {
  wave_def_t& w = wave_def;
  w.windfile_on = 0;
  bool found = false;
  if (file_exists("wind.dat")) {
    found = true;
    console_line(" *** wind FILE FOUND ***");
    console_line("      Read wind.dat");
    console_line(" ");
    log_only(" *** wind FILE FOUND ***");
    log_only("     Read wind file");
    log_only(" ");
    if (wind_first_record("wind.dat")) w.windfile_on = 1;
  }
  if (w.windfile_on == 0 && file_exists(rtrim_blanks(w.windfile))) {
    found = true;
    logged_line(" *** wind FILE FOUND ***");
    logged_line("     Read wind file");
    logged_line(" ");
    if (wind_first_record(rtrim_blanks(w.windfile))) w.windfile_on = 1;
  }
  w.ncycle_wind = 0;
  if (file_exists("wind1.dat")) {
    w.ncycle_wind = read_cycle("wind1.dat");
    if (cycle_name(sim_trimmed(), '1')) {
      w.ncycle_wind = 0;
      console_line("*** Wind Steering No.1 Cycle ***");
    }
    write_cycle("wind1.dat", w.ncycle_wind + 1);
    cycle_block(w.ncycle_wind + 1, "wind1.dat");
  }
  if (found) {
    write_cycle("wind1.dat", w.ncycle_wind + 1);
    cycle_block(w.ncycle_wind + 1, "wind1.dat");
  }
}

void selected_files() {
  wave_def_t& w = wave_def;
  if (w.kout == 0 || w.iorvid == 2) return;
  if (w.kout >= 1) {
    w.obse_out = open_out(w.obsefile, "OBSE", false);
    put_line(w.obse_out, " " + list_text(w.nfreq_in) + " " + list_text(w.ndir_in));
    put_frequencies(w.obse_out);
  }
  w.selht_out = open_out(w.selhtfile, "SELHT", true);
}

void result_files() {
  wave_def_t& w = wave_def;
  if (w.iorvid != 0) return;
  const std::string sim = sim_trimmed();
  const bool steer = steering_name(sim);
  const bool first_cycle = cycle_name(sim, '1');
  w.isteer = steer ? 1 : 0;
  w.iidate = steer ? steering_cycle(sim) : 0;

  w.wave_out = open_out(w.wavefile, "WAVE", false);
  put_line(w.wave_out, grid_header());
  if (w.ibk >= brk_out_flags) {
    w.brk_out = open_out(w.brkfile, "BREAK", false);
    put_line(w.brk_out, grid_header());
  }
  if (file_exists("swell.wav")) {
    w.iwet = -3;
  } else if (file_exists("total.wav")) {
    w.iwet = -2;
  }
  if (w.iwet < 0) {
    const bool fresh = !steer || first_cycle;
    auto open_split = [&](wave_out_file& f, const char* name) {
      f = open_out(name, name, !fresh);
      if (fresh) put_line(f, grid_header());
    };
    if (w.iwet != -1) open_split(w.total_out, "total.wav");
    if (w.iwet != -2) {
      open_split(w.swell_out, "swell.wav");
      open_split(w.sea_out, "sea.wav");
    }
  }
  if (w.kout >= 0 && w.irs >= 1) {
    w.rads_out = open_out(w.radsfile, "RADS", false);
    put_line(w.rads_out, grid_header());
    if (w.irs >= 2) {
      if (w.iwet == -2) {
        if (first_cycle) {
          w.setup_out = open_out(w.setupfile, "setup.wav", false);
          put_line(w.setup_out, grid_header());
        } else {
          w.setup_out = open_out(w.setupfile, "setup.wav", true);
          if (!steer) put_line(w.setup_out, grid_header());
        }
      } else {
        w.setup_out = open_out(w.setupfile, "setup.wav", false);
        put_line(w.setup_out, grid_header());
      }
    }
  }
}

void spec2_open() {
  wave_def_t& w = wave_def;
  const std::string sim = sim_trimmed();
  bool opened = false;
  if (w.iview != view_opposite && file_exists(rtrim_blanks(w.spec2file))) {
    console_line(" *** 2nd Wave FILE FOUND ***");
    console_line("     Read 2nd wave file");
    console_line(" ");
    w.spec2_on = 1;
    opened = true;
    w.spec2_in = card_file{};
    w.spec2_in.open(rtrim_blanks(w.spec2file));
    // The header line gives the counts of the file, which must be those of the spectrum file (checked
    // with its records once that file's header is read); the frequencies are read and not used.
    std::string line;
    if (!w.spec2_in.read_line(line))
      diag_lib::diag_print_error("The second spectrum file is empty", "  File: " + w.spec2_in.name());
    int nf = 0, nd = 0;
    w.npts_spec2 = 1;
    if (list_read_text(line.substr(0, 80), nf, nd, w.npts_spec2) == io_error) read_stop("2nd wave header", w.spec2_in);
    console_line("2nd Wave File header =" + ffmt::i(nf, 5) + ffmt::i(nd, 5) + ffmt::i(w.npts_spec2, 5));
    if (nf < 1 || nf > wave_limits::max_freq_in || nd < 1 || nd > wave_limits::mdir)
      diag_lib::diag_print_error("The second spectrum file's counts are out of range: " + list_text(nf) + " " +
                                     list_text(nd),
                                 "  Frequencies 1 to 50, directions 1 to 50",
                                 "  File: " + w.spec2_in.name() + ", line 1");
    w.nfreq_spec2 = nf;
    w.ndir_spec2 = nd;
    std::vector<float> skip(static_cast<std::size_t>(nf));
    read_frequency_list(w.spec2_in, nf, skip.data());
    w.spec2_first = w.spec2_in.next_line_number();
  }
  w.ncycle_spec2 = 0;
  if (zefrin_def.noptset != optset_inline_waves && file_exists("wave1.dat")) {
    w.ncycle_spec2 = read_cycle("wave1.dat");
    if (cycle_name(sim, '1')) {
      w.ncycle_spec2 = 0;
      console_line("*** 2nd Wave Steering No.1 Cycle ***");
    }
  }
  if (!opened) return;
  if (cycle_name(sim, '2')) w.ncycle_spec2 = 1;
  if (steering_name(sim)) {
    // Each skipped spectrum: the first value of its header line, then its densities.
    for (int n = 0; n < w.ncycle_spec2 * w.npts_spec2; ++n) {
      record_header h;
      if (!read_record_header(w.spec2_in, 8, h) || !read_densities(w.spec2_in, w.nfreq_spec2, w.ndir_spec2, nullptr))
        read_stop("2nd wave record of an earlier cycle", w.spec2_in);
    }
  }
  // At the end of the file the cycles start again at its first record.
  if (!records_left(w.spec2_in)) {
    w.spec2_in.set_next_line(w.spec2_first);
    w.ncycle_spec2 = 0;
  }
  write_cycle("wave1.dat", w.ncycle_spec2 + 1);
  cycle_block(w.ncycle_spec2 + 1, "wave1.dat");
}

void spectrum_header() {
  wave_def_t& w = wave_def;
  const std::string sim = sim_trimmed();
  card_file& f = w.spec_in;
  w.nest_on = false;
  w.npts_nest = 1;
  if (w.ibnd != nest_none) {
    const bool nest_file = file_exists("nest.dat");
    if (nest_file) {
      w.spec_in = card_file{};
      w.spec_in.open("nest.dat");
      w.nest_on = true;
      console_line(" ");
      console_line(" *** nest.dat FILE FOUND ***");
      console_line("     Read new nested spectral input file");
      console_line(" ");
    }
    w.ncycle_done = 0;
    if (file_exists("nest1.dat")) {
      w.ncycle_done = read_cycle("nest1.dat");
      if (cycle_name(sim, '1')) {
        w.ncycle_done = 0;
        console_line("*** Start Steering No.1 Cycle ***");
      }
    }
    if (nest_file) {
      write_cycle("nest1.dat", w.ncycle_done + 1);
      cycle_block(w.ncycle_done + 1, "nest1.dat");
    }
    const int st = list_read(f, w.nfreq_in, w.ndir_in, w.npts_nest, w.nest_angle);
    if (st != io_ok) read_stop("nfreq, ndir, npts, angle", f);
    if (w.azim_wav >= 330.0f && std::fabs(w.nest_angle) <= 10.0f) w.nest_angle += 360.0f;
    if (std::fabs(w.azim_wav) <= 10.0f && w.nest_angle >= 330.0f) w.nest_angle -= 360.0f;
  } else {
    if (list_read(f, w.nfreq_in, w.ndir_in) != io_ok) read_stop("nfreq, ndir", f);
  }
  const std::string header_line = "  File: " + f.name() + ", line " + std::to_string(f.last_line_number());
  if (w.nfreq_in >= wave_limits::max_freq_in + 1) {
    diag_lib::diag_print_error("Number of input frequencies " + list_text(w.nfreq_in),
                               "  is larger than then maximum value of " + list_text(wave_limits::max_freq_in),
                               header_line);
  }
  if (w.nfreq_in < 3) {
    diag_lib::diag_print_error("Number of input frequencies " + list_text(w.nfreq_in), "  is smaller than 3",
                               header_line);
  }
  if (w.ndir_in < 1 || w.ndir_in > wave_limits::mdir) {
    diag_lib::diag_print_error("Number of input directions " + list_text(w.ndir_in), "  must lie between 1 and 50",
                               header_line);
  }
  if (w.npts_nest < 1 || w.npts_nest > wave_limits::max_points) {
    diag_lib::diag_print_error("Number of spectra per record " + list_text(w.npts_nest),
                               "  must lie between 1 and 4000", header_line);
  }
  if (!std::isfinite(w.nest_angle)) check_value("nest angle", w.nest_angle, f);
  w.x_nest.assign(static_cast<std::size_t>(w.npts_nest + 2), 0.0f);
  w.y_nest.assign(static_cast<std::size_t>(w.npts_nest + 2), 0.0f);
  w.h_nest.assign(static_cast<std::size_t>(w.npts_nest + 2), 0.0f);
  w.freq_in.allocate(wave_limits::mfreq);
  read_frequency_list(f, w.nfreq_in, w.freq_in.data());
  // Every record now, and those of the second spectrum file, which is read with this file's counts.
  const int spectra = w.ibnd != nest_none ? w.npts_nest : 1;
  check_records(f, w.nfreq_in, w.ndir_in, spectra, w.nest_on);
  if (w.spec2_on == 1) {
    card_file& s2 = w.spec2_in;
    if (w.nfreq_spec2 != w.nfreq_in || w.ndir_spec2 != w.ndir_in)
      diag_lib::diag_print_error("The second spectrum file has " + list_text(w.nfreq_spec2) + " frequencies and " +
                                     list_text(w.ndir_spec2) + " directions",
                                 "  The spectrum file has " + list_text(w.nfreq_in) + " and " +
                                     list_text(w.ndir_in) + ": " + f.name(),
                                 "  File: " + s2.name() + ", line 1");
    const int at = s2.next_line_number();
    s2.set_next_line(w.spec2_first);
    check_records(s2, w.nfreq_in, w.ndir_in, spectra, true);
    s2.set_next_line(at);
  }
}

bool restart_skip() {
  wave_def_t& w = wave_def;
  if (zefrin_def.noptset != optset_inline_waves || steering_def.nsteer != 1 || hot_def.coldstart) return true;
  // A restart that took both wave levels from its file makes no start-up run: it passes over the spectra
  // of the runs up to the later level's time as well.
  const hot_wave_levels& hw = hot_def.waves;
  const int n = hw.restored ? static_cast<int>(std::lround(hw.twave2 / static_cast<double>(zefrin_def.dtsteer))) + 1
                            : static_cast<int>(zefrin_def.timesec / zefrin_def.dtsteer);
  logged_line(" ");
  logged_line("Skipping " + list_text(n) + " spectra");
  // The result files keep what the runs of those spectra wrote.
  w.continued_runs = n;
  // A record of nested input holds one spectrum per location.
  const int records = n * (w.ibnd != nest_none ? w.npts_nest : 1);
  for (int k = 0; k < records; ++k) {
    record_header h;
    // The flow would go on with waves no run made: the restart stops, naming what the file lacks.
    if (!read_record_header(w.spec_in, 5, h))
      diag_lib::diag_print_error("The spectrum input ends before the restart time",
                                 "  Spectra to skip: " + list_text(records) + ", found: " + list_text(k),
                                 "  File: " + w.spec_in.name() + ", line " + std::to_string(w.spec_in.line_count()));
    split_stamp(h.stamp);
    if (!read_densities(w.spec_in, w.nfreq_in, w.ndir_in, nullptr)) {
      spectrum_ended(w.spec_in);
      return false;
    }
  }
  return true;
}

void nest_headers() {
  wave_def_t& w = wave_def;
  if (w.inest < 1) return;
  const std::string sim = sim_trimmed();
  nest_header(w.nest_out);
  if (w.iview >= view_opposite) {
    const bool exists = file_exists("wav.spc");
    if (exists && steering_name(sim) && !cycle_name(sim, '1')) {
      w.wavspc_out = open_out("wav.spc", "wav.spc", true);
    } else {
      w.wavspc_out = open_out("wav.spc", "wav.spc", false);
      nest_header(w.wavspc_out);
    }
  }
  if (cycle_name(sim, '1')) {
    wave_out_file f = open_out("nst.dat", "nst.dat", false);
    nest_header(f);
  }
  if (file_exists("nst.dat")) {
    w.nst_on = 1;
    w.nst_out = open_out("nst.dat", "nst.dat", true);
  }
}

namespace {

// Every result file the options open, in the order of opening; the nest file's header goes with the others.
void result_opens() {
  wave_def_t& w = wave_def;
  selected_files();
  if (w.inest != 0) w.nest_out = open_out(w.nestfile, "NEST", false);
  result_files();
  nest_headers();
}

}  // namespace

std::vector<std::string> wave_result_names() {
  std::vector<std::string> names;
  naming = &names;
  result_opens();
  naming = nullptr;
  if (wave_def.iorvid >= 1) names.push_back(rtrim_blanks(wave_def.orvidfile));
  return names;
}

void open_results() {
  // Each is checked against the inputs before the first is opened.
  wave_result_names();
  result_opens();
  wave_headers_taken();
  write_cycle_counts();
}

void write_cycle_counts() {
  wave_def_t& w = wave_def;
  for (const auto& [file, n] : w.cycle_writes) {
    wave_out_file f = open_wave_output(file, false);
    put_line(f, " " + list_text(n));
  }
  w.cycle_writes.clear();
}

bool read_record_densities(card_file& f) {
  wave_def_t& w = wave_def;
  std::vector<float> v(static_cast<std::size_t>(w.nfreq_in * w.ndir_in));
  if (!read_densities(f, w.nfreq_in, w.ndir_in, v.data())) return false;
  for (int k = 1; k <= w.nfreq_in; ++k)
    for (int d = 1; d <= w.ndir_in; ++d) w.spec(k, d) = v[static_cast<std::size_t>((k - 1) * w.ndir_in + d - 1)];
  return true;
}

}  // namespace zefrin::wave_lib
