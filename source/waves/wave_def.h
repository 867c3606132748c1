// WAVE_DEF: the spectral wave model's run-long state (the wave model's GLOBAL block). Everything the model
// reads at set-up (file names, options, grid, open streams, frequency list) and everything a pass
// prepares for the transformation (spectrum, bins, local frame, cell codes) lives here and survives
// between the calls of a coupled run; reset_all_blocks() clears it.
//
// Grid arrays are allocated when the depth file's first line gives NI and NJ (at most 2500 each): fields
// in grid orientation as (NI, NJ), fields of the local frame of a pass as (nmax, nmax) with
// nmax = max(NI, NJ) + 1, so that a turned grid and its corner points fit. Frequency arrays hold
// mfreq = 53 entries: the 0.1 Hz insertion and the wind-growth bins can take a list of 50 beyond 50.
//
// Names. Some of the wave model's data also go by older names; this map turns an older name into the
// one used here:
//   hwav -> hgt_pass            depl -> dtot                 hsrow -> hcol
//   ipass -> iview_pass         hsav -> hgt_second           tsav -> per_second
//   dsav -> dir_second          nnest -> inest               inest, jnest -> inest_i, inest_j
//   ijobs -> kout_i, kout_j     nfspec -> nfreq_in           ndspec -> ndir_in
//   fspec -> freq_in            frun -> freq                 einp -> spec
//   hs0 -> hs_in                dir0 -> peak_dir             efac -> e_bnd
//   dshift -> d_bnd             dx0_wav -> dx_in             dxl, dyl -> dx_loc, dy_loc
//   nxl, nyl -> NI, NJ (local)  ndir1, ndir2 -> idir1, ndir  ifast -> fastmode
//   dmax -> depmax              wind_spd -> wind_speed       wlev -> eta_in
//   icell_wav -> iactive        icolvar -> dvar_col          icolvar2 -> dvar3_col
//   iblock -> block_on          nstdat -> nst_on             bwdref -> backward_on
//   nstruc2 -> nrunup (count of run-up cells)                gwav -> wave_const::gravity
//   pi_wav, pi2, pih, degrad -> pi_f, twopi_f, halfpi_f, deg2rad_f (utilities/math_const.h)
//   eta_grid of the march (the wave set-up), setup_wav of the result writer -> setup_wav
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/card_file.h"
#include "utilities/arrays.h"
#include "waves/wave_column_work.h"

namespace zefrin {

// The wave model's own gravity, single precision (its pi is the model's, utilities/math_const.h).
namespace wave_const {
inline constexpr float gravity = 9.806f;  // m/s2
}  // namespace wave_const

// Cell codes of wave_def.iactive, in the local frame of a pass: i along the march, j across it, "below" is
// row j - 1 and "behind" column i - 1. A wet segment of a column starts at a code of 1 or more and ends at
// the first later row whose code is neither open nor lee, so every end code closes a segment.
//
//   code  name              set for                                   in the column's action balance
//   -1    blocked           a cell of "block.dat"                     no cell (dry for the march)
//    0    dry               depth <= 0: land or a dry cell            no cell; inside a segment solved at 0.01 m
//    1    open              open water                                continues the segment
//    2    edge_open         the grid's side rows; beside a block      open end: zero gradient across it
//    3    edge_closed       code 2 turned round by the backward march closed end: no flux across it
//    4    wall_below        land in the row below                     reflecting first cell of a segment
//    5    wall_above        land in the row above                     reflecting last cell of a segment
//    6    wall_below_lee    as 4, and land behind                     as 4; nothing from the previous column
//    7    wall_above_lee    as 5, and land behind                     as 5; nothing from the previous column
//    8    lee               land behind (a shadow edge)               continues the segment; nothing from behind
//    9    edge_lee          a side-row cell with land behind          closed end; nothing from behind
//
// The codes are ordered so that ranges mean something: 4..9 have land beside or behind them (the
// structure-edge tests), 6..9 receive nothing from the previous column. The pass sets them (cell_codes,
// block_codes), the column rewrites its own once (calc), the backward march turns them round
// (mirrored_code), and the set-up march reopens flooded cells.
namespace wave_cell {
inline constexpr int blocked = -1, dry = 0, open = 1, edge_open = 2, edge_closed = 3, wall_below = 4,
                     wall_above = 5, wall_below_lee = 6, wall_above_lee = 7, lee = 8, edge_lee = 9;
// A cell that can start or end a wet segment: neither blocked nor dry (those are passed over inside one).
constexpr bool wet(int code) { return code >= open; }
// A cell with land beside or behind it.
constexpr bool beside_land(int code) { return code >= wall_below; }
// A cell that receives no energy from the previous column.
constexpr bool lee_side(int code) { return code >= wall_below_lee && code <= edge_lee; }
// A cell that continues a segment rather than ending it.
constexpr bool inner(int code) { return code == open || code == lee; }
}  // namespace wave_cell

namespace wave_limits {
inline constexpr int max_cells = 2500;    // cells per grid side
inline constexpr int mfreq = 53;          // frequency entries (50 read, plus insertion and growth bins)
inline constexpr int max_freq_in = 50;    // frequencies of the spectrum file
inline constexpr int mdir = 50;           // direction bins
inline constexpr int max_points = 4000;   // selected output cells, nest output points
inline constexpr int max_tag_lines = 500; // tagged lines of the options file
inline constexpr int nfref = 10000;       // forward reflection coefficients
inline constexpr int nbref = 5000;        // backward reflection coefficients
}  // namespace wave_limits

// An output text file of the wave model, open for the run. Its closer keeps the name it was opened under,
// so that a write that fails can name the file. A file a continued coupled run carries on (wave_def's
// continued_runs) holds back what is written to it: the lines written while it is opened are its header,
// which the file has already; the writes of the first wave run after are its block, whose lines tell where
// the blocks of the runs before the restart end (wave_end_blocks cuts the file there and appends it).
struct wave_file_closer {
  std::string name;
  mutable int held = 0;           // 0: written at once; 1: taking the header; 2: taking the first block
  mutable int header_lines = 0;   // lines of the header, as the run writes it
  mutable int blocks_kept = 0;    // blocks of the run it continues that stay
  mutable std::string block;      // the first block, held back
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using wave_out_file = std::unique_ptr<std::FILE, wave_file_closer>;

// Passes of a spectrum (iview_pass) and the two-sided view option (iview)
inline constexpr int view_pass_single = 0;
inline constexpr int view_pass_first = 1;
inline constexpr int view_pass_second = 2;
inline constexpr int view_none = 0;
inline constexpr int view_opposite = 1;  // a second pass from the opposite side
inline constexpr int view_spec2 = 2;     // the second pass fed by a second spectrum file
// Breaking output (ibk): from 1 the breaking file is written
inline constexpr int brk_out_none = 0;
inline constexpr int brk_out_flags = 1;
inline constexpr int brk_out_diss = 2;  // and above: the breaking dissipation
// Nested boundary input (ibnd)
inline constexpr int nest_none = 0;
inline constexpr int nest_factors = 1;  // row factors
inline constexpr int nest_shifts = 2;   // row factors and row direction shifts
// Depth-limited breaking formula (iwvbk); other values become wbrk_bore78
inline constexpr int wbrk_bore78 = 2;  // the 1978 bore model
inline constexpr int wbrk_jb07 = 4;    // the 2007 bore model
// Column solvers (isolv)
inline constexpr int wsolv_gs_parallel = 0;  // parallel Gauss-Seidel
inline constexpr int wsolv_line = 1;         // line relaxation
inline constexpr int wsolv_gs_serial = 2;    // serial Gauss-Seidel

struct wave_def_t {
  // ---- Driver
  int itms = 0;        // spectra begun in this process
  int imod = 0;        // origin corner of the current spectrum: 0 lower-left .. 3 upper-left
  int NI = 0, NJ = 0;  // grid size; swapped while a spectrum runs with corner 1 or 3
  int nmax = 0;        // side of the local-frame arrays: max(NI, NJ) + 1 in grid orientation
  int wave_index = 0, wave_date = 0;
  int iidate = 0;      // steering cycle number taken from the simulation file name
  int isteer = 0;      // 1 when the simulation file name marks an external steering cycle
  int iview_pass = 0;  // 0 single pass, 1 and 2 the passes of the two-sided view mode
  bool setup_done = false;
  bool setup_ahead = false;     // zefrin_wave_setup() ran the set-up: the next call runs a spectrum at once
  bool setup_ahead_ok = false;  // what that set-up returned (false: the spectra ended while skipping)
  bool turned = false;  // NI and NJ hold the local sizes of a grid turned by a quarter
  bool spec_eof_in_record = false;  // the spectrum input ended inside a record: the run fails
  bool spec_wrapped = false;        // a coupled run has started the spectrum input again at its first record

  // ---- File names (simulation file) and grid placement
  std::string simname;  // the simulation file as resolved by the caller ("none": defaults)
  std::string optsfile, depfile, curfile, specfile, spec2file, wavefile, obsefile, selhtfile, nestfile,
      brkfile, radsfile, strucfile, etafile, mudfile, fricfile, freffile, breffile, windfile, orvidfile,
      setupfile;
  float x0_wav = 0.0f, y0_wav = 0.0f, azim_wav = 0.0f, sinazim_wav = 0.0f, cosazim_wav = 1.0f;
  // Where the names came from, for messages: the simulation file read ("none": no file), whether its keyword
  // lines were read (a known header word), and the line that named each file named by one.
  std::string sim_read = "none";
  bool sim_keywords = false;
  std::string sim_word;  // its header word
  std::vector<std::pair<std::string wave_def_t::*, int>> sim_lines;

  // ---- Options, in their positional order (the names are the options file's tags, the user's words)
  int iprp = 1;    // incident input: -2 and 1 switch the wind input off; 2 a second spectrum file for the
                   //   two-sided view; below 0 fast mode (35 input bins lumped into 5 or 7)
  int icur = 0;    // currents from the current file: 1 one field a spectrum, 2 and more a size line per field
  int ibk = 0;     // breaking output ("!ibre"): 1 breaking flags, 2 breaking dissipation
  int irs = 0;     // radiation stresses: 1 stresses and forcing, 2 also wave set-up and run-up
  int kout = 0;    // selected output cells (their pairs follow); negative: without their spectra and stresses
  int ibnd = 0;    // nested boundary input ("nest.dat"): 1 row factors, 2 also row direction shifts
  int iwet = 0;    // the wave grid's wetting (not the flow's wet flags): 1 depths below 0.01 m become land;
                   //   sea and swell files: -1 swell and sea, -2 total, -3 all three
  int ibf = 0;     // bottom friction: 0 none (bf = 0); else the friction field file if given, or the constant
                   //   bf; 3 and up take it as a Manning coefficient (1 turns into 3 when bf Hs > 0.05)
  int iark = 0;    // forward reflection: 0 none (ark = 0), 1 the constant ark, 2 the coefficient field file
  int iarkr = 0;   // backward reflection: 0 none (arkr = 0), 1 the constant arkr, 2 the coefficient field file
  float akap = 1.0f;  // diffraction coefficient (0 none, at most 4; above 1 only beyond the open strip)
  float bf = 0.0f;    // bottom friction coefficient (at most 1)
  float ark = 0.5f;   // forward reflection coefficient (at most 1)
  float arkr = 0.3f;  // backward reflection coefficient (at most 1)
  int iwvbk = 0;   // depth-limited breaking ("!iwvb"): 2 the 1978 bore model, 4 the 2007 one; others become 2
  int nonln = 0;   // 1: the two nonlinear wave-wave interaction terms
  int igrav = 0;   // infragravity: 1 (in segments with two wall cells) or 2 damps the refraction of low waves
                   //   in strong wind; 1 and up scale the currents of the current file by 1.2
  int irunup = 0;  // run-up cells: 1 and up found where the land rises from the water; 2 run-up without the
                   //   water level of the spectrum
  int imud = 0;    // mud damping from the mud field file: 0 the field as a damping coefficient (4 nu k^2 form),
                   //   negative as a viscosity in a bottom boundary layer; 1 (or no file) none
  int iwnd = 0;    // 1: the wind file is not used
  int isolv = 0;   // column solver: 0 parallel Gauss-Seidel, 1 line relaxation, 2 serial Gauss-Seidel
  int iorvid = 0;  // output: 0 ASCII field files, 1 an ORVID file instead, 2 also no selected-output files
  int iproc = 1;   // threads of a stand-alone run (1 unless isolv is 0)
  int iview = 0;   // two-sided view: 1 a second pass from the opposite side, 2 fed by a second spectrum file
  int iroll = 0;   // surface roller in the wave forcing (with ibk 2)
  int ibk_std = 0;          // breaking index of "std.dat"
  bool options_tagged = false;
  std::vector<std::string> option_from;  // per option (and inest): the file and line that set it, for messages
  int npts_nest = 1, npts_spec2 = 1, spec2_on = 0, backward_on = 0;
  std::vector<int> kout_i, kout_j;    // selected output cells (|kout| pairs)
  int inest = 0;                      // nest output points
  std::vector<int> inest_i, inest_j;

  // ---- Open streams (input files are held in memory with a read position)
  card_file opts_in;
  bool opts_open = false;
  card_file spec_in;   // the spectrum file, or "nest.dat" in its place
  bool nest_on = false;
  card_file spec2_in;  // second spectrum file
  int nfreq_spec2 = 0, ndir_spec2 = 0;  // its header's counts
  int spec2_first = 0;                  // the line of its first record
  card_file wind_in;
  card_file eta_in_file;  // water-level file, kept at its position for the per-pass refresh
  bool eta_on = false;
  wave_out_file obse_out, selht_out, nest_out, wavspc_out, nst_out, wave_out, brk_out, total_out, swell_out,
      sea_out, rads_out, setup_out;

  // ---- Companion and cycle files
  int windfile_on = 0, ncycle_wind = 0, ncycle_spec2 = 0, ncycle_done = 0, nst_on = 0;
  // The cycle counts to write into the cycle files once the set-up has passed (file, count).
  std::vector<std::pair<std::string, int>> cycle_writes;
  // A continued coupled run: the wave runs the run it continues made up to its restart, whose blocks and
  // steps its result files keep; -1 when the files start afresh.
  int continued_runs = -1;
  float nest_angle = 0.0f;

  // ---- Grid (grid orientation)
  float dx_in = 0.0f, dy_in = 0.0f;
  array1<float> dx_wav{"wave_def.dx_wav"}, dy_wav{"wave_def.dy_wav"};  // (NI), (NJ)
  array2<float> dep_wav{"wave_def.dep_wav"}, dep_in{"wave_def.dep_in"};  // (NI, NJ)
  array2<float> eta_grid{"wave_def.eta_grid"}, eta_wav{"wave_def.eta_wav"};
  array2<float> ucur_wav{"wave_def.ucur_wav"}, vcur_wav{"wave_def.vcur_wav"};
  float depmax = 0.0f, depmin = 10000.0f, depmax1 = 0.0f, depmin1 = 10000.0f;
  float hs_calm = 0.0f, hs_cap = 0.0f;
  float xlen_grid = 0.0f, ylen_grid = 0.0f;
  long long eta_index = 0;

  // ---- Structures and coefficient fields (lists filled by the structures reader; empty without one)
  std::vector<int> runup_i, runup_j, bw_i, bw_j, bw_kind, mound_i, mound_j, mound_flag;
  std::vector<float> bw_dep0, mound_crest, mound_sub;
  array1<float> fref_coef{"wave_def.fref_coef"}, bref_coef{"wave_def.bref_coef"};
  bool fric_on = false, mud_on = false;
  int block_on = 0;
  std::vector<int> feat_i, feat_j, mound_kind;  // feature list (kinds 1 and below), kind of each mound
  std::vector<float> feat_d, bw_val, runup_elev;
  // Structure lines that set a cell's depth, in the order they were applied (kinds 1 and below, 4 and 5,
  // 6 and above, then kind 2 with an elevation): every depth refresh of a pass applies them again.
  std::vector<int> sdep_i, sdep_j, sdep_kind;
  std::vector<float> sdep_val;
  array2<float> fref_field{"wave_def.fref_field"}, bref_field{"wave_def.bref_field"};  // (NI, NJ) when read
  card_file cur_in;  // the current file, open between passes
  bool cur_open = false;
  std::vector<int> block_i, block_j;  // cells of "block.dat" in this pass (local frame)
  std::vector<int> bref_i, bref_j;  // backward reflection cells of the pass (local frame)
  std::vector<float> bref_ang;

  // ---- Spectrum file header
  int nfreq_in = 0, ndir_in = 0;
  array1<float> freq_in{"wave_def.freq_in"};  // (mfreq)

  // ---- Spectrum of the pass
  int nfreq = 0, ndir = 0, idir1 = 1, imid = 0, fastmode = 0, iprp_run = 0;
  array1<float> freq{"wave_def.freq"}, dfreq{"wave_def.dfreq"}, spec1d{"wave_def.spec1d"};  // (mfreq)
  array2<float> spec{"wave_def.spec"};  // (mfreq, mdir)
  array1<float> theta{"wave_def.theta"}, cos_theta{"wave_def.cos_theta"}, sin_theta{"wave_def.sin_theta"};
  array1<float> wind_spread{"wave_def.wind_spread"};  // (mdir)
  float dtheta = 0.0f, wind_speed = 0.0f, wind_dir = 0.0f, fp_in = 0.0f, eta_in = 0.0f;
  float hs_in = 0.0f, hs_in_orig = 0.0f, peak_dir = 0.0f, peak_dir_out = 0.0f, omega_wind = 0.0f;
  float hsdiv = 4.0f;
  int kp = 0;         // peak frequency bin
  int kpeak_dir = 1;  // peak direction bin
  std::vector<float> x_nest, y_nest, h_nest;  // (npts_nest + 2)
  std::vector<float> e_nest, d_nest;          // (npts_nest + 2): relative energy, mean direction (bins)
  // Further locations of the record as read (locations 2..nest_locs): densities (nfreq_in x ndir_in each)
  // and their wind speed, peak frequency and water level.
  int nest_locs = 1;
  std::vector<float> nest_loc_spec, nest_loc_wind, nest_loc_fp, nest_loc_eta;
  bool pass_calm = false;
  bool pass_skipped = false;  // a second view with nothing to transform

  // ---- Local frame of the pass
  array2<float> dtot{"wave_def.dtot"}, dtot2{"wave_def.dtot2"};  // (nmax, nmax)
  array2<int> iactive{"wave_def.iactive"};
  array2<float> fric{"wave_def.fric"}, mud{"wave_def.mud"};
  array1<float> dx_loc{"wave_def.dx_loc"}, dy_loc{"wave_def.dy_loc"};  // (nmax)
  array1<float> e_bnd{"wave_def.e_bnd"}, d_bnd{"wave_def.d_bnd"}, hcol{"wave_def.hcol"};
  array1<float> dmin_col{"wave_def.dmin_col"}, rfac_col{"wave_def.rfac_col"}, hlim_col{"wave_def.hlim_col"};
  array1<int> dvar_col{"wave_def.dvar_col"}, dvar3_col{"wave_def.dvar3_col"};
  float fric_max = 0.0f;
  int icol_struct = 10000, bw_acted = 0, imax = 0, jmax = 0;

  // ---- Column of the march: the action balance of one column (wave_column*.cpp, wave_solve.cpp,
  // wave_break.cpp). Allocated by wave_lib::column_allocate() for nmax; j is the row of the column,
  // n the frequency, d the direction bin.
  array3<float> ecol{"wave_def.ecol"}, wnum{"wave_def.wnum"};  // (nmax, mfreq, mdir)
  array1<float> etot{"wave_def.etot"};                          // (nmax)
  array2<float> act_col{"wave_def.act_col"};                    // (nmax, mdir) action of the frequency in hand
  array2<float> sig_prev{"wave_def.sig_prev"}, sig_cur{"wave_def.sig_cur"};  // (nmax, mdir)
  array3<float> cph_cor{"wave_def.cph_cor"}, cg_cor{"wave_def.cg_cor"};     // (0:nmax, 2, mdir)
  array1<float> sig_cell{"wave_def.sig_cell"}, wlen_cell{"wave_def.wlen_cell"}, cph_cell{"wave_def.cph_cell"},
      dep_cell{"wave_def.dep_cell"}, slope_cell{"wave_def.slope_cell"};  // (nmax), by segment offset jj
  // The system of one segment and frequency: row k has the diagonal in slot 1 (inb_w(1, k) = k) and the
  // cell below, cell above, bin below, bin above in slots 2..5 (index 0: no entry).
  array2<float> acoef_w{"wave_def.acoef_w"};  // (5, nmax * mdir)
  array2<int> inb_w{"wave_def.inb_w"};
  array1<float> rhs_w{"wave_def.rhs_w"}, xsol_w{"wave_def.xsol_w"};  // (nmax * mdir)
  std::vector<wave_lib::column_store> column_extra;  // work arrays of further threads, kept between columns
  // Read by the column, set by the march and the driver of a pass: the march distance of the step, the
  // peak period of the pass, the mean and peak directions of the last output column (rad), the
  // current at cell centres and corners (local frame, zero without a current field), the wind field of
  // the pass (allocated only with a wind file), the reflection switches and the forward-reflection list
  // (fref_i, fref_j, fref_ang in degrees; the coefficients are fref_coef).
  float march_dist = 0.0f, tp_pass = 0.0f;
  array1<float> dirm{"wave_def.dirm"}, thpk{"wave_def.thpk"};  // (nmax)
  array2<float> ucur_loc{"wave_def.ucur_loc"}, vcur_loc{"wave_def.vcur_loc"};  // (nmax, nmax)
  array2<float> ucur_cor{"wave_def.ucur_cor"}, vcur_cor{"wave_def.vcur_cor"};
  array2<float> wx_loc{"wave_def.wx_loc"}, wy_loc{"wave_def.wy_loc"};
  int iark_on = 0, iarkr_on = 0;
  std::vector<int> fref_i, fref_j;
  std::vector<float> fref_ang;

  // ---- Result fields of the pass (local frame)
  array2<float> hgt_pass{"wave_def.hgt_pass"}, per_wav{"wave_def.per_wav"}, dir_wav{"wave_def.dir_wav"};
  array2<float> hgt_second{"wave_def.hgt_second"}, per_second{"wave_def.per_second"},
      dir_second{"wave_def.dir_second"};
  array2<float> diss_wav{"wave_def.diss_wav"}, fx_wav{"wave_def.fx_wav"}, fy_wav{"wave_def.fy_wav"};
  array2<int> ibr_wav{"wave_def.ibr_wav"};
  // Wavenumber of each cell's depth limit (peak frequency, bin along the march), kept by the march for the
  // surface roller of the forcing, which turns it into the phase celerity.
  array2<float> wkl{"wave_def.wkl"};

  // ---- Wave set-up, run-up and overtopping (wave_setup.cpp, wave_setup_out.cpp; local frame). The set-up
  // is kept apart from eta_grid, which holds the water level in grid orientation for the whole run.
  array2<float> setup_wav{"wave_def.setup_wav"}, runup_wav{"wave_def.runup_wav"};  // (nmax, nmax)
  array1<float> hq_col{"wave_def.hq_col"}, hs1_col{"wave_def.hs1_col"}, hs2_col{"wave_def.hs2_col"};  // (nmax)
  bool runup_done = false;  // a run-up cell was processed in the last column the set-up march ran over
  std::vector<std::vector<int>> runup_by_col, mound_by_col;  // list entries by local column of the pass

  // ---- March of a pass and hand-over (local frame; hgt_wav, per_wav, dir_wav, ibr_wav, diss_wav with imod
  // and wave_index are what the coupling reads after a run)
  array2<float> hgt_wav{"wave_def.hgt_wav"};
  array2<float> hswell{"wave_def.hswell"}, tswell{"wave_def.tswell"}, dirswell{"wave_def.dirswell"};
  array2<float> hsea{"wave_def.hsea"}, tsea{"wave_def.tsea"}, dirsea{"wave_def.dirsea"};
  array2<float> sxx{"wave_def.sxx"}, syy{"wave_def.syy"}, sxy{"wave_def.sxy"};
  array2<float> flux_x{"wave_def.flux_x"}, flux_y{"wave_def.flux_y"};
  array3<float> ecol_prev{"wave_def.ecol_prev"};  // (nmax, mfreq, mdir): the last computed column
  array1<float> etot_prev{"wave_def.etot_prev"}, fpeak{"wave_def.fpeak"};  // (nmax)
  array2<float> efreq{"wave_def.efreq"}, edir{"wave_def.edir"};  // (nmax, mfreq), (nmax, mdir)
  // Spectral densities kept by the march at the selected output cells (1 .. |kout|) and the nest output
  // points (|kout| + 1 ..): (points, mfreq, mdir), allocated when there are points.
  array3<float> spec_out{"wave_def.spec_out"};
  float l0_ts = 0.0f;
  int kfp = 1, ideep = 1, single_step = 0;
  long long march_columns = 0;  // columns computed by the column solver in the last pass
  long long march_updates = 0;  // cell x frequency x direction values those columns computed

  // ---- Backward reflection of a pass (wave_backward.cpp). backward_done is 1 from the start of the
  // backward march until the next march begins. spec_bref holds the forward spectrum saved at each
  // backward-reflection cell (n, f, d) as ((n - 1) * mfreq + f - 1) * mdir + d - 1; bref_codes the cell
  // codes as the march found them on entry (nmax x nmax, column fastest); bref_first(i) the first list
  // entry of each (row, entry) pair of forward column i.
  int backward_done = 0;
  std::vector<float> spec_bref;
  std::vector<int> bref_codes;
  std::vector<std::vector<std::pair<int, int>>> bref_first;
};

inline wave_def_t wave_def;

}  // namespace zefrin
