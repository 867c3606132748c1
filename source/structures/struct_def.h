// STRUCT_DEF: the structures' run-long tables. Each kind (tide gates, weirs, culverts, rubble mounds) is a
// count and parallel arrays indexed by the structure number. Tide gates, weirs and rubble mounds own a
// compressed cell list: pointer array ptr(0:n) with ptr(0) = 0, and structure i occupies list positions
// ptr(i-1)+1 .. ptr(i); the per-cell arrays of a kind are parallel to its list. The tide-gate schedule uses
// the same scheme. Cells are grid-file ids as read and active cell numbers after struct_init().
//
// Side codes are those of the grid's facedir (1 north, 2 east, 3 south, 4 west): ORIENTATION names the sea
// side of a tide gate or weir, the bay side is the opposite one. Discharges are positive from the bay side
// (a culvert's first cell) to the sea side (its second cell). Values are stored as read (m, hours), except
// the culvert outflow angles (radians).
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "utilities/arrays.h"

namespace zefrin {

// Methods of a tide gate or weir (tgmeth, wrmeth), as read
inline constexpr int struct_meth_out = 1;  // cells out of the flow; the discharge passes between the neighbours
inline constexpr int struct_meth_in = 2;   // cells in the flow, the structure's loss in their momentum
// Tide-gate operation types (tgoptype), as read
inline constexpr int tg_op_regular = 1;     // opens and closes on a regular cycle
inline constexpr int tg_op_designated = 2;  // open between designated times
inline constexpr int tg_op_ebb = 3;         // open while the bay side stands above the sea side
inline constexpr int tg_op_open = 4;        // always open
// Culvert shapes (cvtype), as read
inline constexpr int cv_circular = 1;
inline constexpr int cv_box = 2;

struct struct_def_t {
  // ---- Counts (reset by struct_default)
  int ntidegate = 0;
  int nweir = 0;
  int nculvert = 0;
  int nrubble = 0;  // rubble-mound structures; from the block, one per rubble-mound cell

  // ---- Rubble-mound block: datasets and constants for struct_init (a constant > 0 replaces its dataset)
  int rubbleblock = 0;  // 1: a rubble-mound block was read
  float rmdiamconst = 0.0f;    // rock diameter, m
  float rmporoconst = 0.0f;    // porosity
  float rmbaseconst = 0.0f;    // base depth, m positive down
  float rmmethodconst = 0.0f;  // Forchheimer coefficient method
  std::string rmfile, rmpath;  // marker dataset: a value > 0 makes a rubble-mound cell
  std::string rmdiamfile, rmdiampath;
  std::string rmporofile, rmporopath;
  std::string rmbasefile, rmbasepath;
  std::string rmmethodfile, rmmethodpath;

  // ---- Tide gates (n = ntidegate, m = tgptr(n) cells, s = tgschedptr(n) schedule values)
  array1<int> tgptr{"struct_def.tgptr"};          // (0:n)
  array1<int> tgcell{"struct_def.tgcell"};        // (m)
  array1<float> tgdist{"struct_def.tgdist"};      // (m) distribution coefficient of each cell
  array1<int> tgorient{"struct_def.tgorient"};    // (n) ORIENTATION as read
  array1<int> tgseaside{"struct_def.tgseaside"};  // (n)
  array1<int> tgbayside{"struct_def.tgbayside"};  // (n)
  array2<float> tgcoef{"struct_def.tgcoef"};      // (n, 2) flow coefficients: 1 bay to sea, 2 sea to bay
  array1<float> tgopenh{"struct_def.tgopenh"};    // (n) opening height, m
  array1<float> tgbotelev{"struct_def.tgbotelev"};  // (n) bottom elevation, m
  array1<int> tgmeth{"struct_def.tgmeth"};          // (n) struct_meth_*
  array1<int> tgoptype{"struct_def.tgoptype"};      // (n) tg_op_*
  array1<int> tgschedptr{"struct_def.tgschedptr"};  // (0:n)
  array1<float> tgsched{"struct_def.tgsched"};    // (s) hours
  array1<int> tgopen{"struct_def.tgopen"};        // (m) 1 open
  array1<float> tgq{"struct_def.tgq"};            // (m) discharge per unit width, m^2/s
  array1<float> tgdqup{"struct_def.tgdqup"};      // (m) d tgq / d level on the upstream side
  array1<float> tgdqdn{"struct_def.tgdqdn"};      // (m) d tgq / d level on the downstream side
  array1<float> tgflux{"struct_def.tgflux"};      // (n) discharge of each gate, m^3/s

  // ---- Weirs (n = nweir, m = wrptr(n) cells)
  array1<int> wrptr{"struct_def.wrptr"};          // (0:n)
  array1<int> wrcell{"struct_def.wrcell"};        // (m)
  array1<float> wrdist{"struct_def.wrdist"};      // (m)
  array1<int> wrorient{"struct_def.wrorient"};    // (n)
  array1<int> wrseaside{"struct_def.wrseaside"};  // (n)
  array1<int> wrbayside{"struct_def.wrbayside"};  // (n)
  array1<int> wrtype{"struct_def.wrtype"};        // (n) as read, used by nothing
  array2<float> wrcoef{"struct_def.wrcoef"};      // (n, 2)
  array1<float> wrcrest{"struct_def.wrcrest"};    // (n) crest elevation, m
  array1<int> wrmeth{"struct_def.wrmeth"};        // (n) struct_meth_*
  array1<float> wrq{"struct_def.wrq"};            // (m) m^2/s
  array1<float> wrdqup{"struct_def.wrdqup"};      // (m)
  array1<float> wrdqdn{"struct_def.wrdqdn"};      // (m)
  array1<float> wrflux{"struct_def.wrflux"};      // (n) m^3/s

  // ---- Culverts (n = nculvert)
  array2<int> cvcell{"struct_def.cvcell"};            // (n, 2) 1 bay end, 2 sea end
  array1<int> cvtype{"struct_def.cvtype"};            // cv_circular, cv_box
  array1<int> cvflap{"struct_def.cvflap"};            // 1 flap gate: flow only from bay to sea
  array1<float> cvwidth{"struct_def.cvwidth"};        // box width or circle diameter, m
  array1<float> cvradius{"struct_def.cvradius"};      // half of cvwidth, m
  array1<float> cvheight{"struct_def.cvheight"};      // m
  array1<float> cvinvertbay{"struct_def.cvinvertbay"};  // invert elevations, m
  array1<float> cvinvertsea{"struct_def.cvinvertsea"};
  array1<float> cvlength{"struct_def.cvlength"};      // m
  array1<float> cventrybay{"struct_def.cventrybay"};  // head-loss coefficients
  array1<float> cvexitbay{"struct_def.cvexitbay"};
  array1<float> cventrysea{"struct_def.cventrysea"};
  array1<float> cvexitsea{"struct_def.cvexitsea"};
  array1<float> cvdarcy{"struct_def.cvdarcy"};
  array1<float> cvmanning{"struct_def.cvmanning"};
  array1<float> cvanglebay{"struct_def.cvanglebay"};  // outflow angles, radians
  array1<float> cvanglesea{"struct_def.cvanglesea"};
  array1<float> cvq{"struct_def.cvq"};                // m^3/s
  array1<float> cvdqbay{"struct_def.cvdqbay"};        // d cvq / d level at each end
  array1<float> cvdqsea{"struct_def.cvdqsea"};
  array1<float> cvvel{"struct_def.cvvel"};            // barrel velocity, m/s

  // The culvert block's values given by no sub-card (set-up stops on the first), and where the block
  // opened
  std::vector<std::string> cvblock_missing;
  std::string cvblock_where, cvblock_file;

  // ---- Rubble mounds (n = nrubble, m = rmptr(n) cells)
  array1<int> rmptr{"struct_def.rmptr"};              // (0:n)
  array1<int> rmcell{"struct_def.rmcell"};            // (m)
  array1<float> rmdiam{"struct_def.rmdiam"};          // (n) rock diameter, m
  array1<float> rmporo{"struct_def.rmporo"};          // (n) porosity
  array1<float> rmmethod{"struct_def.rmmethod"};      // (n) Forchheimer method, held as a real
  array1<float> rmforcha{"struct_def.rmforcha"};      // (n) linear coefficient a, s/m
  array1<float> rmforchb{"struct_def.rmforchb"};      // (n) quadratic coefficient b, s^2/m^2
  array1<float> rmbasedepth{"struct_def.rmbasedepth"};  // (n) base depth, m positive down; block only

  // 1 for every cell of a rubble mound, by active cell (0..ncellsD); made by the first momentum assembly
  // after the cell lists are final (struct_init clears it)
  std::vector<char> rmcellflag;

  // ---- Discharge files, opened by their first line: method-1 and method-2 tide gates, then weirs
  std::ofstream unit107, unit207, unit108, unit208;

  // ---- Each culvert's estimate of the other end's pressure correction in the last pressure-correction
  // assembly: bay end's estimate of the sea end's, then the sea end's of the bay end's (2 per culvert)
  std::vector<float> cvpplag;
  // The level changes (pressure units) that give each structure's two sides the same discharge after the
  // last pressure correction, by cell
  std::vector<int> settle_cell;
  std::vector<float> settle_dp;

  // ---- The discharges the last pressure correction moved: per method-1 gate and weir cell (list
  // position, m^2/s; 0 for closed cells and other methods) and per culvert (m^3/s). The settlement makes
  // them the water each structure's two sides exchanged, so they are what the discharge files record.
  std::vector<float> tgqmoved, wrqmoved, cvqmoved;

  // ---- Method-2 gate (weir) cells by list position (struct_storage; made at the first step): 1 while the
  // cell is in the flow, and the level (pressure units) of the water it holds while it is out of it
  std::vector<char> tginflow, wrinflow;
  std::vector<float> tgkept, wrkept;
};

inline struct_def_t struct_def;

}  // namespace zefrin
