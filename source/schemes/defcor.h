// Deferred corrections of advection: from the current field, the difference between the face flux of a
// better face value (HLPA, an NVD scheme, or values corrected for the skewness of the face) and the flux
// that the upwind-type coefficients already represent is subtracted from the explicit source. The matrix
// is left unchanged.
//
// They read the face fluxes, the coefficients just assembled (acoef) and the wet flags of the flow state,
// the grid's face tables and the face interpolation weights wface. Rectangular forms serve grids of
// simple cells only; gradient forms serve grids with joint or polygon cells.
#pragma once

#include "schemes/comp_lib.h"
#include "utilities/arrays.h"

namespace zefrin {

// ---- One scalar field phi, updating su
void defcorhlpa(const array1<float>& phi, array1<float>& su);
void defcorgamma(comp_lib::nvd_function nvd, const array1<float>& phi, array1<float>& su);
void defcorhlpagrad(const array1<float>& phi, const array1<float>& dphix, const array1<float>& dphiy,
                    array1<float>& su);
void defcorgammagrad(comp_lib::nvd_function nvd, const array1<float>& phi, const array1<float>& dphix,
                     const array1<float>& dphiy, array1<float>& su);
// Skewness correction alone, on joint and polygon cells only.
void defcorparagrad(const array1<float>& dphix, const array1<float>& dphiy, array1<float>& su);
// The same, with the gradient evaluated here on the wet-cell operator with the run's slope limiter.
void defcorpara(const array1<float>& phi, array1<float>& su);

// ---- The two velocity components at once, updating su (u) and sv (v)
void defcorhlpavec(const array1<float>& u, const array1<float>& v, array1<float>& su, array1<float>& sv);
void defcorgammavec(comp_lib::nvd_function nvd, const array1<float>& u, const array1<float>& v, array1<float>& su,
                    array1<float>& sv);
void defcorparagradvec(const array1<float>& dux, const array1<float>& duy, const array1<float>& dvx,
                       const array1<float>& dvy, array1<float>& su, array1<float>& sv);
void defcorhlpagradvec(const array1<float>& u, const array1<float>& v, const array1<float>& dux,
                       const array1<float>& duy, const array1<float>& dvx, const array1<float>& dvy,
                       array1<float>& su, array1<float>& sv);
void defcorgammagradvec(comp_lib::nvd_function nvd, const array1<float>& u, const array1<float>& v,
                        const array1<float>& dux, const array1<float>& duy, const array1<float>& dvx,
                        const array1<float>& dvy, array1<float>& su, array1<float>& sv);
// Earlier form of defcorgammagradvec; computes the same corrections.
void defcorgammagradvecold(comp_lib::nvd_function nvd, const array1<float>& u, const array1<float>& v,
                           const array1<float>& dux, const array1<float>& duy, const array1<float>& dvx,
                           const array1<float>& dvy, array1<float>& su, array1<float>& sv);

}  // namespace zefrin
