// OUT_LIB: the shared writers of the output files. Each call opens its file, writes and closes it again;
// no file stays open between calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvid.h"
#include "utilities/arrays.h"

namespace zefrin::out_lib {

// ---- ORVID datasets -----------------------------------------------------------------------------------

// Appends one time step (time in hours, widened to 8 bytes) of a cell field to the dataset path + name of
// the file, creating the file and the dataset when absent (units, "Hours", the reference time, the null
// value -999 and compression out_def.compress). Values go to the grid file's layout: -999 where no active
// cell is, and with any mode but 1 at dry cells too; on a mesh they are interpolated to the nodes with the
// same rule. A dataset that cannot be created or a step that cannot be written ends the run.
void writescalh5(const std::string& file, std::string_view path, std::string_view name, const array1<float>& values,
                 std::string_view units, float time, int mode);
// The same for a vector (x, y along the grid's own axes, flagged as local).
void writevech5(const std::string& file, std::string_view path, std::string_view name, const array1<float>& x,
                const array1<float>& y, std::string_view units, float time, int mode);

// A restart continues the solution files: the steps of every dataset of the ORVID file after `hours` are
// dropped (the run writes them again), those up to it kept. Returns the number of steps dropped (of the
// dataset that lost most: the datasets of a file share their times); a file that cannot be changed stops
// the run.
int drop_steps_from(const std::string& file, double hours);
// The same for an ASCII dataset file, and the files the super file prefix + "_sol.sup" names.
int dat_drop_steps_from(const std::string& file, double hours);
std::vector<std::string> sup_data_files(const std::string& prefix);

// Not called during a run (the two writers above do the same inline): opens the dataset group at path in
// the file fid the caller holds open, or, when it does not exist, creates it as the writers do (kind 1 a
// scalar, kind 2 a vector dataset; a failed creation ends the run); any other kind does nothing. dsid is the
// open group (-1 when none), err the library's code; the caller closes the group.
void open_create_dataset(hid_t fid, const std::string& path, hid_t& dsid, int kind, std::string_view units,
                         orvid::ov_err_t& err);

// ---- ASCII super, point and dataset files -------------------------------------------------------------

// prefix + "_sol.sup": "SUPER" and the line naming the point file.
void write_sup_file(const std::string& prefix);
// prefix + ".xy": the cell centres in the projection frame, last cell first.
void write_xy_file(const std::string& prefix, const std::string& setname);
// prefix + "_" + suffix + ".dat": one time step (zefrin_def.timehrs). The file is started (header, and its
// line in the super file) at the start time or when it does not exist yet; otherwise the step replaces the
// closing "ENDDS" of the previous one.
void write_scal_dat_file(const std::string& prefix, std::string_view name, std::string_view suffix,
                         const array1<float>& values);
void write_vec_dat_file(const std::string& prefix, std::string_view name, std::string_view suffix,
                        const array1<float>& x, const array1<float>& y);
// Not called during a run: the general scalar form of write_scal_dat_file. The file is datprefix + "_" +
// suffix + ".dat", its name line datprefix; the header (at a time below 1e-6 or when the file does not
// exist) takes ND and NC from nnodes, RT_JULIAN from reftime and "TIMEUNITS" alone, and its line goes into
// the super file supprefix + "_sol.sup"; each step is "TS 0" and the time, or with active flags "TS 1",
// one flag per line, then the nvalues values.
void veska_write_dat_scal(const std::string& supprefix, std::string_view suffix, const std::string& datprefix,
                          double reftime, double time, int nvalues, int nnodes, const array1<float>& values,
                          const array1<int>* active = nullptr);
// The 12-character forms of a dataset file value.
std::string sci12_5(float v);
std::string fix12_0(float v);

// ---- Tecplot ------------------------------------------------------------------------------------------

// Rewrites the snapshot file out_def.tecfiledat with the current state.
void write_tecplot_dat();
// Appends one zone to the history file out_def.tecfilehis (started afresh at step 0 of a run).
void write_tecplot_his();
// The header and blocks of one zone (the history form titles its zone with the time).
std::vector<std::string> tecplot_zone_lines(bool history);

}  // namespace zefrin::out_lib

namespace zefrin::out_lib {

// The parts of the sediment datasets' and properties' names: "_" and a size class in two digits ("_01"),
// a blank and a bed layer in parentheses (" (1)").
std::string class_tag(int k);
std::string layer_tag(int j);

// Stops the run when a wave writer is due but the wave fields on the flow grid do not exist: the set-up
// keeps the wave output on by the coupling mode alone, before the wave start-up allocates the fields.
void wave_fields_check(std::string_view writer);

}  // namespace zefrin::out_lib
