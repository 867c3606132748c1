// Run-control data: the release identity, file names and folders, the coupling mode and steering
// settings, the control file's format version, and the clock and time-step variables of the time loop.
#pragma once

#include <string>

namespace zefrin {

struct zefrin_def_t {
  // Release identity shown in the banner.
  float version = 1.00f;
  int revision = 1;
  bool release = true;
  std::string reldate = "12/16/2026";
  std::string open_spec = "NO ";  // buffering option of the log and save-point files: no buffering

  // Coupling mode and steering settings (the defaults of the steering component).
  int noptset = 3;  // 1 wave only, 2 flow only, 3 inline waves, 4 waves from datasets, 5 constant waves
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

  float input_version = 0.0f;  // "ZEFRIN_VERSION" of the control file; 0 when it has none

  // Clock and time step.
  int ntime = 0;
  double timesecd = 0.0;
  float timesec = 0.0f;
  float timehrs = 0.0f;
  float tdursec = 0.0f;
  double dtime0 = 0.0;
  double dtimed = 0.0;
  float dtime = 0.0f;
  float dtime1 = 0.0f;
  int ndtred = 0;
  int ndtsteps = 0;
  int nscreen = 20;
  float telapse = 0.0f;
  float rampdur = 0.0f;
  float ramp = 0.0f;

  // Processor and wall-clock times (s) of the start and the last progress report.
  double cpu_start = 0.0;
  double clock_start = 0.0;
  double clock_last = 0.0;
  float simtime_last = 0.0f;
};

inline zefrin_def_t zefrin_def;

}  // namespace zefrin
