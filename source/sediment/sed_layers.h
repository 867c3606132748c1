// Several size classes: the bed as a stack of layers per cell (layer 1 the mixing layer), its initial
// composition, the percentile diameters of its surface, the sorting of the mixing layer in the outer
// iterations and the bookkeeping of the layers below once per step, and the fractional capacity of Wu et al.
// The routines work on sed_def and the flow and grid state unless they take arguments; a failure ends the
// run through the message service.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

// ---- Set-up (diameters, limits and percentile datasets in mm while the layers are built)
// The several-class part of the initialisation: the class diameters and limits (from the size-class records
// or, when none gives a size, from bed layer 1), the composition of every layer, the surface D50 and D90,
// the layer thicknesses, the mixing layer and the split of the first input layer.
void sed_init_classes_and_layers();

// ---- Initial composition of bed layer L: each routine writes pbk(:,:,L) of the active cells, summing to 1.
// Class limits lim(1..n+1) (mm) spread between the 0.001 quantile of the finest and the 0.98 quantile of the
// coarsest log-normal bed of medians d50 (active cells, mm) and geometric standard deviation sigmag.
void d50sigma2diamlim(int n, const array1<float>& d50, float sigmag, array1<float>& lim);
// Log-normal beds of median d50 and deviation sigmag; of D16, D50, D84; of D35, D50, D90.
void bed_d50sigma(int n, const array1<float>& diam, const array1<float>& lim, const array1<float>& d50, float sigmag,
                  int L);
void bed_d16d50d84(int n, const array1<float>& diam, const array1<float>& lim, const array1<float>& d16,
                   const array1<float>& d50, const array1<float>& d84, int L);
void bed_d35d50d90(int n, const array1<float>& diam, const array1<float>& lim, const array1<float>& d35,
                   const array1<float>& d50, const array1<float>& d90, int L);
// From the given percentile datasets of the layer (at least two), interpolated at the class limits.
void bed_perdiam(int L);
// One fraction dataset per class: path + "_kk" + " (L)", else path + "_kk".
void read_pbk(int L, const std::string& file, const std::string& path);
// The stop for a percentile dataset whose values cannot be read.
[[noreturn]] void dper_read_error_msg(const std::string& file, const std::string& path);
// Every active cell of a percentile diameter dataset (mm) must hold a grain size: above 0 and at most
// max_grain_mm. Otherwise the run stops naming the cell, the value, the file and the path.
inline constexpr float max_grain_mm = 1000.0f;
void check_percentile_values(const array1<float>& v, const std::string& file, const std::string& path);

// Per-cell kernels of the routines above (no state). Log-normal class fractions of one cell, mu and s the
// logarithms of its median and deviation: frac(1..n).
void lognormal_fractions_k(int n, const array1<float>& diam, const array1<float>& lim, float mu, float s,
                           array1<float>& frac);
// Class fractions frac(1..n) of one cell from np percentiles pct(1..np) (percent, increasing) with
// diameters dpct(1..np), before normalisation; returns the sum that normalises them (each fraction counted
// at least 1e-20), which the caller divides by.
float perdiam_fractions_k(int np, const array1<float>& pct, const array1<float>& dpct, int n, const array1<float>& lim,
                          array1<float>& frac);

// ---- Surface percentiles
// The diameter (m) below which per percent of the mixing-layer material lies, for every active cell.
void sedpercentile(int per, array1<float>& dper);
// One cell: cumulative fractions cum(0..n), class diameters, limits and their logarithms, x = per/100.
float sedpercentile_k(int n, const array1<float>& cum, const array1<float>& diam, const array1<float>& diamlim,
                      const array1<float>& logdiamlim, float x);

// ---- The step
// Mixing-layer thickness db(:,1) of every active cell: constant, from d50, or from the wave ripples.
void mixing_layer();
// Bed change and sorting of the mixing layer in one outer iteration: dzbk, dzb, pbk(:,:,1), pbkexch and
// the composition residual rnormcomp. relaxed: the new fractions are averaged with those the call found,
// which steadies the outer iterations of the implicit step; a road that sorts once per step takes them
// whole (relaxed false), since the mixing layer then holds exactly what the class bed changes left it,
// class by class.
void bedchangesort(bool relaxed = true);
// The layers below the mixing layer after the outer iterations: layer 2 takes what crossed the bottom of the
// mixing layer, and layers are split or merged to keep it between dbmin and dbmax.
void bedgrad();
// The layers of both cells of every avalanching face follow the slide: slid(f, i) is the bed change of cell
// i through its face f summed over the avalanching (negative where it gave). A cell gives the top of its
// column and takes its neighbours' on top of what is left; the mixing layer keeps its thickness. dzbk
// follows the classes moved, and the surface D50 and D90 the new mixing layers.
void avalanche_layers(const array2<float>& slid);
// Potential capacity and suspended fraction of every class by Wu, Wang and Jia (2000).
void wucapac();

}  // namespace zefrin
