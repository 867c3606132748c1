// The spectral wave model's routines: the driver, the set-up readers and the preparation of every pass.
// All of them work on wave_def.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/card_file.h"
#include "utilities/arrays.h"
#include "waves/wave_def.h"

namespace zefrin {

struct wave_def_t;

// The wave model: set-up (unless a later coupled call), then every spectrum of the spectrum file in a
// stand-alone run, or the next spectrum in a coupled run (zefrin_def.noptset 3, steering_def.nsteer
// counted by the caller). The simulation file is wave_def.simname in a stand-alone run.
void zefrin_wave();
// The coupled wave model's set-up alone (the wave grid, options and spectrum file, skipping the spectra
// of a restart), so that the flow can hand its state to the wave grid before the first spectrum runs; the
// next zefrin_wave() call runs that spectrum. False when the spectrum input ended while skipping.
bool zefrin_wave_setup();
// The wave model's part of the restart state of a coupled run: its depths.
void wave_restart_state();

namespace wave_lib {

// ---- Messages: a line on the console; a line on the console and in the diagnostic log; a line in the
// log alone. (Named apart from std::log and the like, which a using-directive would otherwise hide.)
void console_line(std::string_view line);
void logged_line(std::string_view line);
void log_only(std::string_view line);
// A value that cannot be read ends the run naming the value, the file and the line.
[[noreturn]] void read_stop(std::string_view item, const card_file& f);
// A number read from a wave input that is not finite, or negative where none may be (nonnegative), stops
// the run naming the item, the value, the file and its line.
void check_value(std::string_view item, float v, const card_file& f, bool nonnegative = false);
// The spectrum input f ended inside a record: says so, naming the file and the line it ended at, and marks
// the run as failed (it ends with exit status 1). Run inline by the flow model it stops the run at once.
void spectrum_ended(const card_file& f);
// An output text file opened for the run (appended to, or created new); one that cannot be opened stops
// the run naming it. Text written to it, and the flush that ends each block, stop the run naming the file
// when the disk refuses them (a full disk shows only when the buffer goes out, often at the flush).
wave_out_file open_wave_output(const std::string& name, bool append);
void wave_write(const wave_out_file& f, std::string_view text);
void wave_flush(const wave_out_file& f);
// A result file a continued coupled run carries on (see wave_file_closer): what is written to it until
// wave_headers_taken() is the header it holds already; the block of the first wave run after goes in after
// the header and `blocks` blocks (wave_end_blocks, at the end of each wave run).
wave_out_file continue_wave_output(const std::string& name, int blocks);
void wave_headers_taken();
void wave_end_blocks();
// The wave model's text result files of wave_def, in one list.
std::vector<wave_out_file*> wave_result_streams();
// Shortest free-format text of a number, as the model's list-directed lines show it.
std::string list_text(float v);
std::string list_text(int v);

// ---- Simulation file and file names
void pelkinfiles(const std::string& simname);
void getwavefilenames(std::string& simname);
// Where the simulation file named a file (a message line): "  Named in: <file>, line <n>", or why the file
// has its default name.
std::string named_where(std::string wave_def_t::*field);
// A wave input that is not there: the stop naming it and where its name came from.
[[noreturn]] void missing_input(std::string wave_def_t::*field);
// Not called during a run: four file-name helpers of 180-character names (held trimmed). existfile: a
// file of that name exists. getpath: the name up to and including its last backslash (empty without one;
// only "\" separates here). strippath: the name after its last backslash among the first 179 characters,
// or without its leading blanks and tabs when it has none. setpath: path without its trailing blanks, then
// name without its leading blanks, cut to 180 characters, no separator added.
bool existfile(const std::string& name);
void getpath(const std::string& name, std::string& path);
void strippath(std::string& name);
void setpath(const std::string& path, std::string& name);

// ---- Options
// Index (0..24) of the option whose tag decides a tagged line, 25 for "!inest", -2 for "!free", -1 none.
int option_tag(std::string_view line);
void options_read();        // defaults, options file, "std.dat", thread count, resets
void option_lists();        // positional layout: selected output cells and nest points
void view_checks();         // view-mode option checks (before the second spectrum file)
void option_echo();
int option_int(int k);      // options by position (0..24); reals are 10..13
const char* option_name(int k);     // option k's name (0..24; 25 "inest")
std::string option_tag_text(int k);  // its tag in the options file ("!ibre" for ibk)
void set_option(int k, float v);

// ---- Grid
void grid_read();           // depth file, water level (stand-alone), cell widths
void allocate_grid(int ni, int nj);
void pass_depth();          // per-pass depth and water-level refresh

// ---- Companion and output files opened at set-up
bool steering_name(const std::string& name);          // ends in "swsteer" and a 4-character extension
bool cycle_name(const std::string& name, char digit);  // "\1swsteer", "/1swsteer" or "1swsteer" at the start
int steering_cycle(const std::string& name);
void wind_probe();
void selected_files();
void result_files();
void spec2_open();
void spectrum_header();
bool restart_skip();                // false: the input ended while skipping
bool read_record_densities(card_file& f);  // into spec; false at the end of the file
void nest_headers();
// The text result files the options open (each noted as an output), the ORVID file with them: the one list
// of the wave model's results, known once the spectrum input's header is read. Not once they are open:
// the pass that names them leaves wave_def's result files empty.
std::vector<std::string> wave_result_names();
// At the end of the set-up, once every input has been read and checked: the result files named above are
// opened with their headers (a continued coupled run carries on those of the run it continues), and the
// cycle counts are written.
void open_results();
// The cycle counts of the set-up into their cycle files (part of open_results).
void write_cycle_counts();

// ---- Records of the spectrum inputs, read line by line and checked against the file's own counts
// The values of a record's header line: the time stamp, then wind speed, wind direction, peak frequency,
// water level and, at a nested location, its x, y and wanted wave height. Values the line does not give
// keep what the header held before.
struct record_header {
  double stamp = 0.0;
  std::array<float, 7> values{};
  int count = 0;  // values the line gave
};
using value_name = std::function<std::string(int)>;
enum class value_kind { density, frequency };
// n numbers from the next lines of f into `into` (checked only when it is null), value k named name(k):
// each a finite number, a density not negative, the frequencies positive and rising. They must end at the
// end of a line, or the run stops naming `what`, the file and the line. Returns the count read, fewer than n
// at the end of the file. Blank lines are passed over.
int read_value_lines(card_file& f, int n, float* into, const value_name& name, value_kind kind,
                     const std::string& what);
// The next record header line (blank lines passed over): at least the five values from the stamp to the
// water level on the line itself, up to `most` of them (8 for a nested location, from its first 150
// characters; the rest of a line is not read). Values are checked; false at the end of the file.
bool read_record_header(card_file& f, int most, record_header& h);
// The nfreq x ndir densities of one spectrum, frequency after frequency, into `into` (or checked only);
// false at the end of the file.
bool read_densities(card_file& f, int nfreq, int ndir, float* into);
// The frequency list of a spectrum input: n positive, rising frequencies that fill whole lines.
void read_frequency_list(card_file& f, int n, float* into);
// Every record of a spectrum input from f's next line to its end, so that a record broken anywhere stops
// the run before a spectrum is run: `spectra` spectra of nfreq x ndir densities a record, the header of
// each with five values (eight for nest_lines and for the further locations of a record). An input
// without a record stops the run too. f is left where it was.
void check_records(card_file& f, int nfreq, int ndir, int spectra, bool nest_lines);
// The spectrum input ended inside a record at set-up: the message, then the stop naming file and line.
[[noreturn]] void ended_in_record(const card_file& f);
// True when a line with anything but blanks is left in f (its position unchanged).
bool records_left(const card_file& f);

// ---- One pass: record, preparation, local frame, frequency bins
void pass_reset();
bool read_record();                 // false: the spectrum input has ended
void split_stamp(double stamp);
std::string index_line();           // the "Wave Input Index =" line of the current stamp
void dir_bins();                    // direction bins of ndir
void freq_widths();                 // dfreq from freq(1..nfreq)
void fast_mode();                   // merges 35 bins into 5 or 7
bool prepare_spectrum();            // bins, repairs, fast mode, peak, limit, report; false when calm
void calm_fields();
void choose_corner();
void rotate_grid();
// Grid cell (i, j) of an ni x nj grid -> its local cell for the corner, and back.
void local_of(int imod, int ni, int nj, int i, int j, int& il, int& jl);
void grid_of(int imod, int ni, int nj, int il, int jl, int& i, int& j);
void turn_back();                   // NI, NJ back to grid orientation
void fric_mud();
void cell_codes();
void freq_bins();

// ---- The march of a pass and its results
void march_allocate();              // result and march fields of the local frame (once per grid)
// Between the two views: the first view's sea and swell (view 1 marched with imod1) moved to the second
// view's frame; nothing after a calm first view.
void clear_sea_swell();             // the sea and swell fields, when allocated
void sea_swell_handover(int imod1, bool first_calm);
void run_pass();                    // solver inputs, INITL, SETIN, OUTFILE
void initl();                       // the first column: the incident spectrum times e_bnd per row (ibnd 2:
                                    // each row turned by its d_bnd)
void setin();                       // the column march
// The march's steps after CALC gave column i of the current column (ecol, etot, wnum), each on its own for
// the tests: the lateral growth and dry-behind limiters of the second view, the height limiters of a
// one-column step, the kind-2 cells of a block-cell file, the edge cell; and the choice of the next step
// (number of columns) after column i.
void lateral_limiter(int i);
void height_limiters(int i);
void kind2_cells(int i);
void edge_cell();
int next_step(int i);
// With a wind field, the pass's wind (wind_speed, wind_dir), which the march's limiters and step choice and
// the results of the pass read, follows the field along the march: after computed column i (from the
// second on) it becomes the field's wind at the column's last solved cell, the top of its last wet
// segment. What the pass reports after the march is that of its last computed column. Without a wind
// field nothing changes.
void march_wind(int i);
float column_results(int ii);       // results of output column ii; its largest height
void breakwater_column(int ii);     // transmission of the breakwater cells of output column ii
void sxycalc(int i);                // radiation stresses of column i (per unit density)
void dissip1(int i);                // energy flux of column i
void outfile();                     // finishing of the result fields and the wave field files
std::string stamp_record(bool wav_file);  // time-stamp record of a block (".wav" files: wav_file)
void points_out();                  // results at the points of "simgrid.dat" into "wave.pts"
void points_close();                // ends "wave.pts" (the next block starts a new file)
void orvidout();                    // one time step of the results in the wave model's ORVID file
double orvid_step_hours();          // time of that step (hours)
double date_code_julian(int wave_date, int wave_index);  // day number of a spectrum's date code
std::string field_row(const array2<float>& a, int jg, int width, int decimals);  // grid row jg, 16 a line
// Wave set-up, run-up and overtopping along the march, and their results.
void setup_start();                 // at the start of a march: set-up cleared, running heights at hs_in
void running_heights(int ii, int j);  // running heights of cell j of output column ii (irs >= 2)
void setup_column(int ii);          // set-up, run-up and flooding of output column ii (irs >= 2)
void mound_overtopping(int ii);     // waves of column ii over the bottom mounds of column ii + 1
void setup_results();               // run-up level of every cell, the two-view merge of "setup.dat"
void setup_block();                 // the block of "setup.wav"
// ---- Point output: spectra at the selected cells and nest points, selected heights
void keep_point_spectra(int ii);    // densities of the points in output column ii (the march)
std::string spectral_lines(int p);  // point p on the input's frequencies and direction bins
void nest_spectra();                // nest output file, "nst.dat" or "wav.spc"
void observation_out();             // observed spectra and selected heights
float unit_discharge(int i, int j, int gi, int gj);  // local cell (i, j), grid cell (gi, gj); m2/s
void point_cells_check();           // selected cells and nest points lie in the grid

// ---- Nested input: the spectra of several locations per record, from a parent grid
bool nest_read_locations(card_file& f);  // locations 2..npts_nest of the record; false: the input ended
void nest_combine();        // mean spectrum, e_nest, d_nest, hs_cap, then e_bnd and d_bnd of the rows
void nest_boundary();       // e_bnd, d_bnd of the offshore rows from the locations and the two end points
void nest_rotate();         // the parent grid's directions turned into this grid's
// Moves the bins first..last of e by r bins (towards higher bins for r > 0): whole bins pile up in the
// end bin, the fraction blends neighbours and drops what leaves the range; |r| < 0.01 changes nothing.
void shift_bins(std::vector<float>& e, int first, int last, float r);
void boundary_shift();      // each row of the first column turned by its d_bnd (ibnd 2)

// ---- Structures and per-pass fields
void struct_read();        // structures file (or "struct.dat"): depths of the cells, lists, run-up cells
void struct_depths();      // the structures' depths again, after a depth refresh of a pass
void coef_fields();        // reflection fields read; mud and friction headers checked
void current_fields();     // currents of the pass in the local frame, and at cell corners; the wind field
void block_cells();        // "block.dat": blocked cells of the pass get depth 0
void block_codes();        // and code -1; the wall codes beside them become side-edge codes
void reflection_lists();   // forward and backward reflecting cells of the pass
void rstress();            // wave forcing fx_wav, fy_wav from the radiation-stress gradients
void rads_block();         // its block of the radiation-stress file, in the grid's axes

// ---- Backward reflection (wave_backward.cpp)
void backward_begin();     // start of a march: clears backward_done, keeps the codes, indexes the cells
void backward_save(int ii);  // the spectra reaching the reflection cells of output column ii
void backward_march();     // after the forward march: the reflected waves marched back to the boundary
// Row j of the mirrored column starts with the reflected spectrum of list entry n: the saved spectrum times
// the squared coefficient, turned by twice the wall's orientation; bins turned past the ends are lost.
void backward_inject(int j, int n);
// Results of mirrored column ib (forward column i, depths mirrored) after the solver: the reflected energy
// capped so that forward and reflected waves together stay within the depth, then the reflected height,
// period (the last forward column's peak) and direction in forward axes.
void backward_rows(int ib, int i);

}  // namespace wave_lib
}  // namespace zefrin
