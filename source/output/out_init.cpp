// Output set-up: reference time, file names, group states and times, switches matched to the run, and
// the checks that every output file can be written before the time loop starts.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dredge/dredge_def.h"
#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "orvid.h"
#include "output/hotstart_def.h"
#include "output/obs.h"
#include "output/out_def.h"
#include "output/obs_def.h"
#include "output/out_files.h"
#include "output/out_lib.h"
#include "output/stat_def.h"
#include "output/output.h"
#include "roller/rol_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "temperature/heat_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"

namespace zefrin {

namespace {

struct group_name {
  std::string_view code;
  std::string_view suffix;
};

// Codes (the tenth character ends "TEMPERATURE") and default file suffixes of groups 1..14.
constexpr std::array<group_name, out_ngroups> group_names = {{{"WSE", "_wse.h5"},
                                                              {"VEL", "_vel.h5"},
                                                              {"EDDY", "_visc.h5"},
                                                              {"SED", "_sed.h5"},
                                                              {"MORPH", "_morph.h5"},
                                                              {"SALT", "_salt.h5"},
                                                              {"WAVE", "_wave.h5"},
                                                              {"MET", "_met.h5"},
                                                              {"TRANS", "_trans.h5"},
                                                              {"BEDCOMP", "_bedcomp.h5"},
                                                              {"SEDFRAC", "_sedfrac.h5"},
                                                              {"WAVEADV", "_wave.h5"},
                                                              {"FRIC", "_fric.h5"},
                                                              {"TEMPERATUR", "_temp.h5"}}};

[[noreturn]] void access_error(const std::string& file, const std::string& why = {}) {
  if (why.empty()) diag_lib::diag_print_error("Could not access output file ", file);
  diag_lib::diag_print_error("Could not access output file ", file, why);
}

// A file the run will write: its folder must be a folder we may write in, and it must not be one of the
// files the run reads (a cold start deletes its old output) nor a read-only earlier result. A restart's
// solution files may be the solution file it starts from (continues): they append to it by design.
void check_writable(const std::string& file, out_kind kind, const std::string& continues = {}) {
  std::string folder = filepath(file);
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec) || ::access(folder.c_str(), W_OK | X_OK) != 0)
    access_error(file, "  Its folder is missing or may not be written");
  if (std::filesystem::is_directory(file, ec)) access_error(file, "  It is a folder");
  note_output(file, out_kind_of(kind).name, continues);
}

// The folder "OUTPUT_PATH" names, given with or without its final separator; a relative one lies in the
// control file's folder, as the other files the cards name. It must be a folder the run may write in: a
// mistyped or missing folder stops the run here, naming the card, instead of at the first output.
void resolve_output_folder() {
  out_def_t& o = out_def;
  if (o.outpath_line == 0) return;
  const std::string flowpath = rtrim_blanks(zefrin_def.flowpath);
  std::string folder = rtrim_blanks(o.outpath);
  if (folder.empty()) {
    folder = flowpath;
  } else {
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    folder = name_in_folder(folder, flowpath);
  }
  o.outpath = folder;
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string bare = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : (folder.empty() ? "." : folder);
  std::string why;
  if (fs::is_directory(bare, ec)) {
    if (::access(bare.c_str(), W_OK | X_OK) != 0) why = "may not be written";
  } else {
    why = fs::exists(bare, ec) ? "is a file, not a folder" : "is missing";
  }
  if (why.empty()) return;
  diag_lib::diag_print_error("Output folder of OUTPUT_PATH " + why + ": " + folder,
                             "  Line " + std::to_string(o.outpath_line) + ": " + o.outpath_text,
                             "  File: " + o.outpath_file);
}

// The file a restart starts from, when it is a solution file of this run's label (its datasets under
// simlabel): the solution files may continue it. A hot-start file ("Datasets/") is never continued.
std::string continued_solution_file() {
  if (hot_def.coldstart) return {};
  std::string path = rtrim_blanks(hot_def.icpath), label = rtrim_blanks(out_def.simlabel);
  while (!path.empty() && path.back() == '/') path.pop_back();
  while (!label.empty() && label.back() == '/') label.pop_back();
  return !label.empty() && path == label ? hot_def.icfile : std::string();
}

// What the set-up does to the files of earlier runs, left to out_start() once every output and input of the
// set-up is known: the stale files a cold start deletes, or the files a restart continues.
struct start_files {
  std::vector<std::string> stale;
  bool continued = false;
};
start_files pending_start;

// Deletes a stale output file; one that stays is an error, since the run would append to it.
void delete_stale(const std::string& file) {
  if (!file_exists(file)) return;
  std::error_code ec;
  std::filesystem::remove(file, ec);
  if (ec || file_exists(file)) access_error(file, "  An old output file that cannot be deleted");
}

// Group h takes over the whole record of group g (on flag, list, next index, times and file).
void take_over(int h, int g) {
  outgroup_type& to = outgrp(h);
  const outgroup_type& from = outgrp(g);
  to.on = from.on;
  to.itlist = from.itlist;
  to.icur = from.icur;
  to.ntimes = from.ntimes;
  to.times = from.times;
  to.file = from.file;
}

// Datasets asked for that this build cannot compute yet (their fields belong to parts of the model still to
// come): switched off, and named in one warning instead of leaving a silent gap in the files.
std::vector<std::string> unavailable_names;

void unavailable(bool& sw, const char* name) {
  if (sw) unavailable_names.emplace_back(std::string("  ") + name);
  sw = false;
}

// Switches and lists that only mean something when their component computes.
void match_to_run() {
  unavailable_names.clear();
  out_def_t& o = out_def;
  const sed_def_t& s = sed_def;
  unavailable(o.out_preddepth, "Pred_Water_Depth");
  unavailable(o.out_predwse, "Pred_Water_Elevation");
  unavailable(o.out_predvel, "Predicted_Current_Velocity");
  // The friction group is written from the friction component's fields; without them it stays off.
  if (!fric_def.taubm.allocated() &&
      (outgrp(grp_fric).itlist > 0 || o.out_taumean || o.out_normrough || o.out_normapprough)) {
    outgrp(grp_fric).itlist = 0;
    unavailable(o.out_taumean, "Bed_Shear_Stress_Mean");
    unavailable(o.out_normrough, "Norm_Rough");
    unavailable(o.out_normapprough, "Norm_App_Rough");
    unavailable_names.emplace_back("  (bed friction and roughness output)");
  }
  if (!s.sedtrans) {
    outgrp(grp_sed).itlist = 0;
    outgrp(grp_bedcomp).itlist = 0;
    outgrp(grp_sedfrac).itlist = 0;
    if (!geo_def.bathyupdate) outgrp(grp_morph).itlist = 0;
  } else if (s.singlesize) {
    outgrp(grp_bedcomp).itlist = 0;
    outgrp(grp_sedfrac).itlist = 0;
  } else if (outgrp(grp_bedcomp).itlist == 0) {
    outgrp(grp_bedcomp).itlist = outgrp(grp_morph).itlist;
  }
  if (!sal_def.calcsal) outgrp(grp_salt).itlist = 0;
  if (!heat_def.calcheat) outgrp(grp_temp).itlist = 0;
  if (!s.sedtrans) {
    o.out_morph = false;
    if (!sal_def.calcsal) outgrp(grp_trans).itlist = 0;
  }
  // The coupling mode decides (constant waves set theirs at the wave start-up): the wave fields are
  // allocated only by the wave start-up, after set-up.
  if (zefrin_def.noptset <= optset_flow_only && !steering_def.wavconst) {
    outgrp(grp_wave).itlist = 0;
    outgrp(grp_waveadv).itlist = 0;
    o.out_wavedet = o.out_wavediss = o.out_waverad = o.out_waveorb = o.out_wavelen = false;
    o.out_wavevel = o.out_wavevelmag = o.out_rolenergy = o.out_rolstress = o.out_roldiss = false;
  } else {
    if (o.out_wavedet)
      o.out_wavediss = o.out_wavebrk = o.out_waverad = o.out_waveorb = o.out_wavelen = o.out_rolenergy =
          o.out_rolstress = true;
    if (!rol_def.calc_roller) o.out_rolenergy = o.out_rolstress = o.out_roldiss = false;
    if (!flow_def.waveflux) o.out_wavevel = o.out_wavevelmag = false;
  }
  const met_def_t& m = met_def;
  if (!m.metstawind && !m.windcurve && !m.windfield) {
    outgrp(grp_met).itlist = 0;
    o.out_windmag = o.out_windstr = o.out_windstrmag = false;
  }
  if (!m.prescurve && !m.presfield) o.out_atmpres = o.out_atmpresgrad = false;
  if (flow_def.isolscheme == solscheme_implicit && diag_def.debug_mode) o.out_presres = o.out_velres = true;
  if (flow_def.isolscheme != solscheme_implicit) o.out_presres = o.out_velres = false;
  // The explicit scheme computes no level or pressure gradients and no pressure correction.
  if (flow_def.isolscheme == solscheme_explicit) {
    unavailable(o.out_wsegrad, "detax, detay");
    unavailable(o.out_presgrad, "dpx, dpy");
    unavailable(o.out_prescor, "Pressure_Correction");
    unavailable(o.out_prescorgrad, "dppx, dppy");
    // Its face discharges are its own: the implicit step's fluxes that the residual balances stay unset.
    unavailable(o.out_volres, "Vol_Per_Err");
  }
  if ((o.out_taumean || o.out_normrough || o.out_normapprough) && outgrp(grp_fric).itlist == 0)
    take_over(grp_fric, grp_vel);
  if (outgrp(grp_fric).itlist > 0)
    o.out_roughhgt = o.out_ripplehgt = o.out_megarhgt = o.out_dunehgt = o.out_grainhgt = o.out_transhgt =
        o.out_manning = true;
  // Bed-form roughness heights exist only with the dynamic bed friction.
  const fric_def_t& fr = fric_def;
  if (!fr.roughripple.allocated()) o.out_ripplehgt = false;
  if (!fr.roughmega.allocated()) o.out_megarhgt = false;
  if (!fr.roughdune.allocated()) o.out_dunehgt = false;
  if (!fr.roughgrain.allocated()) o.out_grainhgt = false;
  if (!fr.roughtrans.allocated()) o.out_transhgt = false;
  if (!unavailable_names.empty()) {
    std::vector<std::string> pieces{"Output not available in this build, not written:"};
    for (const std::string& n : unavailable_names) pieces.push_back(n);
    diag_lib::diag_print_warning_v(pieces);
  }
}

// The group's times from its list; the first time not yet passed is the next one.
void set_times(int g) {
  outgroup_type& grp = outgrp(g);
  grp.icur = 1;
  if (grp.itlist < 1 || grp.itlist > out_nlists) {
    grp.on = false;
    grp.ntimes = 0;
    grp.times.clear();
    return;
  }
  const timelist_type& tl = out_def.timelist[static_cast<std::size_t>(grp.itlist - 1)];
  grp.ntimes = tl.ntimes;
  if (grp.ntimes == 0) {
    grp.on = false;
    grp.times.clear();
    return;
  }
  grp.times = tl.times;
  grp.on = true;
  const double now = static_cast<double>(zefrin_def.timehrs);
  while (grp.icur <= grp.ntimes && now > grp.times[static_cast<std::size_t>(grp.icur - 1)] + 0.0001) ++grp.icur;
}

// A list that a group follows but whose times all lie outside the run writes nothing: most likely not what
// was meant (a list in seconds read as hours, an end time taken for a duration), so it is said once per
// list, and the run goes on.
void warn_lists_outside_run() {
  const zefrin_def_t& z = zefrin_def;
  const double first = hot_def.coldstart ? static_cast<double>(z.timehrs) : 0.0;
  const double last = z.tdurhrs;
  constexpr double tol = 0.0001;  // hours, as the due test's
  for (int k = 1; k <= out_nlists; ++k) {
    const timelist_type& tl = out_def.timelist[static_cast<std::size_t>(k - 1)];
    if (tl.times.empty()) continue;
    bool used = false;
    for (int g = 1; g <= out_ngroups; ++g) used = used || (outgrp(g).on && outgrp(g).itlist == k);
    if (!used) continue;
    bool inside = false;
    for (double t : tl.times) inside = inside || (t >= first - tol && t <= last + tol);
    if (inside) continue;
    char what[200];
    std::snprintf(what, sizeof what, "%s has no time inside the run (%g to %g hrs): its times run from %g to %g hrs",
                  tl.card.empty() ? ("TIME_LIST_" + std::to_string(k)).c_str() : tl.card.c_str(), first, last,
                  tl.times.front(), tl.times.back());
    if (tl.line > 0)
      diag_lib::diag_print_warning(what, "  Line " + std::to_string(tl.line) + ": " + tl.text, "  File: " + tl.file);
    else
      diag_lib::diag_print_warning(what);
  }
}

}  // namespace

void out_init() {
  out_def_t& o = out_def;
  const zefrin_def_t& z = zefrin_def;

  // The start date is a common-era date; a date the calendar cannot hold leaves the reference time 0.
  double julian = 0.0;
  orvid::ov_err_t err = 0;
  orvid::ov_calendar_to_julian(1, z.iyr, z.imon, z.iday, z.ihr, z.imin, z.isec, julian, err);
  o.reftime = err < 0 ? 0.0 : julian;

  resolve_output_folder();
  o.outprefix = rtrim_blanks(o.outpath) + rtrim_blanks(z.casename);
  o.tecfilehis = o.outprefix + "_tecplot.his";
  o.tecfiledat = o.outprefix + "_tecplot.dat";
  o.solfile = o.outprefix + "_sol.h5";
  o.diagh5file = o.outprefix + "_diag.h5";
  for (int g = 1; g <= out_ngroups; ++g) {
    const group_name& gn = group_names[static_cast<std::size_t>(g - 1)];
    if (outgrp(g).defname) outgrp(g).file = o.outprefix + std::string(gn.suffix);
    if (z.input_version < 3.8f || o.out_common) outgrp(g).file = o.solfile;
    outgrp(g).code = gn.code;
    outgrp(g).on = false;
    outgrp(g).icur = 1;
  }

  // The meteorological cards keep the wind group's time-list number.
  outgrp(grp_met).itlist = met_def.wind_itlist;
  match_to_run();
  for (int g = 1; g <= out_ngroups; ++g) set_times(g);
  warn_lists_outside_run();

  if (outgrp(grp_trans).itlist > 0) {
    if (sed_def.sedtrans && outgrp(grp_sed).itlist == 0) take_over(grp_sed, grp_trans);
    if (sal_def.calcsal && outgrp(grp_salt).itlist == 0) take_over(grp_salt, grp_trans);
    if (heat_def.calcheat && outgrp(grp_temp).itlist == 0) take_over(grp_temp, grp_trans);
  }
  if (outgrp(grp_wave).itlist > 0 && outgrp(grp_waveadv).itlist == 0 && o.out_wavedet && z.waveflag)
    take_over(grp_waveadv, grp_wave);
  if (!flow_def.waveflux) o.out_totvel = o.out_totvelmag = o.out_wavevel = o.out_wavevelmag = false;
  if (!o.out_totvel) o.out_totvelmag = false;

  const std::string continued = continued_solution_file();
  // Every file the run will write is checked here, so that a run never stops at its first output time
  // after hours of computing.
  if (o.out_global)
    for (int g = 1; g <= out_ngroups; ++g)
      if (out_group_written(g)) check_writable(outgrp(g).file, out_kind::solution, continued);
  if (o.out_cellarea) check_writable(o.solfile, out_kind::solution, continued);
  if (o.out_tecplot) {
    check_writable(o.tecfiledat, out_kind::tecplot_snapshot);
    check_writable(o.tecfilehis, out_kind::tecplot_history);
  }
  check_writable(o.diagh5file, out_kind::debug_dump);
  // The hot start replaces its file whole. It may be named like the initial-condition file (the same
  // cards continue a run from its hot start), but must not write over it: hot_clock() stops the run when
  // a hot-start time lies ahead, once the start time is known.
  if (hot_def.hotout_on) {
    check_writable(hot_def.hotfile, out_kind::hot_start, hot_def.coldstart ? std::string() : hot_def.icfile);
    // A run killed while writing its hot start leaves the temporary behind; the next one clears them.
    const int stale = remove_stale_temporaries(rtrim_blanks(hot_def.hotfile));
    if (stale > 0)
      diag_lib::diag_print_message("Removed " + std::to_string(stale) + " stale temporary file" +
                                   (stale > 1 ? "s" : "") + " of the hot start file " + rtrim_blanks(hot_def.hotfile));
  }

  // What a cold start deletes: the common solution file (unless the run reads it or it is read-only: no
  // group writes into it then, or it was checked above), the files of the groups that write and the debug
  // file. A continued run continues the debug file of the run it continues.
  pending_start = start_files{};
  if (hot_def.coldstart) {
    if (stale_output_removable(o.solfile)) pending_start.stale.push_back(o.solfile);
    for (int g = 1; g <= out_ngroups; ++g)
      if (out_group_written(g)) pending_start.stale.push_back(outgrp(g).file);
    pending_start.stale.push_back(o.diagh5file);
  }
}

bool out_morph_by_dredging() { return dredge_def.dredging && !outgrp(grp_morph).on && outgrp(grp_wse).on; }

bool out_group_written(int g) { return outgrp(g).on || (g == grp_morph && out_morph_by_dredging()); }

namespace {

// A run from an initial condition continues the solution files it finds: their steps after the run's start
// are dropped and written again, so the files read as one run's, as the series files do (left in place,
// the run would write nothing until their last time, and a rerun nothing at all).
std::vector<std::string> continued_files() {
  const out_def_t& o = out_def;
  std::vector<std::string> files;
  auto add = [&files](const std::string& file) {
    if (std::find(files.begin(), files.end(), file) == files.end() && file_exists(file)) files.push_back(file);
  };
  if (o.out_global)
    for (int g = 1; g <= out_ngroups; ++g)
      if (out_group_written(g)) add(outgrp(g).file);
  if (o.out_cellarea) add(o.solfile);
  return files;
}

// The tolerance of the due test at the restart's step (hours): a listed time within it of the restart was
// written by that step, the last of the run it continues.
double restart_due_tolerance() {
  const zefrin_def_t& z = zefrin_def;
  const bool implicit = flow_def.isolscheme == solscheme_implicit;
  return static_cast<double>(implicit ? z.dtime / (3600.0f * 3.0f) : z.dtime / (3600.0f * 2.0f));
}

// The dispatcher's files of the run it continues (solution and ASCII dataset files, observation cells, save
// points, statistics): when any is there, the run it continues wrote the output of the restart's step.
bool dispatcher_files_held() {
  if (!continued_files().empty()) return true;
  const out_def_t& o = out_def;
  if (o.out_super)
    for (const std::string& file : out_lib::sup_data_files(rtrim_blanks(zefrin_def.flowpath) + rtrim_blanks(zefrin_def.casename)))
      if (file_exists(file)) return true;
  for (const obscell_type& g : obs_def.obsgrp)
    for (const std::string& file : g.files)
      if (g.on && file_exists(file)) return true;
  for (const savept_grp_type& g : obs_def.saveptgrp)
    for (const std::string& file : g.files)
      if (g.on && file_exists(file)) return true;
  return stat_def.flow_stat || stat_def.sed_stat || stat_def.sal_stat || stat_def.wave_stat
             ? file_exists(rtrim_blanks(stat_def.statfile))
             : false;
}

void continue_solution_files() {
  const out_def_t& o = out_def;
  const double start = continued_until();
  const double keep = start + restart_due_tolerance();
  auto say = [&](const std::string& file, int dropped) {
    if (dropped < 1) return;
    char what[200];
    std::snprintf(what, sizeof what, "  %d step%s after %g hrs dropped: this run writes %s again", dropped,
                  dropped > 1 ? "s" : "", start, dropped > 1 ? "them" : "it");
    diag_lib::diag_print_message("Continuing solution file " + file, what);
  };
  for (const std::string& file : continued_files()) say(file, keep_steps(out_kind::solution, file, keep));
  const std::string prefix = rtrim_blanks(zefrin_def.flowpath) + rtrim_blanks(zefrin_def.casename);
  if (o.out_super)
    for (const std::string& file : out_lib::sup_data_files(prefix))
      if (file_exists(file)) say(file, out_lib::dat_drop_steps_from(file, keep));
  // The statistics of the periods after the restart and the debug dumps of its later steps go; those of
  // the run it continues stay. A dump is stamped with the time its attempt aimed at: one of the restart's
  // step may lie up to a set time step after the restart.
  if (stat_def.flow_stat || stat_def.sed_stat || stat_def.sal_stat || stat_def.wave_stat)
    keep_steps(out_kind::statistics, rtrim_blanks(stat_def.statfile), keep);
  keep_steps(out_kind::debug_dump, o.diagh5file, start + static_cast<double>(zefrin_def.dtime0) / 3600.0);
}

std::string number_text(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", x);
  return text;
}

// The output times of the lists in use that the steps of the set time step pass without meeting (no step
// ends within the due test's tolerance of them: a third of a step for the implicit scheme, half a step for
// the explicit one), named once per list so that none is dropped unsaid. The step times are those of the
// clock, 4-byte hours from 8-byte seconds, as the due test sees them.
void warn_unmet_times() {
  out_def_t& o = out_def;
  const zefrin_def_t& z = zefrin_def;
  const double dt = z.dtimed;
  if (!(dt > 0.0)) return;
  const bool implicit = flow_def.isolscheme == solscheme_implicit;
  const float tol = implicit ? z.dtime / (3600.0f * 3.0f) : z.dtime / (3600.0f * 2.0f);
  const double start_s = z.timesecd, end_s = z.tdursec;
  const double from = o.first_due_hrs;
  const bool held = static_cast<double>(hot_def.timelastout) >= static_cast<double>(z.timehrs);
  const auto due_at = [&](double n, float t) {
    const auto sec = static_cast<float>(start_s + n * dt);
    return std::fabs(sec / 3600.0f - t) < tol;
  };
  for (int k = 1; k <= out_nlists; ++k) {
    const timelist_type& tl = o.timelist[static_cast<std::size_t>(k - 1)];
    bool used = false;
    for (int g = 1; g <= out_ngroups; ++g) used = used || (outgrp(g).on && outgrp(g).itlist == k);
    if (!used) continue;
    std::vector<double>& unmet = o.unmet[static_cast<std::size_t>(k - 1)];
    int inside = 0;
    for (const double t : tl.times) {
      const double s = t * 3600.0;
      // Times the run does not reach, or that lie before its first output (or are held by the files it
      // continues), are not its to meet.
      if (held ? t <= from + static_cast<double>(tol) : t < from - static_cast<double>(tol)) continue;
      if (s > end_s + 0.5 * dt) continue;
      ++inside;
      const double n = std::floor((s - start_s) / dt);
      const auto tf = static_cast<float>(t);
      if (!due_at(n, tf) && !due_at(n + 1.0, tf)) unmet.push_back(t);
    }
    if (unmet.empty()) continue;
    std::string shown;
    constexpr std::size_t most = 12;
    for (std::size_t j = 0; j < unmet.size() && j < most; ++j) shown += (j > 0 ? ", " : "") + number_text(unmet[j]);
    if (unmet.size() > most) shown += " and " + std::to_string(unmet.size() - most) + " more";
    const std::string name = tl.card.empty() ? "TIME_LIST_" + std::to_string(k) : tl.card;
    std::vector<std::string> pieces{
        std::to_string(unmet.size()) + " of the " + std::to_string(inside) + " output times of " + name +
            " in the run fall between time steps: they are not written",
        "  Times (hrs): " + shown,
        "  A time is written at a step that ends within " + number_text(static_cast<double>(tol) * 3600.0) +
            " s of it (" + (implicit ? "a third" : "half") + " of the " + number_text(dt) + " s step)"};
    if (tl.line > 0) {
      pieces.push_back("  Line " + std::to_string(tl.line) + ": " + tl.text);
      pieces.push_back("  File: " + tl.file);
    }
    diag_lib::diag_print_warning_v(pieces);
  }
}

}  // namespace

void out_continue_files() {
  // Every file to continue must open before any is cut: a run killed while writing one (or a file that is
  // no solution file) would otherwise stop the run halfway through cutting the others.
  for (const std::string& file : continued_files()) {
    hid_t fid = -1;
    orvid::ov_err_t err = 0;
    orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
    if (err < 0)
      access_error(file, "  It cannot be opened to continue it: remove it, or name another file, to write it afresh");
    orvid::ov_close_file(fid, err);
  }
  // Where the run it continues left its files, it wrote the output of the restart's step (the hot start is
  // written before the output of its step): this run writes its output from the next step on, and each
  // group from the first listed time after those that step met. Without them (a restart into another
  // folder) the output of the start is written.
  const double start = static_cast<double>(zefrin_def.timehrs);
  if (dispatcher_files_held()) {
    hot_def.timelastout = zefrin_def.timehrs;
    const double met = start + restart_due_tolerance();
    for (int g = 1; g <= out_ngroups; ++g) {
      outgroup_type& grp = outgrp(g);
      if (!grp.on) continue;
      while (grp.icur <= grp.ntimes && grp.times[static_cast<std::size_t>(grp.icur - 1)] < met) ++grp.icur;
    }
  } else {
    hot_def.timelastout = std::min(hot_def.timelastout, zefrin_def.timehrs);
  }
  pending_start.continued = true;
}

void out_start() {
  const out_def_t& o = out_def;
  const zefrin_def_t& z = zefrin_def;
  for (const std::string& f : pending_start.stale) delete_stale(f);
  if (pending_start.continued) {
    continue_solution_files();
    obs_continue_files();
    save_point_continue_files();
  } else if (hot_def.coldstart) {
    obs_start_files();
    save_point_start_files();
  }
  pending_start = start_files{};
  out_def.first_due_hrs = std::max(static_cast<double>(z.timehrs), static_cast<double>(hot_def.timelastout));
  if (o.out_global || o.out_super) warn_unmet_times();

  const std::string prefix = rtrim_blanks(z.flowpath) + rtrim_blanks(z.casename);
  // A continued run keeps the super file's list of the dataset files (a file it starts adds its line) and
  // the cell areas of the run it continues, which wrote them at its start.
  const bool held = !hot_def.coldstart && hot_def.timelastout >= z.timehrs;
  if (o.out_super) {
    if (!held || !file_exists(prefix + "_sol.sup")) out_lib::write_sup_file(prefix);
    out_lib::write_xy_file(prefix, z.casename);
  }
  if (o.out_cellarea && !held) {
    if (o.out_super) out_lib::write_scal_dat_file(prefix, "area", "area", geo_def.areap);
    out_lib::writescalh5(o.solfile, rtrim_blanks(o.simlabel) + "/", "Cell_Area", geo_def.areap, "m^2", z.timehrs, 1);
  }
}

}  // namespace zefrin
