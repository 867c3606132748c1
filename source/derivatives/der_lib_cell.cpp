// Derivatives at one cell with the stencils of an operator, second derivatives over all cells, and the
// derivative across one face.
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "geospatial/geo_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::der_lib {

namespace {

// Stencil slots count from 1, and a cell whose nsx is 0 returns 0, which is how dry cells in the
// wet operator get a zero gradient.
inline float xsum(const gradop_type& gop, int i, const array1<float>& phi) {
  float s = 0.0f;
  for (int j = 1; j <= gop.nsx(i); ++j) s += gop.wcx(j, i) * phi(gop.isx(j, i));
  return s;
}

inline float ysum(const gradop_type& gop, int i, const array1<float>& phi) {
  float s = 0.0f;
  for (int j = 1; j <= gop.nsy(i); ++j) s += gop.wcy(j, i) * phi(gop.isy(j, i));
  return s;
}

}  // namespace

void dx2d(const gradop_type& gop, int i, const array1<float>& phi, float& dphidx) { dphidx = xsum(gop, i, phi); }

void dy2d(const gradop_type& gop, int i, const array1<float>& phi, float& dphidy) { dphidy = ysum(gop, i, phi); }

void dxy2d(const gradop_type& gop, int i, const array1<float>& phi, float& dphidx, float& dphidy) {
  dphidx = xsum(gop, i, phi);
  dphidy = ysum(gop, i, phi);
}

void d2xy2d(const gradop_type& gop, int i, const array1<float>& fx, const array1<float>& fy, float& dfxdx,
            float& dfydy) {
  dfxdx = xsum(gop, i, fx);
  dfydy = ysum(gop, i, fy);
}

// Each pass writes only entry i but reads fx and fy at neighbours, so the outputs must not be the
// same arrays as the inputs. Entries beyond ncells are left as they were.
void curvxy(const gradop_type& gop, const array1<float>& fx, const array1<float>& fy, array1<float>& dfxdx,
            array1<float>& dfydy) {
  const int nc = geo_def.ncells;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    dfxdx(i) = xsum(gop, i, fx);
    dfydy(i) = ysum(gop, i, fy);
  }
}

float dk2d(int i, int k, const array1<float>& phi, const array1<float>& gx, const array1<float>& gy) {
  const geo_def_t& g = geo_def;
  const float dn = g.dn(k, i);
  // A face without a centre distance has no derivative across it (never on a valid grid).
  if (!(dn > 0.0f)) return 0.0f;
  const int nb = g.cell2cell(k, i);
  // Across a boundary face the plain centre difference is used, so gx and gy are not read at ghost
  // cells.
  if (nb > g.ncells) return (phi(nb) - phi(i)) / dn;
  // kk is the number the neighbour gives this same face; its offsets are stored under that number.
  const int kk = g.face2face(k, i);
  // Both values are shifted by their own gradients before differencing. With phi(i) = 1, rpy =
  // 0.5, gy = 0.2 and rpx = 0, ai is 1.1; with anb = 2 and dn = 2 the result is 0.45.
  const float ai = phi(i) + g.rpx(k, i) * gx(i) + g.rpy(k, i) * gy(i);
  const float anb = phi(nb) + g.rpx(kk, nb) * gx(nb) + g.rpy(kk, nb) * gy(nb);
  return (anb - ai) / dn;
}

}  // namespace zefrin::der_lib
