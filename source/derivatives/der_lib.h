// DER_LIB: gradient operators (allocation and coefficient builders), gradient evaluation, slope limiters,
// and derivatives at one cell.
//
// Fields are 4-byte real arrays of ncellsD entries (active cells 1..ncells, then ghost cells). Gradient
// arrays passed to the evaluations are in-out: with the reconstruction-corrected scheme the values they
// hold on entry are the gradient estimate the correction is formed from, so callers pass the arrays that
// hold their previous result for the same field. Ghost-cell entries of gradients are never written.
#pragma once

#include <vector>

#include "derivatives/der_def.h"
#include "utilities/arrays.h"

namespace zefrin::der_lib {

// ---- Allocation -----------------------------------------------------------------------------------------

// Allocates and zeroes the arrays of gop, whose id, ischeme, ncell and nstenmax are set; sets nstenmax2.
void der_grad_alloc(gradop_type& gop);
// Both operators, the build list (every active cell) and, when a limiter is chosen, the limiter ratios.
void der_alloc();
// The limiter ratios alone (1.0), under the condition of der_alloc.
void der_lim_alloc();

// ---- Coefficient builders --------------------------------------------------------------------------------
// Each builds the stencils of the cells list(1..nlist) of gop and leaves every other cell's stencils as
// they are; n is ncellsD. A stencil that would exceed the operator's capacity stops the run naming the cell.

void der_grad_cbgg(gradop_type& gop, int n, int nlist, const array1<int>& list);     // Green-Gauss
void der_grad_cbggcr(gradop_type& gop, int n, int nlist, const array1<int>& list);   // its correction set
void der_grad_cbwlsfs(gradop_type& gop, int n, int nlist, const array1<int>& list);  // weighted least squares
void der_grad_cbfd(gradop_type& gop, int n, int nlist, const array1<int>& list);     // finite differences

// Screens the candidates 0..n of cell i (coefficients wx, wy, cell ids idx, idy; entry 0 is the cell
// itself) into the cell's main stencils: a candidate is kept when its coefficient exceeds 1e-8 in
// magnitude, in candidate order.
void screen_weights(int n, const std::vector<float>& wx, const std::vector<float>& wy, const std::vector<int>& idx,
                    const std::vector<int>& idy, gradop_type& gop, int i);

// ---- Gradient evaluation ----------------------------------------------------------------------------------
// limiter is a slope limiter code (0..8; anything else leaves the gradients unlimited).

void der_grad_eval(const gradop_type& gop, int limiter, const array1<float>& phi, array1<float>& dphix,
                   array1<float>& dphiy);
void der_gradvec_eval(const gradop_type& gop, int limiter, const array1<float>& u, const array1<float>& v,
                      array1<float>& dux, array1<float>& duy, array1<float>& dvx, array1<float>& dvy);
// On Cartesian and telescoping grids: one further reconstruction pass at the joint cells only, every other
// cell keeping its values, without limiting. On meshes: der_grad_eval.
void der_grad_eval_recon(const gradop_type& gop, int limiter, const array1<float>& phi, array1<float>& dphix,
                         array1<float>& dphiy);
// The result of der_gradvec_eval.
void der_gradvec_eval_recon(const gradop_type& gop, int limiter, const array1<float>& u, const array1<float>& v,
                            array1<float>& dux, array1<float>& duy, array1<float>& dvx, array1<float>& dvy);

// ---- Slope limiters ----------------------------------------------------------------------------------------

// A limiter function: the factor applied to a gradient for the ratio r.
using slope_fn = float (*)(float r);

float minmodslopelim(float r);
float vanleerslopelim(float r);
float vanalbadaslopelim(float r);
float musclslopelim(float r);
float minmodfun(float r);
float venkatakrishnan(float r);

// Dispatch by limiter code (note the order: the field comes before the code).
void slopelim(const array1<float>& phi, int limiter, array1<float>& dphix, array1<float>& dphiy);
void slopelimvec(const array1<float>& u, const array1<float>& v, int limiter, array1<float>& dux, array1<float>& duy,
                 array1<float>& dvx, array1<float>& dvy);

// Slope-ratio limiting (codes 1 to 4).
void limitslope(slope_fn fn, const array1<float>& phi, array1<float>& dphix, array1<float>& dphiy);
void limitslopevec(slope_fn fn, const array1<float>& u, const array1<float>& v, array1<float>& dux,
                   array1<float>& duy, array1<float>& dvx, array1<float>& dvy);
// Neighbour-bound limiting: Barth-Jespersen (codes 5, 6) and face differences (codes 7, 8).
void bjlim(slope_fn fn, const array1<float>& phi, array1<float>& dphix, array1<float>& dphiy);
void bjlimvec(slope_fn fn, const array1<float>& u, const array1<float>& v, array1<float>& dux, array1<float>& duy,
              array1<float>& dvx, array1<float>& dvy);
void lcdlim(slope_fn fn, const array1<float>& phi, array1<float>& dphix, array1<float>& dphiy);
void lcdlimvec(slope_fn fn, const array1<float>& u, const array1<float>& v, array1<float>& dux, array1<float>& duy,
               array1<float>& dvx, array1<float>& dvy);

// ---- Derivatives at one cell ---------------------------------------------------------------------------------
// Plain stencil sums of gop at cell i; an empty stencil gives 0. Safe inside parallel loops.

void dx2d(const gradop_type& gop, int i, const array1<float>& phi, float& dphidx);
void dy2d(const gradop_type& gop, int i, const array1<float>& phi, float& dphidy);
void dxy2d(const gradop_type& gop, int i, const array1<float>& phi, float& dphidx, float& dphidy);
// d(fx)/dx and d(fy)/dy at cell i; with fx, fy the gradient of u these are the second derivatives of u.
void d2xy2d(const gradop_type& gop, int i, const array1<float>& fx, const array1<float>& fy, float& dfxdx,
            float& dfydy);
// d2xy2d at every active cell (ghost entries of the outputs are not written).
void curvxy(const gradop_type& gop, const array1<float>& fx, const array1<float>& fy, array1<float>& dfxdx,
            array1<float>& dfydy);
// Derivative of phi along the outward normal of face k of cell i, each side's value first moved along the
// face onto the normal line through the face centre with the gradient gx, gy; toward a ghost cell the
// plain difference over dn.
float dk2d(int i, int k, const array1<float>& phi, const array1<float>& gx, const array1<float>& gy);

}  // namespace zefrin::der_lib
