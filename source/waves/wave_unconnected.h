// Three wave-model routines that no run calls: a dissipation force along one column, the derivatives of
// the dissipation-force fields, and the console line of an elapsed time. They belong to the wave model's
// design and stay, unconnected, until a feature calls them; each works on the views it is given, so that
// the tests check it on its own.
#pragma once

#include <functional>
#include <string>

#include "utilities/arrays.h"

namespace zefrin::wave_lib {

// What the dissipation force of one column reads and writes (local frame, rows 1..nyl).
struct dissip_view {
  int nyl = 0;
  int iview_pass = 0;               // below 2 the force replaces the fields, on the second pass it is added
  float dtheta = 0.0f;              // bin width (radians)
  int idir1 = 1, ndir = 1;          // first and last direction bin of the run
  const array2<float>* depth = nullptr;   // local depth (i, j)
  const array1<float>* dirrow = nullptr;  // direction of each row of the column (radians)
  const array2<float>* hwav = nullptr;    // wave height (i, j)
  const array2<float>* period = nullptr;  // period (i, j)
  std::function<float(int bin)> wavenumber;  // wave number at the peak frequency in a direction bin
  array2<float>* fdx = nullptr;           // the two dissipation-force fields (i, j)
  array2<float>* fdy = nullptr;
};

// The force vector along column icol from height, period and depth, then ends copied from their
// neighbours and the interior smoothed by a three-point running mean.
void dissip(int icol, const dissip_view& v);

// The x- and y-derivatives of the two dissipation-force fields over nxl x nyl cells of widths dx, dy
// (one-sided three-point at the ends, centred inside); the first pass of a two-sided view turns them by
// 180 degrees into the frame of the second.
struct dfds_result {
  array2<float> dfxdx{"dfds.dfxdx"}, dfxdy{"dfds.dfxdy"}, dfydx{"dfds.dfydx"}, dfydy{"dfds.dfydy"};
};
dfds_result dfds(int nxl, int nyl, const array1<float>& dx, const array1<float>& dy, const array2<float>& fdx,
                 const array2<float>& fdy, int iview_pass);

// " CPU-TIME= " hours (4 columns) "h" minutes (2) "m" seconds (10, 7 decimals) "s", written to the console
// and returned.
std::string running_time(float t0, float t1);

}  // namespace zefrin::wave_lib
