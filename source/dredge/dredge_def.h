// DREDGE_DEF: the dredge operations of a run. Each operation removes bed material from its source area when
// its trigger fires, at its rate, and places it in its placement areas; every dredging event appends one
// row to the operation's log.
//
// Records are filled in three stages: the cards append operations and placement areas and set their
// settings (dredge_cards), the set-up reads the source and placement cells from their datasets, derives the
// placement limits, orders CELL lists by distance from their start cell and converts the units
// (dredge_init), and the events change only the running fields (active, curcell, placecurcell and the
// volumes). Depths count downwards from the datum (depth = -zb, m). Texts are held trimmed.
#pragma once

#include <fstream>
#include <string>

#include "utilities/arrays.h"

namespace zefrin {

// Trigger methods, start methods, distribution and placement methods as the cards set them.
inline constexpr int dredge_trig_depth = 1;
inline constexpr int dredge_trig_volume = 2;
inline constexpr int dredge_trig_percent = 3;
inline constexpr int dredge_trig_periods = 4;
inline constexpr int dredge_start_shallow = 1;
inline constexpr int dredge_start_cell = 2;
inline constexpr int dredge_dist_sequential = 1;
inline constexpr int dredge_dist_percent = 2;
inline constexpr int dredge_place_uniform = 1;
inline constexpr int dredge_place_cell = 2;
// A limit or percentage that no card gave.
inline constexpr float dredge_not_given = -999.0f;

struct dredge_operation_type {
  bool active = false;          // dredging: the trigger fired and the source is not exhausted
  std::string name = "no_name";  // "NAME", 32 characters
  std::string depthfile;        // "DEPTH_DATASET": file and path of the dredge-depth dataset
  std::string depthpath;

  // Per placement area 1..nplace (one entry before the first "PLACEMENT_BEGIN"): the card values.
  array1<std::string> placefile{"dredge_operation.placefile"};  // "AREA"
  array1<std::string> placepath{"dredge_operation.placepath"};

  int nsrccells = 0;
  array1<int> srccells{"dredge_operation.srccells"};        // (nsrccells) active cells, in dredging order
  array1<float> dredgedepth{"dredge_operation.dredgedepth"};  // (nsrccells) m below the datum

  int trigmethod = dredge_trig_depth;
  int nperiods = 0;
  float trigdepth = 0.0f;    // m
  float trigvolume = 0.0f;   // m^3
  float trigpercent = 0.0f;  // % of the source area shallower than trigdepth
  array1<float> periodstart{"dredge_operation.periodstart"};  // (nperiods) hours
  array1<float> periodend{"dredge_operation.periodend"};
  int startmethod = dredge_start_shallow;
  float rate = 0.0f;   // m^3/day as read, m^3/s after set-up
  int startcell = 1;   // grid-file cell as read, active cell after set-up
  int curcell = 1;     // CELL dredging: position in srccells where the next event goes on

  int nplace = 0;
  int distmethod = dredge_dist_sequential;
  array1<int> placemethod{"dredge_operation.placemethod"};
  array1<int> placecurcell{"dredge_operation.placecurcell"};      // CELL areas: position to go on from
  array1<int> placestartcell{"dredge_operation.placestartcell"};  // grid-file cell as read, then active
  array2<int> placecells{"dredge_operation.placecells"};          // (nplace, largest area) active cells
  array1<int> nplacecells{"dredge_operation.nplacecells"};

  // Running volumes (m^3). The totals over the run are 8-byte: thousands of events add small volumes.
  double totdredged = 0.0;
  double totplaced = 0.0;
  float dredgedvol = 0.0f;  // removed by the latest event
  double totexcess = 0.0;   // removed and not placed

  array2<float> placelimit{"dredge_operation.placelimit"};  // (nplace, largest area) limit depth, m
  array1<float> thicklimit{"dredge_operation.thicklimit"};  // "THICKNESS_LIMIT", m
  array1<float> depthlimit{"dredge_operation.depthlimit"};  // "DEPTH_LIMIT", m
  array1<float> placepercent{"dredge_operation.placepercent"};  // "DISTRIBUTION_PERCENTAGE"
  array1<double> totplacedvol{"dredge_operation.totplacedvol"};  // per area, since the start
  array1<float> placedvol{"dredge_operation.placedvol"};         // per area, latest event
};

struct dredge_def_t {
  bool dredging = false;  // at least one operation block was read
  int ndredge_operations = 0;
  float dredge_interval = 5.0f;  // between events: minutes as read, seconds after set-up
  float dredge_elapsed = 0.0f;   // model seconds since the last event
  array1<dredge_operation_type> dredge_operations{"dredge_def.dredge_operations"};
  int iplace = 0;          // placement blocks read so far for the last operation
  std::string methodstr;   // the method word read last by any method card, 32 characters
  // (ndredge_operations, 10): the values of each operation's next log row. Columns: 1 removed, 2 placed,
  // 3 excess, 4-6 the running totals of those, 7 still to dredge, 8 above the dredge depths at the event
  // start, 9 to remove in the event, 10 unused.
  array2<float> dredge_vol{"dredge_def.dredge_vol"};
  // Each operation's log, "DredgeDetailsOpNum_<k>.csv", open for the whole run.
  array1<std::ofstream> dredge_unit{"dredge_def.dredge_unit"};
  array1<std::string> dredge_logname{"dredge_def.dredge_logname"};
  // Thickness removed or placed at each position of the cell list just processed (m).
  array1<float> dredge_dz{"dredge_def.dredge_dz"};
  // (nsed) The share of each size class in the material the latest removal took out; allocated only when
  // the sediment carries several classes in bed layers, which dredging then keeps up to date.
  array1<float> dredge_frac{"dredge_def.dredge_frac"};
};

inline dredge_def_t dredge_def;

}  // namespace zefrin
