// Transverse Mercator series of Snyder, "Map Projections: A Working Manual" (USGS Professional Paper 1395,
// 1987), eqs. 8-9 to 8-25; the polar stereographic grid with its conformal-latitude series, eqs. 21-33 to
// 21-40 and 3-5.
#include "utm2geo.h"

#include <cmath>

namespace zefrin::utm2geo {

namespace {

const double pi = std::acos(-1.0);
constexpr double k0 = 0.9996;
constexpr double false_easting = 500000.0;
constexpr double false_northing_south = 10000000.0;
constexpr double ups_k0 = 0.994;
constexpr double ups_false = 2000000.0;

struct ellipsoid_k {
  double a, e2, e, ep2;
};

bool ellipsoid_of_k(int code, ellipsoid_k& el) {
  double a = 0.0, b = 0.0;
  switch (code) {
    case 1: a = 6378206.4; b = 6356583.8; break;
    case 2: a = 6378137.0; b = 6356752.3; break;
    case 3: a = 6378137.0; b = 6356752.31425; break;
    default: return false;
  }
  const double f = 1.0 - b / a;
  el.a = a;
  el.e2 = 2.0 * f - f * f;
  el.e = std::sqrt(el.e2);
  el.ep2 = el.e2 / (1.0 - el.e2);
  return true;
}

double band_latitude_k(int band) { return 8.0 * band - 80.0; }

// sqrt((1 + e)^(1 + e) (1 - e)^(1 - e)), the polar stereographic constant.
double polar_c_k(double e) { return std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e)); }

// Latitude (radians, north polar aspect) from the polar stereographic t: the conformal-latitude series,
// then the fixed-point iteration. A NaN never settles, so the iteration is capped.
double polar_latitude_k(double t, double e) {
  const double e2 = e * e, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  const double chi = pi / 2.0 - 2.0 * std::atan(t);
  double phi = chi + (e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0) * std::sin(2.0 * chi) +
               (7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0) * std::sin(4.0 * chi) +
               (7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0) * std::sin(6.0 * chi) +
               (4279.0 * e8 / 161280.0) * std::sin(8.0 * chi);
  if (std::fabs(phi) <= 1e-14) return 0.0;
  for (int it = 0; it < 100; ++it) {
    const double s = e * std::sin(phi);
    const double next = pi / 2.0 - 2.0 * std::atan(t * std::pow((1.0 - s) / (1.0 + s), e / 2.0));
    const bool settled = std::fabs(next - phi) <= 1e-14;
    phi = next;
    if (settled) break;
  }
  return phi;
}

// Transverse Mercator easting and northing (no false northing) of a point in radians.
void tm_forward_k(const ellipsoid_k& el, double phi, double lam, double lambda0, double& easting, double& northing) {
  const double a = el.a, e2 = el.e2, ep2 = el.ep2;
  const double e4 = e2 * e2, e6 = e4 * e2;
  const double s = std::sin(phi), c = std::cos(phi), tn = std::tan(phi);
  const double N = a / std::sqrt(1.0 - e2 * s * s);
  const double T = tn * tn;
  const double C = ep2 * c * c;
  const double A = (lam - lambda0) * c;
  const double M = a * ((1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0) * phi -
                        (3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0) * std::sin(2.0 * phi) +
                        (15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0) * std::sin(4.0 * phi) -
                        (35.0 * e6 / 3072.0) * std::sin(6.0 * phi));
  const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
  northing = k0 * (M + N * tn *
                           (A2 / 2.0 + (5.0 - T + 9.0 * C + 4.0 * C * C) * A4 / 24.0 +
                            (61.0 - 58.0 * T + T * T + 600.0 * C - 330.0 * ep2) * A6 / 720.0));
  easting = k0 * N * (A + (1.0 - T + C) * A3 / 6.0 + (5.0 - 18.0 * T + T * T + 72.0 * C - 58.0 * ep2) * A5 / 120.0) +
            false_easting;
}

// The inverse series and the forward series differ by up to 1e-8 degree (a few centimetres 6 degrees off
// the central meridian). Newton steps on the forward series make the inverse its exact inverse, so a point
// converted there and back returns to itself.
void refine_inverse_k(const ellipsoid_k& el, double northing, double easting, double lambda0, double& phi,
                      double& lam) {
  constexpr double h = 1e-6;  // radians, for central differences
  for (int it = 0; it < 4; ++it) {
    double e0, n0, ep, np, em, nm, fp, gp, fm, gm;
    tm_forward_k(el, phi, lam, lambda0, e0, n0);
    const double de = easting - e0, dn = northing - n0;
    if (!(std::fabs(de) > 1e-9 || std::fabs(dn) > 1e-9)) break;
    tm_forward_k(el, phi + h, lam, lambda0, ep, np);
    tm_forward_k(el, phi - h, lam, lambda0, em, nm);
    tm_forward_k(el, phi, lam + h, lambda0, fp, gp);
    tm_forward_k(el, phi, lam - h, lambda0, fm, gm);
    const double e_phi = (ep - em) / (2.0 * h), n_phi = (np - nm) / (2.0 * h);
    const double e_lam = (fp - fm) / (2.0 * h), n_lam = (gp - gm) / (2.0 * h);
    const double det = e_phi * n_lam - e_lam * n_phi;
    if (!(std::fabs(det) > 0.0)) break;
    phi += (de * n_lam - dn * e_lam) / det;
    lam += (dn * e_phi - de * n_phi) / det;
  }
}

}  // namespace

void get_grid_zone(double lon, double lat, int gridzone[2], double& lambda0) {
  const int d = static_cast<int>((lon + 180.0) / 6.0);
  gridzone[0] = d + 1;
  // The band keeps the latitude's class, so that the inverse picks the same grid and hemisphere as the
  // forward conversion does for that latitude (a plain rounding would count -4..0 as northern).
  int band;
  if (lat > 84.0) {
    band = 21;
  } else if (lat < -80.0) {
    band = -1;
  } else {
    band = static_cast<int>(std::lround((lat + 80.0) / 8.0));
    if (lat < 0.0) {
      band = band < 0 ? 0 : (band > 9 ? 9 : band);
    } else {
      band = band < 10 ? 10 : (band > 20 ? 20 : band);
    }
  }
  gridzone[1] = band;
  lambda0 = (lat > 84.0 || lat < -80.0) ? 0.0 : (6.0 * d - 177.0) * pi / 180.0;
}

int get_lambda0(const int gridzone[2], double& lambda0) {
  if (gridzone[0] < 1 || gridzone[0] > 61) return utm_bad_zone;
  const double m = band_latitude_k(gridzone[1]);
  lambda0 = (m < -80.0 || m > 84.0) ? 0.0 : (6.0 * gridzone[0] - 183.0) * pi / 180.0;
  return utm_ok;
}

int ll2utm(double lon, double lat, double lambda0, int ellipsoid, double& easting, double& northing,
           const int* gridzone) {
  ellipsoid_k el;
  if (!ellipsoid_of_k(ellipsoid, el)) return utm_bad_ellipsoid;
  const double a = el.a, e = el.e;
  const double phi = lat * pi / 180.0;
  const double lam = lon * pi / 180.0;

  // The grid: the band of the grid zone pair when given (as the inverse reads it), else the point's own.
  const double m = gridzone != nullptr ? band_latitude_k(gridzone[1]) : 0.0;
  const bool ups_north = gridzone != nullptr ? m > 84.0 : lat > 84.0;
  const bool ups_south = gridzone != nullptr ? m < -80.0 : lat < -80.0;

  if (ups_north || ups_south) {
    const double sphi = ups_north ? std::sin(phi) : -std::sin(phi);
    const double t = std::sqrt(((1.0 - sphi) / (1.0 + sphi)) * std::pow((1.0 + e * sphi) / (1.0 - e * sphi), e));
    const double rho = 2.0 * a * ups_k0 * t / polar_c_k(e);
    easting = ups_false + rho * std::sin(lam - lambda0);
    northing = ups_north ? ups_false - rho * std::cos(lam - lambda0) : ups_false + rho * std::cos(lam - lambda0);
    return utm_ok;
  }

  tm_forward_k(el, phi, lam, lambda0, easting, northing);
  if (gridzone != nullptr ? m < 0.0 : northing < 0.0) northing += false_northing_south;
  return utm_ok;
}

int utm2ll(double easting, double northing, double& lon, double& lat, const int gridzone[2], int ellipsoid) {
  ellipsoid_k el;
  if (!ellipsoid_of_k(ellipsoid, el)) return utm_bad_ellipsoid;
  double lambda0 = 0.0;
  if (get_lambda0(gridzone, lambda0) != utm_ok) return utm_bad_zone;
  const double a = el.a, e2 = el.e2, e = el.e, ep2 = el.ep2;
  const double m = band_latitude_k(gridzone[1]);
  double phi, lam;

  if (m > 84.0 || m < -80.0) {
    const double x = easting - ups_false, y = northing - ups_false;
    const double rho = std::sqrt(x * x + y * y);
    const double t = rho * polar_c_k(e) / (2.0 * a * ups_k0);
    phi = polar_latitude_k(t, e);
    if (m > 84.0) {
      lam = lambda0 + std::atan2(x, -y);
    } else {
      phi = -phi;
      lam = lambda0 + std::atan2(x, y);
    }
  } else {
    const double e4 = e2 * e2, e6 = e4 * e2;
    const double r = std::sqrt(1.0 - e2);
    const double e1 = (1.0 - r) / (1.0 + r);
    const double M = (m < 0.0 ? northing - false_northing_south : northing) / k0;
    const double mu = M / (a * (1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0));
    const double phi1 = mu + (3.0 * e1 / 2.0 - 27.0 * e1 * e1 * e1 / 32.0) * std::sin(2.0 * mu) +
                        (21.0 * e1 * e1 / 16.0 - 55.0 * e1 * e1 * e1 * e1 / 32.0) * std::sin(4.0 * mu) +
                        (151.0 * e1 * e1 * e1 / 96.0) * std::sin(6.0 * mu) +
                        (1097.0 * e1 * e1 * e1 * e1 / 512.0) * std::sin(8.0 * mu);
    const double s1 = std::sin(phi1), c1 = std::cos(phi1), t1 = std::tan(phi1);
    const double C1 = ep2 * c1 * c1;
    const double T1 = t1 * t1;
    const double N1 = a / std::sqrt(1.0 - e2 * s1 * s1);
    const double R1 = a * (1.0 - e2) / std::pow(1.0 - e2 * s1 * s1, 1.5);
    const double D = (easting - false_easting) / (k0 * N1);
    const double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
    phi = phi1 - (N1 * t1 / R1) *
                     (D2 / 2.0 - (5.0 + 3.0 * T1 + 10.0 * C1 - 4.0 * C1 * C1 - 9.0 * ep2) * D4 / 24.0 +
                      (61.0 + 90.0 * T1 + 298.0 * C1 + 45.0 * T1 * T1 - 252.0 * ep2 - 3.0 * C1 * C1) * D6 / 720.0);
    lam = lambda0 + (D - (1.0 + 2.0 * T1 + C1) * D3 / 6.0 +
                     (5.0 - 2.0 * C1 + 28.0 * T1 - 3.0 * C1 * C1 + 8.0 * ep2 + 24.0 * T1 * T1) * D5 / 120.0) /
                        c1;
    refine_inverse_k(el, M * k0, easting, lambda0, phi, lam);
  }
  lon = lam * 180.0 / pi;
  lat = phi * 180.0 / pi;
  return utm_ok;
}

}  // namespace zefrin::utm2geo
