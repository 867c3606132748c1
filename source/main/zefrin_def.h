// Run-control data: the release identity, file names and folders, the coupling mode and steering
// settings, the control file's format version, and the clock and time-step variables of the time loop.
#pragma once

#include <string>

namespace zefrin {

// Coupling modes (noptset)
inline constexpr int optset_wave_only = 1;
inline constexpr int optset_flow_only = 2;
inline constexpr int optset_inline_waves = 3;   // the wave model run at each steering interval
inline constexpr int optset_dataset_waves = 4;  // wave fields read from datasets
inline constexpr int optset_constant_waves = 5;

struct zefrin_def_t {
  // Release identity shown in the banner.
  float version = 5.0f;
  int revision = 2;
  bool release = true;
  std::string reldate = "02/23/2017";
  std::string open_spec = "NO ";  // buffering option of the log and save-point files: no buffering

  // Coupling mode and steering settings (the defaults of the steering component).
  int noptset = optset_inline_waves;  // optset_*
  bool flowflag = false;
  bool waveflag = false;
  float dtsteer = -1.0f;  // steering interval (s); negative: not given
  int iwse_f2w = 3;
  int ivel_f2w = 1;
  int izb_f2w = 1;

  // Files and folders; folders keep their trailing separator. The grid file names are the grid
  // component's (geo_def.grdfile, geo_def.telfile).
  std::string ctlfile;
  std::string flowpath;
  std::string casename;
  std::string wavsimfile;
  std::string wavepath;
  std::string wavename;
  std::string mpfile;

  // Cold start (no hot-start file read); the hot-start settings will own it.
  bool coldstart = true;

  float input_version = 0.0f;  // "ZEFRIN_VERSION" of the control file; 0 when it has none

  // Clock and time step.
  int ntime = 0;
  double timesecd = 0.0;
  float timesec = 0.0f;
  float timehrs = 0.0f;
  double tdursec = 0.0;    // run duration, s: the clock test that ends the run compares it with timesecd
  double dtime0 = 0.0;
  double dtimed = 0.0;
  float dtime = 0.0f;
  float dtime1 = 0.0f;
  int ndtred = 0;
  int ndtsteps = 0;
  int nscreen = 20;
  float telapse = 0.0f;
  std::string telapse_card;  // "ELAPSED_TIME_INTERVAL, line 9 of case.zfcards" ("": not given)
  float rampdur = 0.0f;
  int rampdur_line = 0;      // line of the ramp card in rampdur_file (0: not given)
  std::string rampdur_file;
  std::string rampdur_card;  // the ramp card's name as given
  bool rampdur_bare = false;  // the ramp card's number came without a unit name (days)
  float ramp = 0.0f;

  double tdurhrs = 0.0;    // run duration, hours ("DURATION_RUN"); tdurhrs = tdursec / 3600
  float timestart = 0.0f;  // start time, s (the hot-start initialisation sets it)
  int nramp = 0;           // ramp length in steps
  bool slow_at_shortest_warned = false;  // the warning of a residual target not met at the shortest step
  int nspinup = 0;         // spin-up iterations; stored only

  // Start date and time of the run and its day-number forms (days from 30 December 1899).
  int iyr = 0;
  int imon = 0;
  int iday = 0;
  int ihr = 0;
  int imin = 0;
  int isec = 0;
  int jday = 0;            // day of the year
  float jdstart = 0.0f;    // start as a 4-byte day count
  float jhrstart = 0.0f;   // 24 x jdstart
  float jhryear = 0.0f;    // 1 January of the start year on the hour scale
  float hrsofyear = 0.0f;  // hours from 1 January 00:00 of the start year to the start

  // Processor and wall-clock times (s) of the start and the last progress report.
  double cpu_start = 0.0;
  double clock_start = 0.0;
  double clock_last = 0.0;
  float simtime_last = 0.0f;
};

inline zefrin_def_t zefrin_def;

}  // namespace zefrin
