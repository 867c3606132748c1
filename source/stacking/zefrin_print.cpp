/*
 * Builds the text blocks a run prints about itself and hands each one to diag_lib as a list of
 * lines: the banner, the summary of input files and wave coupling, the thread team, and the start
 * and end blocks. Which parts of the summary appear depends on the run option and coupling codes
 * in zefrin_def. The start block also stores the clock and CPU marks there, and the end block
 * subtracts them, so sim_start_print has to run before sim_end_print.
 */
#include "stacking/zefrin_print.h"

#include <string>
#include <vector>

#include "input/card_not_found.h"
#include "main/zefrin_def.h"
#include "steering/steering_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/thread_team.h"
#include "utilities/time_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

constexpr int date_len = 40;

// A text centred in a field of 56 characters.
std::string centred(const std::string& s) {
  const int w = 56;
  const int n = static_cast<int>(s.size());
  // Text that fills or exceeds the field comes back uncut and unpadded; this also keeps the blank
  // counts below from going negative.
  if (n >= w) return s;
  // Integer division puts the odd blank on the right: 23 characters leave 33 blanks, 16 before the
  // text and 17 after it.
  const int left = (w - n) / 2;
  return std::string(static_cast<std::size_t>(left), ' ') + s +
         std::string(static_cast<std::size_t>(w - n - left), ' ');
}

// Element 3 is passed over; in the value order of Fortran's DATE_AND_TIME that is the offset from
// UTC, which is no part of the clock time.
std::string now_text(const time_lib::date_time& dt) {
  return time_lib::time_cal2str(date_len, dt[0], dt[1], dt[2], dt[4], dt[5], dt[6]);
}

}  // namespace

void print_header() {
  const zefrin_def_t& z = zefrin_def;
  const std::string stars = " " + std::string(58, '*');
  std::vector<std::string> lines{
      "",
      stars,
      centred("ZEFRIN Development Team"),
      centred("Coastal and Estuarine Modelling"),
      centred("ZEFRIN"),
      "           ZEFRIN2D, Version " + ffmt::f(z.version, 5, 2) + "." + ffmt::i(z.revision, 2, 2) + " " +
          (z.release ? "RELEASE" : "BETA"),
  };
  // Added after the list is built because it is conditional and has to stand between the version
  // and the update date.
  if (!z.release) lines.emplace_back("          This version is for testing purposes only!    ");
  lines.push_back("               Last updated - " + ffmt::left(z.reldate, 10));
  for (const char* l : {
           "       For the latest version, its release notes and",
           "       documentation see the ZEFRIN release page.",
           "",
           "  This program is provided as is, without warranty of any",
           "  kind. Users are responsible for checking that its results",
           "  are fit for their purpose; the developers accept no",
           "  liability for any use made of them.",
       }) {
    lines.emplace_back(l);
  }
  lines.push_back(stars);
  lines.emplace_back();

  // The banner begins the run's log: a cold start's replaces an earlier log, a continued run's follows the
  // log of the run it continues, once the control file has told which (diag_lib::diag_log_start).
  diag_lib::diag_log_begin();
  diag_lib::diag_print_lines(lines);
}

void zefrin_print() {
  const zefrin_def_t& z = zefrin_def;
  // Values start in column 33: a 31-character label field and one blank. The literal lines below,
  // such as the steering mode, are spaced by hand to match, so a new width means editing them too.
  auto labelled = [](const std::string& label, const std::string& value) { return ffmt::left(label, 31) + " " + value; };
  auto base_and_ext = [](const std::string& name) {
    std::string folder, base, ext;
    fileparts(name, folder, base, ext);
    return base + "." + ext;
  };
  std::vector<std::string> lines;
  // A test by order, not equality: each option numbered above optset_wave_only prints the flow
  // block, so the number given to a new option decides whether it does.
  if (z.noptset > optset_wave_only) {
    lines.emplace_back();
    lines.push_back(labelled("ZEFRIN-Flow Path:", rtrim_blanks(z.flowpath)));
    lines.push_back(labelled("ZEFRIN-Flow Card File:", base_and_ext(z.ctlfile)));
    // No separating blank here, since the five-wide number brings its own: 5.1 prints as " 5.10"
    // and still starts in column 33.
    lines.push_back(ffmt::left("Input Version:", 31) + ffmt::f(z.input_version, 5, 2));
  }
  if (z.noptset == optset_wave_only || z.noptset == optset_inline_waves) {
    lines.emplace_back();
    lines.push_back(labelled("ZEFRIN-Wave Path:", rtrim_blanks(z.wavepath)));
    lines.push_back(labelled("ZEFRIN-Wave Sim File:", base_and_ext(z.wavsimfile)));
  }
  if (z.noptset == optset_inline_waves) {
    lines.emplace_back();
    lines.emplace_back("Steering Mode:                  ON");
    // dtsteer is in seconds, so 10800 prints as 3.000 hrs.
    lines.push_back("Steering Interval:           " + ffmt::f(z.dtsteer / 3600.0f, 8, 3) + " hrs");
    lines.emplace_back("Wave-to-Flow Coupling:");
    lines.emplace_back("  Temporal Interpolation:       LINEAR");
    lines.emplace_back();
    lines.emplace_back("Wave-to-Flow Coupling:");
    lines.emplace_back("  Temporal Extrapolation: ");
    lines.emplace_back("    Water Level: ");
    // A code without a case prints nothing under its heading and does not stop the run; the two
    // switches below behave the same way.
    switch (z.iwse_f2w) {
      case 0: lines.emplace_back("      wse(wave_time,wave_grid) = 0.0"); break;
      case 1: lines.emplace_back("      wse(wave_time,wave_grid) = wse(flow_time,flow_grid)"); break;
      case 2: lines.emplace_back("      wse(wave_time,wave_grid) = tide(wave_time,flow_grid)"); break;
      // By the printed formula, a flow level of 0.50 with a tide of 0.80 at the wave time and 0.60
      // at the flow time gives 0.70.
      case 3:
        lines.emplace_back("      wse(wave_time,wave_grid) = wse(flow_time,flow_grid) ");
        lines.emplace_back("             + tide(wave_time) - tide(flow_time)");
        break;
      default: break;
    }
    lines.emplace_back("    Current Velocities:");
    switch (z.ivel_f2w) {
      case 0: lines.emplace_back("      vel(wave_time,wave_grid) = 0.0"); break;
      case 1: lines.emplace_back("      vel(wave_time,wave_grid) = vel(flow_time,flow_grid)"); break;
      default: break;
    }
    lines.emplace_back("    Bed Elevation: ");
    switch (z.izb_f2w) {
      case 0: lines.emplace_back("      zb(wave_grid) = zb(wave_grid)"); break;
      case 1: lines.emplace_back("      zb(wave_time,wave_grid) = zb(flow_time,flow_grid)"); break;
      // Only the bed change is carried over: a wave-grid bed starting at -5.0, with the flow bed
      // going from -4.8 to -4.5, becomes -4.7.
      case 2:
        lines.emplace_back("      zb(wave_time,wave_grid) = zb(start_time,wave_grid) ");
        lines.emplace_back("           + zb(flow_time,flow_grid) - zb(start_time,flow_grid)");
        break;
      default: break;
    }
  } else if (z.noptset == optset_dataset_waves) {
    const steering_def_t& s = steering_def;
    lines.push_back(labelled("Wave Height Dataset:", rtrim_blanks(s.wavhgtpath)));
    lines.push_back(labelled("Wave Period Dataset:", rtrim_blanks(s.wavperpath)));
    lines.push_back(labelled("Wave Direction Dataset:", rtrim_blanks(s.wavdirpath)));
    lines.push_back(labelled("Wave Dissipation Dataset:", rtrim_blanks(s.wavdisspath)));
    lines.push_back(labelled("Radiation Stress Dataset:", rtrim_blanks(s.wavstrpath)));
  }
  diag_lib::diag_print_lines(lines);
}

void thread_print() {
  diag_lib::diag_print_lines({"    Thread Team:                " + thread_team_setting()});
}

void sim_start_print() {
  zefrin_def_t& z = zefrin_def;
  z.cpu_start = time_lib::time_cpu();
  const time_lib::date_time dt = time_lib::date_and_time();
  z.clock_start = time_lib::time_jul(dt);
  // Both "last" marks start at the present moment, so a first difference taken from them covers
  // only time since this call, even when the model clock does not start at zero.
  z.clock_last = z.clock_start;
  z.simtime_last = z.timesec;
  diag_lib::diag_print_lines({
      "",
      std::string(25, '*'),
      "  START OF SIMULATION ",
      "  " + now_text(dt),
      std::string(25, '*'),
  });
}

void sim_end_print() {
  const zefrin_def_t& z = zefrin_def;
  const time_lib::date_time dt = time_lib::date_and_time();
  // The difference is in seconds, as time_sec2str takes it, and covers everything since
  // sim_start_print, the set-up that follows that call included.
  const double elapsed = time_lib::time_jul(dt) - z.clock_start;
  const std::string clock_text = time_lib::time_sec2str(elapsed);
  const double speed = time_lib::time_speed(z.tdursec, elapsed);
  const std::string cpu_text = time_lib::time_sec2str(time_lib::time_cpu() - z.cpu_start);
  std::vector<std::string> lines{
      "",
      std::string(33, '*'),
      "  END OF SIMULATION ",
      "  " + now_text(dt),
      "  - Clock time: " + clock_text,
  };
  // Speed and mean thread team are left out when no flow was computed; the clock and CPU times are
  // printed either way.
  if (z.flowflag) lines.push_back("  - Computational Speed: " + ffmt::f(speed, 8, 2));
  lines.push_back("  - CPU time:   " + cpu_text);
  if (z.flowflag)
    lines.push_back("  - Mean thread team: " + ffmt::f(thread_team_run_mean(), 6, 2) + " of " +
                    std::to_string(requested_thread_count()));
  lines.push_back(std::string(33, '*'));
  diag_lib::diag_print_lines(lines);
  // Called after the closing row of stars has been printed, so its output follows the end block
  // instead of splitting it.
  print_cards_not_found();
}

}  // namespace zefrin
