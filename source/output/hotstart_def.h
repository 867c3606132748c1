// HOT_DEF: how the run starts (cold, or from an initial-condition file) and when it leaves restart files
// behind. hot_default() sets it before the card loop, hot_cards() fills it; hot_read() sets the read flags,
// ictime and timelastout; hot_write() keeps its own record of what it has written.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zefrin {

// Whether the restart carries the waves' two time levels on (hot_wave_group, pieces declared by the coupling,
// the wave model and the roller, utilities/restart_def.h; their values in restart_def.file).
struct hot_wave_levels {
  bool read = false;                  // the file held them, for this grid
  bool restored = false;              // the wave start-up took them: no start-up wave run
  double twave1 = 0.0, twave2 = 0.0;  // the file's wave times, seconds of model time
};

// Whether the file has the group of the 8-byte fields and of the step (hot_kept_group); the values it held
// are in restart_def.file.
struct hot_kept_fields {
  bool held = false;  // the file has the group (a hot-start file of a release that writes it)
};

// What the start-up ramp blends from as a hot-start file written inside the ramp holds it (hot_ramp_group):
// the cells of the boundary strings with a start level and their levels, of those with a start velocity
// and their u and v, and of the salinity and temperature strings with their start values.
struct hot_ramp_start {
  bool read = false;  // the file held them
  std::vector<int> level_cells, velocity_cells, sal_cells, heat_cells;
  std::vector<float> level, u, v, sal, heat;
};

// The step of the run that wrote a hot-start file (hot_take_step): taken only whole, on the implicit road,
// when the file holds every piece of it this run has and its datasets are those the step wrote. Its values
// stay in restart_def.file until the restart puts them in.
struct hot_step_state {
  bool taken = false;
};

struct hot_def_t {
  bool coldstart = true;                        // no initial-condition file
  std::string icfile = "Initial_Cond_File.h5";  // initial-condition file
  std::string icpath = "Datasets/";             // prefix of every dataset name looked up in icfile
  double ictime = -999.0;                       // hours of the initial condition; -999 unknown

  bool hotout_on = false;         // hot-start files are written during the run
  std::string hotfile;            // hot-start output file (default: control-file folder + "Hot_Start.h5")
  std::string hotpath = "Datasets/";
  bool hottime_on = false;        // one hot-start time
  double hottime = 0.0;           // hours
  bool hotrecur_on = false;       // a recurring hot start
  double hotinterval = 0.0;       // hours, > 0

  float timelastout = -1.0f;  // hours of the last output in a continued solution file; -1 none
  bool icflux = false;        // face fluxes were read
  bool icwse = false;         // a water level was read
  bool icpres = false;        // the water pressure was read
  bool icheld = false;        // the water the cells hold was read (flow_def.phold)
  bool icsedeq = false;       // no concentrations found: they start at equilibrium

  float hotstarttime = 0.0f;  // hours at which a hot-started run begins
  hot_wave_levels waves;      // the inline waves' levels read from the file
  hot_kept_fields kept;       // whether the file has the 8-byte fields and the step
  hot_step_state step;        // whether the restart goes on from the step of the file
  hot_ramp_start ramp;        // the ramp's start values read from the file
  // The datasets the restart took whole from the file (their 8-byte fields may follow them).
  std::vector<std::string> datasets_taken;

  // What the writer has done: the single time is written once, each interval multiple once, and a time
  // stepped over is reported once.
  bool hottime_done = false;
  long long last_multiple = -1;
  double last_due_check = -1.0;  // seconds of the previous due test; -1 before the first
};

inline hot_def_t hot_def;

// The group, at the root of a hot-start file, that holds the dredge operations' running state.
inline constexpr const char* hot_dredge_group = "Dredging_State";
// The group, at the root of a hot-start file, that holds the inline waves' two time levels.
inline constexpr const char* hot_wave_group = "Wave_Levels";
// The group, at the root of a hot-start file, that holds the fields the run carries in 8 bytes.
inline constexpr const char* hot_kept_group = "Double_Precision_State";
// The group, at the root of a hot-start file written inside the start-up ramp, that holds its start values.
inline constexpr const char* hot_ramp_group = "Ramp_Start_Values";

}  // namespace zefrin
