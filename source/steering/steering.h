// The wave-flow coupling's set-up, grid-to-grid transfers, wave-grid filters, tide value and the wave
// fields of a flow step. The data live in wave_flowgrid_def, wave_wavegrid_def and flow_wavegrid_def.
#pragma once

#include <string>
#include <string_view>

#include "utilities/arrays.h"

namespace zefrin {

class card_file;

// ---- Set-up (steer_init.cpp)
// After the first wave run of an inline-coupled run: the cache file names, the three blocks, the wave-grid
// size, placement and geometry copied from the wave model, the start depth, and izb_f2w settled (0 when
// the bed cannot change, a negative value 1 when it can).
void steer_init();
// Allocates wave_flowgrid_def for ncellsD cells: period and wavelength 1, everything else 0, and wetmask 1
// at the active cells deeper than hdry below the datum. A second call stops the run.
void wave_flgrid_init();
// Allocates wave_wavegrid_def for nx x ny, zeroed.
void wave_wavegrid_init();
// Allocates flow_wavegrid_def for nx x ny and the coefficient layout of the flow grid's kind, zeroed.
void flow_wavegrid_init();
// Frees the wave-grid geometry (xw, yw, dxw, dyw), once the coefficients are built.
void freememory_fl_wav();
// The flow-to-wave bed method for the run: 0 when neither sediment nor a time-varying bathymetry can change
// the bed, a negative value 1 when one can. Settled before the first wave run.
void steer_bed_method();

// ---- The steering cycle (steer_cycle.cpp)
// Wave start-up of the flow model. Constant-wave cards first: mode 5 whatever else was asked for (the wave
// flag goes off with a warning naming what is ignored). Then, with the wave flag on (either solver):
// mode 3, the first wave run at the start time, the coupling's set-up, both wave states and the current
// fields, ramped; mode 4, the wave datasets' first steps (wave_dataset_init). Nothing otherwise.
void wave_init();
// Once per flow step after the clock moved: a new wave run when the flow time passed twave2 (mode 3) or
// the next dataset steps (mode 4), then the current fields from the two wave states at the flow time,
// ramped.
void wave_eval();
// Level 2 becomes level 1, all eight fields (the wave times are the caller's).
void wave_shift_levels();

// ---- Waves read from datasets (steer_datasets.cpp)
// Start-up of mode 4: the fields allocated, each card's file found (as given, else in the control file's
// folder) and its time units read; steps 1 and 2 into levels 1 and 2, prepared and smoothed on the flow
// grid; a first step after the start time stands for the start time; the steps read on while the flow
// time has reached twave2 (a hot start); the current fields from level 1 under the start-up ramp. A card
// not given, a path not in its file or a first step that cannot be read stops the run.
void wave_dataset_init();
// The mode-4 advance: while the flow time is within 1e-6 s of twave2 or past it, level 2 becomes level 1
// and the next step is read into level 2. Any read that does not give a step ends the data: both levels
// then hold the last step read and no further read is tried.
void wave_dataset_advance();

// ---- Constant waves (wave_const.cpp)
// Defaults of the constant-wave cards (off; 0.08 m, 1.5 s, 0 degrees).
void wave_default();
// The coupling's part of the restart state: the wave levels and their times.
void steer_restart_state();
// The constant-wave cards: height, period, direction, each switching constant waves on.
void wave_cards(card_file& f, const std::string& keyword, bool& found);
// Mode 5: every wave field allocated, height and period constant, the direction Wdir_const - gridangle in
// flow-grid axes, no forcing or dissipation, and wave_const_update().
void wave_const_init();
// Wavelength and orbital velocities of the constant waves from the depth and currents of the moment, at
// the active cells (10 m and 0 for a height of 0).
void wave_const_update();
// The bottom orbital velocity of the constant waves from the water depth of the moment, for the sediment
// step: a height above 0.78 of the depth counts as 0.78 of the depth; 0 for a height of 0.
void update_const_wave();
// The coupling mode the cards give, settled before the components' set-up reads it: constant waves are
// mode 5 and win over a wave simulation file or wave datasets (one warning names what they replace).
void wave_mode_init();
// The constant-wave summary block, when constant waves are on.
void wave_print();

// ---- Transfers between the grids (steer_transfer.cpp)
// The flow state at the flow time to the wave model's inputs for a run at twave2: level, current (wave-grid
// axes, without the wave mass-flux velocity), still-water depth where the cell is well wet; htotw.
void setwave();
// The last wave run's results into the wave-grid arrays (grid order, wave-grid axes), breaking index,
// smoothing and masking, then level 2 on the flow grid in flow-grid axes.
void getwave();
// Removes from fxw, fyw the gradients of the wave mass-flux momentum the flow carries itself; interior
// cells only, nothing on a grid under three columns or rows.
void stokes_stress();

// ---- Interpolation coefficients and their cache files (steer_interp.cpp)
// Each makes sure its coefficients are valid for the grids and settings: read from the cache file when it
// fits them, else built, then saved. A cache file that exists but cannot be opened, or one that cannot be
// written, stops the run.
void interp_coef_flwav();
void interp_coef_wavfl();
// Wave grid (nx, ny) to flow cells (ncellsD): every wave cell counts as wet; a flow cell outside the wave
// grid takes its nearest wave cell's value times its weight. -999 where nothing contributes.
void interp_scal_wavfl(const array2<float>& fw, array1<float>& ff);
void interp_vec_wavfl(const array2<float>& fxw, const array2<float>& fyw, array1<float>& fx, array1<float>& fy);
// Flow cells to the wave grid, flow cells weighted by their wet flag; mode is the out-of-grid mode of the
// grid-to-grid appliers. -999 where nothing contributes.
void interp_scal_flwav(const array1<float>& ff, array2<float>& fw, int mode);
void interp_vec_flwav(const array1<float>& fx, const array1<float>& fy, array2<float>& fxw, array2<float>& fyw,
                      int mode);

// ---- Wave-grid filters (steer_smooth.cpp)
// passes Jacobi passes of the 1-2-1 cross filter (cell weight 1/3, each neighbour 1/6; a neighbour beyond
// the edge counts as the cell itself). Mode 1 changes only wet cells (htotw > hdry) and takes a wet cell's
// own value in place of a dry neighbour. passes <= 0 or another mode: unchanged.
void smooth_wavegrid_scal(array2<float>& f, int passes, int mode);
void smooth_wavegrid_vec(array2<float>& fx, array2<float>& fy, int passes);
// Reports each not-a-number value of the ni x nj field (console and log, "name(    i    j)=" and the
// value) and sets it to 0; flag tells whether any was found.
void check_wave_var(int ni, int nj, array2<float>& field, std::string_view name, bool& flag);

// ---- Tide value (steer_tide.cpp)
// The mean over all water-level boundary strings of the ramped forcing level at each string's middle
// cell, at time t (s); 0 without such strings.
void tidevalue(float t, float& level);

// ---- Wave fields of one flow step (steer_wetdry.cpp)
// Height capped by the depth and cleared with the forcing at dry cells, wavelength and orbital velocities,
// wetmask raised at wet cells, and, when the wave mass flux is on, its velocities into us, vs (the flow's
// flow_def.us, vs, which the flow step hands in).
void wave_wetdry(array1<float>& us, array1<float>& vs);

}  // namespace zefrin
