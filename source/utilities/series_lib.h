// Small numerical utilities: not-a-number tests, smoothing of one-dimensional series, the vector mean of
// an amplitude/direction series, rotation of vectors, and the principal axes of a point cloud.
// Series are 4-byte arrays indexed 1..n; directions in radians (the rotation angle in degrees).
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

bool isnankind(float x);
bool isnansingle(float x);
bool isnandouble(double x);

// Centred moving average, npass passes; nwin is made odd (and the caller's value updated). The window
// shrinks symmetrically towards the ends, so x(1) and x(n) never change.
void moving_average(int npass, int& nwin, int n, array1<float>& x);
// Moving average of the components amp*cos(dir) and amp*sin(dir), recombined.
void smoothampdir(int npass, int& nwin, int n, array1<float>& amp, array1<float>& dir);
// npass passes of a box kernel of nwin values 1/nwin (the window is not made odd).
void smooth1d(int npass, int nwin, int n, array1<float>& x);
// Convolution with kernel(1..nk), renormalised where the kernel overhangs the ends, centred on the series.
void conv1d(int nk, const array1<float>& kernel, int n, array1<float>& x);
// Vector mean: amplitude and direction (0..2 pi). With no values both are 0.
void avgampdir(int n, const array1<float>& amp, const array1<float>& dir, float& ampm, float& dirm);
// Expresses the first n vectors in axes turned by +angle degrees; |angle| < 1e-4 changes nothing.
void rotate_vector(int ndim, int n, float angle, array1<float>& vx, array1<float>& vy);
// Principal axes of the points (x, y): directions theta1, theta2 = theta1 + pi, variances lambda1 >=
// lambda2 along them, and the correlation r. Fewer than two points give zeros; r is 0 when a variance is.
void pca(int ndim, int n, const array1<float>& x, const array1<float>& y, float& theta1, float& theta2,
         float& lambda1, float& lambda2, float& r);

}  // namespace zefrin
