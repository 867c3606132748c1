// Readers of spatial datasets stored in ORVID files, mapped onto the model's cells. They sit above the grid
// and the node-to-cell interpolation, which the mapping uses.
//
// Every call opens the file read-only, opens the dataset group by its path, reads, closes both and maps the
// values from the grid file's numbering onto the active cells: through the full-to-active map on Cartesian
// and telescoping grids (inactive grid-file cells skipped), by the mean of the corner nodes on meshes,
// whose datasets hold node values. Only active cells 1..ncells of the result are written; ghost entries
// keep what the caller put there. Values are taken as stored: no unit conversion, no interpolation in time.
//
// Status: -2 the dataset group cannot be opened (stepwise, last-step and nearest-time readers; no message,
// outputs untouched); 3 the step's values cannot be read (stepwise readers: the end of the dataset); 4 the
// time stamps could not be read (values delivered, time -999.0); 5 the reference time could not be read
// (values delivered, reference time -999.0; 5 wins over 4); any other negative value: the values were not
// read; otherwise 0. A file that cannot be opened ends the run, as do the failures the notes name.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin::in_lib {

// A real property array of the group at path: count and values (allocated to count). A file, group or
// property that cannot be read ends the run naming the file, path and property.
void read_dataseth5(const std::string& file, const std::string& path, const std::string& propname, int& count,
                    array1<float>& values);

// Step 1 of a scalar dataset. A group that cannot be opened ends the run; values that cannot be read give a
// warning and the library's negative status, values untouched.
void readscalh5(const std::string& file, const std::string& path, array1<float>& values, int& status);
// The same, with the step as stored in row (ncellsfull: one value per grid-file cell, mesh: node), so that
// the caller sees values at grid-file cells that have no active cell.
void readscalh5(const std::string& file, const std::string& path, array1<float>& values, array1<float>& row,
                int& status);

// The given step (from 1) of a scalar dataset and its time (hours as stored).
void readscalsteph5(const std::string& file, const std::string& path, int step, float& time, array1<float>& values,
                    int& status);

// The last step: the step count, values, reference time (Julian day) and the last step's time. A step count
// or values that cannot be read end the run.
void readscallasth5(const std::string& file, const std::string& path, int& nsteps, array1<float>& values,
                    double& reftime, float& time, int& status);

// The step nearest to the time (hours; the first of equally near steps), with a warning when no step lies
// within 0.001 h of it. When the times cannot be read no step can be chosen: the run ends.
void readscaltimeh5(const std::string& file, const std::string& path, float time, array1<float>& values,
                    double& reftime, int& status);

// Vector forms: x and y are the two components (stored interleaved per grid-file cell).
void readvech5(const std::string& file, const std::string& path, array1<float>& x, array1<float>& y, int& status);
void readvecsteph5(const std::string& file, const std::string& path, int step, float& time, array1<float>& x,
                   array1<float>& y, int& status);
// The given step of a scalar dataset of directions (degrees), as unit vectors of the direction less offset
// (degrees): on a mesh a cell takes the mean of its nodes' unit vectors, made a unit vector again (a zero
// vector where they cancel). Status as readscalsteph5.
void readdirsteph5(const std::string& file, const std::string& path, int step, float& time, float offset,
                   array1<float>& x, array1<float>& y, int& status);
// Values that cannot be read give a warning and a negative status, outputs untouched.
void readveclasth5(const std::string& file, const std::string& path, int& nsteps, array1<float>& x,
                   array1<float>& y, double& reftime, float& time, int& status);
void readvectimeh5(const std::string& file, const std::string& path, float time, array1<float>& x,
                   array1<float>& y, double& reftime, int& status);

// Stored time units per hour of the dataset at path, from its "TimeUnits": 1 for hours, 60 minutes, 1/24
// days, 3600 (seconds) when it names no known unit. Status -2 (and 3600) when the group cannot be opened;
// a file that cannot be opened ends the run.
float dataset_units_per_hour(const std::string& file, const std::string& path, int& status);
// The dataset's "TimeUnits" as stored, trailing blanks removed; empty when it has none. Status -2 (and an
// empty text) when the group cannot be opened; a file that cannot be opened ends the run.
std::string dataset_time_units(const std::string& file, const std::string& path, int& status);

}  // namespace zefrin::in_lib

namespace zefrin {

// Cell latitudes from the model-parameters file, for the flow set-up. Reads the real property "Lats" (one
// value per grid-file cell, or per node on a mesh) of the group that holds the "CELL_LATITUDES" dataset
// (geo_def.latpath up to its last "/") in geo_def.latfile (the model-parameters file when the card gives
// only a path) and maps it onto the active cells as above, in lats (ncellsD, degrees). When the file, group
// or property cannot be read the run stops with "Could not read the cell latitudes", the file and the path.
void read_lat_dataset(array1<float>& lats);

}  // namespace zefrin
