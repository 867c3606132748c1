// DER_DEF: the settings of spatial differentiation and the two precomputed gradient operators.
//
// An operator holds, for every cell, a short stencil of cell ids with one coefficient each, so that the
// x- and y-derivative of a cell field phi at cell i are
//   dphi/dx(i) = sum over j = 1..nsx(i) of wcx(j,i)*phi(isx(j,i)),
//   dphi/dy(i) = sum over j = 1..nsy(i) of wcy(j,i)*phi(isy(j,i)).
// The reconstruction-corrected Green-Gauss scheme (ischeme 2) adds to that, from a gradient estimate g:
//   delta dphi/dx(i) = sum over j = 1..nsx2(i) of wcx2(j,i)*gy(isx2(j,i)) + wcxx2(j,i)*gx(isx2(j,i)),
//   delta dphi/dy(i) = sum over j = 1..nsy2(i) of wcy2(j,i)*gx(isy2(j,i)) + wcyy2(j,i)*gy(isy2(j,i)),
// the wcxx2/wcyy2 terms existing on meshes of polygon cells only. Only active cells get stencils; ghost
// cells keep the empty stencils of the allocation.
#pragma once

#include <array>
#include <string_view>

#include "utilities/arrays.h"

namespace zefrin {

// Slope limiter names of the "SLOPE_LIMITER" card, indexed by the limiter code islopelim (0..8).
inline constexpr std::array<std::string_view, 9> slopelimnames = {"NONE", "MINMOD", "VAN_LEER", "VAN_ALBADA", "MUSCL",
                                                                  "BJ",   "BJV",    "LCD",      "LCDV"};

// Spatial derivative scheme names by code 0..8, as the summaries print them; the derivative card takes
// codes 1..8 by these names.
inline constexpr std::array<std::string_view, 9> dergradnames = {"HYBRID", "CBGG",    "CBGGCR",  "CBGGFR", "CBGGLR",
                                                                 "NBGG",   "CBWLSFS", "CBWLSNS", "CBFD"};

// One gradient operator.
struct gradop_type {
  int id = 0;         // 0: every cell takes part whatever its wet/dry state; 1: dry cells are skipped
  int ischeme = 0;    // scheme code the operator was built with
  int ncell = 0;      // cells covered (ncellsD)
  int nstenmax = 0;   // capacity of the main stencils
  int nstenmax2 = 0;  // capacity of the correction stencils (nmaxfaces + 1 for scheme 2, else 0)

  array1<int> nsx{"gradop.nsx"};      // (ncell)
  array1<int> nsy{"gradop.nsy"};      // (ncell)
  array2<int> isx{"gradop.isx"};      // (nstenmax, ncell)
  array2<int> isy{"gradop.isy"};      // (nstenmax, ncell)
  array2<float> wcx{"gradop.wcx"};    // (nstenmax, ncell), 1/m
  array2<float> wcy{"gradop.wcy"};    // (nstenmax, ncell), 1/m

  // Correction set (scheme 2 only).
  array1<int> nsx2{"gradop.nsx2"};      // (ncell)
  array1<int> nsy2{"gradop.nsy2"};      // (ncell)
  array2<int> isx2{"gradop.isx2"};      // (nstenmax2, ncell)
  array2<int> isy2{"gradop.isy2"};      // (nstenmax2, ncell)
  array2<float> wcx2{"gradop.wcx2"};    // applied to the y-derivative at isx2
  array2<float> wcy2{"gradop.wcy2"};    // applied to the x-derivative at isy2
  array2<float> wcxx2{"gradop.wcxx2"};  // applied to the x-derivative at isx2 (meshes of polygon cells)
  array2<float> wcyy2{"gradop.wcyy2"};  // applied to the y-derivative at isy2 (meshes of polygon cells)
};

struct der_def_t {
  // ---- Settings
  int idergrad = 2;    // spatial derivative scheme code (1 CBGG, 2 CBGGCR, 6 CBWLSFS, 8 CBFD)
  int invdistpow = 1;  // power of the inverse-distance weights of the least-squares scheme, 0..2
  int islopelim = 0;   // slope limiter code, index into slopelimnames

  // ---- Operators
  gradop_type gopall;  // every cell, id 0; built once
  gradop_type gopwet;  // dry cells skipped, id 1; rebuilt around cells that wet or dry

  // Cells whose gopwet stencils are to be (re)built: entries 1..nwetchg of iwetchg (ncellsD).
  array1<int> iwetchg{"der_def.iwetchg"};
  int nwetchg = 0;
  // The wet/dry flags gopwet was last built with (ncellsD): the update rebuilds the cells around every
  // flag that differs from them, so gopwet follows iwet however often the flags change between updates.
  array1<int> iwetgop{"der_def.iwetgop"};

  // Spacing ratios of the slope-ratio limiters (ncellsD): (x(i) - x(W)) / (x(E) - x(i)) and
  // (y(i) - y(S)) / (y(N) - y(i)); 1.0 where not set.
  array1<float> limratx{"der_def.limratx"};
  array1<float> limraty{"der_def.limraty"};
};

inline der_def_t der_def;

}  // namespace zefrin
