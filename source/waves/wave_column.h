// The column of the march: the wave action balance of one column of the local frame, solved frequency
// by frequency and segment by segment, with its dispersion, kinematics, coefficients, depth-induced
// breaking and solvers. Everything reads and writes wave_def (the "Column of the march" block and the
// local-frame fields of the pass); the names of arrays below are members of wave_def.
#pragma once

namespace zefrin::wave_lib {

// ---- Storage
// Allocates the column block of wave_def for nmax (ecol, wnum, etot, act_col, sig_prev, sig_cur, cph_cor,
// cg_cor, the per-cell arrays, the system, dirm, thpk, ucur_loc, vcur_loc, ucur_cor, vcur_cor), zero
// filled. allocate_grid() calls it; a second call for the same nmax keeps the contents.
void column_allocate();

// ---- One column
// The last column of the open offshore strip of a pass: 1, or with depmin1 > 1 m the columns before the
// first one with a non-open cell (code other than 1, -1) shallower than 5 m in rows 2..NJ-1. Reads
// depmin1, NI, NJ, iactive, dtot. The driver calls it after the cell codes and block cells of the pass.
int ideep_pass();

// Advances the spectrum by one column: ecol (previous column on entry) becomes column i; etot(j) is its
// energy summed over the spectrum; wnum holds the wavenumbers of the solved cells. Rewrites the codes of
// column i in iactive; through the breaking step writes ibr_wav(i, .), diss_wav(i, .). Reads nfreq, freq,
// dfreq, idir1, ndir, ndir_in, fastmode, jmax, dtot, akap, isolv, backward_on, the cells' wind and what
// sgma, veloc, setab read; writes no state of the pass. ideep is handed on to setab. Without nonlinear
// terms the frequencies run side by side on the wave model's threads; the bits are the same for any thread
// count.
void calc(int i, int ideep);

// The last row of column i's last wet segment as calc solves it (after calc has rewritten the column's
// codes); 0 when the column has none.
int last_segment_row(int i);

// The wind at local cell (i, j): the wind field's with a wind file (windfile_on), else the pass's
// wind_speed and wind_dir (m/s, radians in local axes).
void cell_wind(int i, int j, float& speed, float& dir);

// A wet cell of column i whose next cell along the march is land, a blocked or a dry cell (depth 0 or
// less): its onshore face is a wall or the shoreline, and that face takes the cell's own depth, not the
// mean with the land, which would slow the waves there and raise them in the last column before land.
// The last column of the grid has no cell ahead. Reads imax, dtot.
bool land_ahead(int i, int j);

// ---- Dispersion and kinematics
// Linear dispersion with a current, a pure function (no state; safe in parallel loops): theta wave
// direction (rad), h depth (m, > 0), u, v current (m/s), omega absolute angular frequency (rad/s) ->
// phase speed c, group speed cg, intrinsic angular frequency sigma, wavenumber k. A blocked wave
// (cg + current along the wave <= 0) or a failed iteration gives the current-free values with sigma =
// omega.
void wccg(float theta, float h, float u, float v, float omega, float& c, float& cg, float& sigma, float& k);

// Intrinsic frequencies of column i (sig_cur) and i-1 (sig_prev) and wavenumbers wnum(j, n, d) of column
// i for rows j1..j2, frequency n. Reads dtot, ucur_loc, vcur_loc, theta, freq, idir1, ndir.
void sgma(int i, int j1, int j2, int n);

// Corner speeds cph_cor, cg_cor (corner rows j1..j2+1 -> offset 0.., columns i, i+1 -> slot 1, 2) and per
// cell (offset jj = j - j1 + 1) sig_cell, wlen_cell, cph_cell, dep_cell, slope_cell for frequency f (Hz).
// Reads dtot, dtot2, ucur_loc, vcur_loc, ucur_cor, vcur_cor, theta, per_wav(i-1, .), tp_pass, depmax1,
// dirm, dx_loc, dy_loc, iactive, iark_on, iarkr_on.
void veloc(int i, int j1, int j2, float f);

// ---- Coefficients
// The system of column i, rows j1..j2, frequency index n (f = freq(n), df = dfreq(n)): nunk unknowns
// (bins fastest), rows in acoef_w, inb_w, rhs_w. Reads act_col (previous column's action; may raise it by
// the wind-source floor), ecol (nonlinear terms), the arrays of veloc, dtot, dtot2, currents, per_wav,
// hgt_pass, hlim_col, thpk, fric, mud, dvar_col, march_dist, the options and each cell's wind (cell_wind).
// Calls the breaking step once per cell; the source terms are the kernels of wave_source.h.
void setab(int i, int j1, int j2, int& nunk, float f, float df, int n, int ideep);
// Orientation (degrees) and coefficient of forward-reflection cell (i, j): the first entry of fref_i,
// fref_j with that cell; 0 when not listed.
float akr(int i, int j);
float ckr(int i, int j);

// ---- Depth-induced breaking of a segment cell (offset jj, row j): the rate returned enters the diagonal.
// Reads wlen_cell(jj), sig_cell(jj), dep_cell(jj), hcol(j) (significant height of the last output
// column); outside the backward-reflection march (backward_on 0) sets ibr_wav(i, j) and diss_wav(i, j).
// wvbrk2: 1978 bore model; wvbrk4: 2007 bore model, no breaking in codes >= 6 or while backward_on is 1.
void wvbrk2(float& rate, int code, int i, int jj, int j);
void wvbrk4(float& rate, int code, int i, int jj, int j);

// ---- Solvers of the column system (acoef_w, inb_w, rhs_w with nunk rows). On success write act_col(j, d)
// for j = j1..j2, d = idir1..ndir (values above 5000 become 0) and code = 0; on failure print the report,
// leave act_col and set code 1 (a row whose diagonal index is not its own) or 2 (iteration limit).
// i is the column, for the reports. gsr: block Gauss-Seidel, parallel, the same bits for any thread
// count; adi: alternating line relaxation; gsm: serial point Gauss-Seidel. Tolerances follow dx_in.
void gsr(int i, int j1, int j2, int nunk, int& code);
void adi(int i, int j1, int j2, int nunk, int& code);
void gsm(int i, int j1, int j2, int nunk, int& code);

// ---- Point formulas of linear waves and breaking (no state; safe in parallel loops)
// Depth-limited height for depth h and wavenumber k; s is not used (callers pass the current along the
// waves).
float wave_hmax(float h, float s, float k);
// Bore-model breaking of the rms height h_rms at frequency f (Hz), 1978 and 2007 forms: fraction qb
// (left as it was when h_rms < 1e-4), dissipation d (<= 0, per unit density), flag (1 breaking) and the
// rate -8 d / (9.81 h_rms^2). jb07 also takes the depth.
void wavebreak_bj78(float hmax, float h_rms, float f, float& qb, float& d, int& flag, float& rate);
void wavebreak_jb07(float depth, float hmax, float h_rms, float f, float& qb, float& d, int& flag, float& rate);

// Bottom orbital velocity amplitude of linear waves: depth h, height H (capped at 0.78 h), period T
// (floored at 2 s), wavelength L (kh capped at 10 inside sinh).
float waveorb_linear(float h, float H, float T, float L);
// Representative bottom orbital velocity of a random sea after Soulsby and Smallman (1987 report; as given
// in Soulsby 1997, Dynamics of Marine Sands): g gravity, h depth, H height, T period.
float waveorbrep_ss87(float g, float h, float H, float T);
// Wavenumber (rad/m) and wavelength (m) of linear waves of absolute angular frequency wa (rad/s) in
// direction theta (rad) on the current (u, v) in depth h: an explicit still-water start, a Doppler-shifted
// first estimate and at most six Newton steps to tolerance tol. A step outside 1e-6..1e6 gives twice the
// still-water estimate; a not-a-number step is reported (console and log) and gives the still-water
// estimate. Gravity is the flow's grav.
float wavenumber(float wa, float theta, float h, float u, float v, float tol = 0.001f);
float wavelength(float wa, float theta, float h, float u, float v, float tol = 0.001f);

}  // namespace zefrin::wave_lib
