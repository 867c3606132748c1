// HOT_DEF: how the run starts (cold, or from an initial-condition file) and when it leaves restart files
// behind. hot_default() sets it before the card loop, hot_cards() fills it; hot_read() sets the read flags,
// ictime and timelastout; hot_write() keeps its own record of what it has written.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zefrin {

// The waves' two time levels on the flow grid (inline or from datasets) as a hot-start file holds them
// (hot_wave_group):
// their times and each level field of every cell (ghost cells too), in the order of wave_level_fields().
struct hot_wave_levels {
  bool read = false;             // the file held them, for this grid
  bool restored = false;         // the wave start-up took them: no start-up wave run
  double twave1 = 0.0, twave2 = 0.0;  // seconds of model time
  std::vector<std::vector<float>> fields;
  // The wave model's depths on its own grid (row by row, NI x NJ): a run keeps the depth of a cell the flow
  // left well wet, so the next run reads what the earlier runs left. Empty when the file holds none.
  std::vector<float> depths;
  // The roller's fields on the wave grid (each its nx x ny array, in the order of hot_roller_fields()): the
  // energy each roller solve starts from, and the dissipation and stress of the last one, which the outputs
  // read. Empty when the file holds none (the roller was off, or the file is an earlier release's).
  std::vector<std::vector<float>> roller;
  // Waves from datasets: the dataset step the later level holds and whether the data had ended.
  int dataset_step = 0;
  bool data_ended = false;
};

// The fields a run carries in 8 bytes as a hot-start file holds them (hot_kept_group): each by its name
// there, every cell (ghost cells too); empty when the file holds none, or none of this grid. The step of the
// run (hot_step_properties) is held here too, by the same names.
struct hot_kept_fields {
  bool held = false;  // the file has the group (a hot-start file of a release that writes it)
  std::vector<std::pair<std::string, std::vector<double>>> fields;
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
// when the file holds every part of it this run needs and its datasets are those the step wrote. Its values
// stay in hot_def.kept until the restart puts them in.
struct hot_step_state {
  bool taken = false;
  double time = 0.0;  // seconds of model time the file was written at, in 8 bytes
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
  hot_kept_fields kept;       // the 8-byte fields (and the step's fields and values) read from the file
  hot_step_state step;        // whether the restart goes on from the step of the file
  hot_ramp_start ramp;        // the ramp's start values read from the file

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
