// Formulas of NOAA Manual NOS NGS 5, "State Plane Coordinate System of 1983" (Stem, 1989): the Lambert
// conic with two standard parallels (isometric latitude and three Newton steps in the inverse), the
// transverse Mercator in Krüger's n-series with its cosine-power inverse, and the Hotine oblique Mercator.
#include "spcs83_combined.h"

#include <cmath>
#include <cstring>

namespace zefrin::spcs83_combined {

namespace {

// dm(85, 50) is 85.8333. Both parts must be non-negative, since minutes are added whatever the
// sign of d.
constexpr double dm(int d, int m) { return d + m / 60.0; }

// The zone constants, angles in degrees and minutes (longitudes west). Rows with code 0 (the old Michigan
// zones, the second Montana and Nebraska rows, the Virgin Islands and Guam) keep their places in the table
// but can never be selected; American Samoa (5300) has no NAD83 constants.
const spzone_row zone_table[nspzones] = {
    {101, 'T', "AL E", {dm(85, 50), 200000.0, dm(30, 30), 25000.0, 0.0, 0.0}},
    {102, 'T', "AL W", {dm(87, 30), 600000.0, dm(30, 0), 15000.0, 0.0, 0.0}},
    {5001, 'O', "AK 1", {dm(133, 40), 5000000.0, -5000000.0, std::atan(-0.75), dm(57, 0), 10000.0}},
    {5002, 'T', "AK 2", {dm(142, 0), 500000.0, dm(54, 0), 10000.0, 0.0, 0.0}},
    {5003, 'T', "AK 3", {dm(146, 0), 500000.0, dm(54, 0), 10000.0, 0.0, 0.0}},
    {5004, 'T', "AK 4", {dm(150, 0), 500000.0, dm(54, 0), 10000.0, 0.0, 0.0}},
    {5005, 'T', "AK 5", {dm(154, 0), 500000.0, dm(54, 0), 10000.0, 0.0, 0.0}},
    {5006, 'T', "AK 6", {dm(158, 0), 500000.0, dm(54, 0), 10000.0, 0.0, 0.0}},
    {5007, 'T', "AK 7", {dm(162, 0), 500000.0, dm(54, 0), 10000.0, 0.0, 0.0}},
    {5008, 'T', "AK 8", {dm(166, 0), 500000.0, dm(54, 0), 10000.0, 0.0, 0.0}},
    {5009, 'T', "AK 9", {dm(170, 0), 500000.0, dm(54, 0), 10000.0, 0.0, 0.0}},
    {5010, 'L', "AK10", {dm(176, 0), 1000000.0, 0.0, dm(51, 50), dm(53, 50), dm(51, 0)}},
    {201, 'T', "AZ E", {dm(110, 10), 213360.0, dm(31, 0), 10000.0, 0.0, 0.0}},
    {202, 'T', "AZ C", {dm(111, 55), 213360.0, dm(31, 0), 10000.0, 0.0, 0.0}},
    {203, 'T', "AZ W", {dm(113, 45), 213360.0, dm(31, 0), 15000.0, 0.0, 0.0}},
    {301, 'L', "AR N", {dm(92, 0), 400000.0, 0.0, dm(34, 56), dm(36, 14), dm(34, 20)}},
    {302, 'L', "AR S", {dm(92, 0), 400000.0, 400000.0, dm(33, 18), dm(34, 46), dm(32, 40)}},
    {401, 'L', "CA 1", {dm(122, 0), 2000000.0, 500000.0, dm(40, 0), dm(41, 40), dm(39, 20)}},
    {402, 'L', "CA 2", {dm(122, 0), 2000000.0, 500000.0, dm(38, 20), dm(39, 50), dm(37, 40)}},
    {403, 'L', "CA 3", {dm(120, 30), 2000000.0, 500000.0, dm(37, 4), dm(38, 26), dm(36, 30)}},
    {404, 'L', "CA 4", {dm(119, 0), 2000000.0, 500000.0, dm(36, 0), dm(37, 15), dm(35, 20)}},
    {405, 'L', "CA 5", {dm(118, 0), 2000000.0, 500000.0, dm(34, 2), dm(35, 28), dm(33, 30)}},
    {406, 'L', "CA 6", {dm(116, 15), 2000000.0, 500000.0, dm(32, 47), dm(33, 53), dm(32, 10)}},
    {501, 'L', "CO N", {dm(105, 30), 914401.8289, 304800.6096, dm(39, 43), dm(40, 47), dm(39, 20)}},
    {502, 'L', "CO C", {dm(105, 30), 914401.8289, 304800.6096, dm(38, 27), dm(39, 45), dm(37, 50)}},
    {503, 'L', "CO S", {dm(105, 30), 914401.8289, 304800.6096, dm(37, 14), dm(38, 26), dm(36, 40)}},
    {600, 'L', "CT", {dm(72, 45), 304800.6096, 152400.3048, dm(41, 12), dm(41, 52), dm(40, 50)}},
    {700, 'T', "DE", {dm(75, 25), 200000.0, dm(38, 0), 200000.0, 0.0, 0.0}},
    {901, 'T', "FL E", {dm(81, 0), 200000.0, dm(24, 20), 17000.0, 0.0, 0.0}},
    {902, 'T', "FL W", {dm(82, 0), 200000.0, dm(24, 20), 17000.0, 0.0, 0.0}},
    {903, 'L', "FL N", {dm(84, 30), 600000.0, 0.0, dm(29, 35), dm(30, 45), dm(29, 0)}},
    {1001, 'T', "GA E", {dm(82, 10), 200000.0, dm(30, 0), 10000.0, 0.0, 0.0}},
    {1002, 'T', "GA W", {dm(84, 10), 700000.0, dm(30, 0), 10000.0, 0.0, 0.0}},
    {5101, 'T', "HI 1", {dm(155, 30), 500000.0, dm(18, 50), 30000.0, 0.0, 0.0}},
    {5102, 'T', "HI 2", {dm(156, 40), 500000.0, dm(20, 20), 30000.0, 0.0, 0.0}},
    {5103, 'T', "HI 3", {dm(158, 0), 500000.0, dm(21, 10), 100000.0, 0.0, 0.0}},
    {5104, 'T', "HI 4", {dm(159, 30), 500000.0, dm(21, 50), 100000.0, 0.0, 0.0}},
    {5105, 'T', "HI 5", {dm(160, 10), 500000.0, dm(21, 40), 1.0, 0.0, 0.0}},
    {1101, 'T', "ID E", {dm(112, 10), 200000.0, dm(41, 40), 19000.0, 0.0, 0.0}},
    {1102, 'T', "ID C", {dm(114, 0), 500000.0, dm(41, 40), 19000.0, 0.0, 0.0}},
    {1103, 'T', "ID W", {dm(115, 45), 800000.0, dm(41, 40), 15000.0, 0.0, 0.0}},
    {1201, 'T', "IL E", {dm(88, 20), 300000.0, dm(36, 40), 40000.0, 0.0, 0.0}},
    {1202, 'T', "IL W", {dm(90, 10), 700000.0, dm(36, 40), 17000.0, 0.0, 0.0}},
    {1301, 'T', "IN E", {dm(85, 40), 100000.0, dm(37, 30), 30000.0, 250000.0, 0.0}},
    {1302, 'T', "IN W", {dm(87, 5), 900000.0, dm(37, 30), 30000.0, 250000.0, 0.0}},
    {1401, 'L', "IA N", {dm(93, 30), 1500000.0, 1000000.0, dm(42, 4), dm(43, 16), dm(41, 30)}},
    {1402, 'L', "IA S", {dm(93, 30), 500000.0, 0.0, dm(40, 37), dm(41, 47), dm(40, 0)}},
    {1501, 'L', "KS N", {dm(98, 0), 400000.0, 0.0, dm(38, 43), dm(39, 47), dm(38, 20)}},
    {1502, 'L', "KS S", {dm(98, 30), 400000.0, 400000.0, dm(37, 16), dm(38, 34), dm(36, 40)}},
    {1601, 'L', "KY N", {dm(84, 15), 500000.0, 0.0, dm(37, 58), dm(38, 58), dm(37, 30)}},
    {1602, 'L', "KY S", {dm(85, 45), 500000.0, 500000.0, dm(36, 44), dm(37, 56), dm(36, 20)}},
    {1701, 'L', "LA N", {dm(92, 30), 1000000.0, 0.0, dm(31, 10), dm(32, 40), dm(30, 30)}},
    {1702, 'L', "LA S", {dm(91, 20), 1000000.0, 0.0, dm(29, 18), dm(30, 42), dm(28, 30)}},
    {1703, 'L', "LASH", {dm(91, 20), 1000000.0, 0.0, dm(26, 10), dm(27, 50), dm(25, 30)}},
    {1801, 'T', "ME E", {dm(68, 30), 300000.0, dm(43, 40), 10000.0, 0.0, 0.0}},
    {1802, 'T', "ME W", {dm(70, 10), 900000.0, dm(42, 50), 30000.0, 0.0, 0.0}},
    {1900, 'L', "MD", {dm(77, 0), 400000.0, 0.0, dm(38, 18), dm(39, 27), dm(37, 40)}},
    {2001, 'L', "MA M", {dm(71, 30), 200000.0, 750000.0, dm(41, 43), dm(42, 41), dm(41, 0)}},
    {2002, 'L', "MA I", {dm(70, 30), 500000.0, 0.0, dm(41, 17), dm(41, 29), dm(41, 0)}},
    {0, 'N', "MI N", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {0, 'N', "MI C", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {0, 'N', "MI S", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {2111, 'L', "MI N", {dm(87, 0), 8000000.0, 0.0, dm(45, 29), dm(47, 5), dm(44, 47)}},
    {2112, 'L', "MI C", {dm(84, 22), 6000000.0, 0.0, dm(44, 11), dm(45, 42), dm(43, 19)}},
    {2113, 'L', "MI S", {dm(84, 22), 4000000.0, 0.0, dm(42, 6), dm(43, 40), dm(41, 30)}},
    {2201, 'L', "MN N", {dm(93, 6), 800000.0, 100000.0, dm(47, 2), dm(48, 38), dm(46, 30)}},
    {2202, 'L', "MN C", {dm(94, 15), 800000.0, 100000.0, dm(45, 37), dm(47, 3), dm(45, 0)}},
    {2203, 'L', "MN S", {dm(94, 0), 800000.0, 100000.0, dm(43, 47), dm(45, 13), dm(43, 0)}},
    {2301, 'T', "MS E", {dm(88, 50), 300000.0, dm(29, 30), 20000.0, 0.0, 0.0}},
    {2302, 'T', "MS W", {dm(90, 20), 700000.0, dm(29, 30), 20000.0, 0.0, 0.0}},
    {2401, 'T', "MO E", {dm(90, 30), 250000.0, dm(35, 50), 15000.0, 0.0, 0.0}},
    {2402, 'T', "MO C", {dm(92, 30), 500000.0, dm(35, 50), 15000.0, 0.0, 0.0}},
    {2403, 'T', "MO W", {dm(94, 30), 850000.0, dm(36, 10), 17000.0, 0.0, 0.0}},
    {2500, 'L', "MT", {dm(109, 30), 600000.0, 0.0, dm(45, 0), dm(49, 0), dm(44, 15)}},
    {0, 'N', "MT", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {0, 'N', "MT", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {2600, 'L', "NE", {dm(100, 0), 500000.0, 0.0, dm(40, 0), dm(43, 0), dm(39, 50)}},
    {0, 'N', "NE", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {2701, 'T', "NV E", {dm(115, 35), 200000.0, dm(34, 45), 10000.0, 8000000.0, 0.0}},
    {2702, 'T', "NV C", {dm(116, 40), 500000.0, dm(34, 45), 10000.0, 6000000.0, 0.0}},
    {2703, 'T', "NV W", {dm(118, 35), 800000.0, dm(34, 45), 10000.0, 4000000.0, 0.0}},
    {2800, 'T', "NH", {dm(71, 40), 300000.0, dm(42, 30), 30000.0, 0.0, 0.0}},
    {2900, 'T', "NJ", {dm(74, 30), 150000.0, dm(38, 50), 10000.0, 0.0, 0.0}},
    {3001, 'T', "NM E", {dm(104, 20), 165000.0, dm(31, 0), 11000.0, 0.0, 0.0}},
    {3002, 'T', "NM C", {dm(106, 15), 500000.0, dm(31, 0), 10000.0, 0.0, 0.0}},
    {3003, 'T', "NM W", {dm(107, 50), 830000.0, dm(31, 0), 12000.0, 0.0, 0.0}},
    {3101, 'T', "NY E", {dm(74, 30), 150000.0, dm(38, 50), 10000.0, 0.0, 0.0}},
    {3102, 'T', "NY C", {dm(76, 35), 250000.0, dm(40, 0), 16000.0, 0.0, 0.0}},
    {3103, 'T', "NY W", {dm(78, 35), 350000.0, dm(40, 0), 16000.0, 0.0, 0.0}},
    {3104, 'L', "NY L", {dm(74, 0), 300000.0, 0.0, dm(40, 40), dm(41, 2), dm(40, 10)}},
    {3200, 'L', "NC", {dm(79, 0), 609601.22, 0.0, dm(34, 20), dm(36, 10), dm(33, 45)}},
    {3301, 'L', "ND N", {dm(100, 30), 600000.0, 0.0, dm(47, 26), dm(48, 44), dm(47, 0)}},
    {3302, 'L', "ND S", {dm(100, 30), 600000.0, 0.0, dm(46, 11), dm(47, 29), dm(45, 40)}},
    {3401, 'L', "OH N", {dm(82, 30), 600000.0, 0.0, dm(40, 26), dm(41, 42), dm(39, 40)}},
    {3402, 'L', "OH S", {dm(82, 30), 600000.0, 0.0, dm(38, 44), dm(40, 2), dm(38, 0)}},
    {3501, 'L', "OK N", {dm(98, 0), 600000.0, 0.0, dm(35, 34), dm(36, 46), dm(35, 0)}},
    {3502, 'L', "OK S", {dm(98, 0), 600000.0, 0.0, dm(33, 56), dm(35, 14), dm(33, 20)}},
    {3601, 'L', "OR N", {dm(120, 30), 2500000.0, 0.0, dm(44, 20), dm(46, 0), dm(43, 40)}},
    {3602, 'L', "OR S", {dm(120, 30), 1500000.0, 0.0, dm(42, 20), dm(44, 0), dm(41, 40)}},
    {3701, 'L', "PA N", {dm(77, 45), 600000.0, 0.0, dm(40, 53), dm(41, 57), dm(40, 10)}},
    {3702, 'L', "PA S", {dm(77, 45), 600000.0, 0.0, dm(39, 56), dm(40, 58), dm(39, 20)}},
    {3800, 'T', "RI", {dm(71, 30), 100000.0, dm(41, 5), 160000.0, 0.0, 0.0}},
    {3900, 'L', "SC", {dm(81, 0), 609600.0, 0.0, dm(32, 30), dm(34, 50), dm(31, 50)}},
    {4001, 'L', "SD N", {dm(100, 0), 600000.0, 0.0, dm(44, 25), dm(45, 41), dm(43, 50)}},
    {4002, 'L', "SD S", {dm(100, 20), 600000.0, 0.0, dm(42, 50), dm(44, 24), dm(42, 20)}},
    {4100, 'L', "TN", {dm(86, 0), 600000.0, 0.0, dm(35, 15), dm(36, 25), dm(34, 20)}},
    {4201, 'L', "TX N", {dm(101, 30), 200000.0, 1000000.0, dm(34, 39), dm(36, 11), dm(34, 0)}},
    {4202, 'L', "TXNC", {dm(98, 30), 600000.0, 2000000.0, dm(32, 8), dm(33, 58), dm(31, 40)}},
    {4203, 'L', "TX C", {dm(100, 20), 700000.0, 3000000.0, dm(30, 7), dm(31, 53), dm(29, 40)}},
    {4204, 'L', "TXSC", {dm(99, 0), 600000.0, 4000000.0, dm(28, 23), dm(30, 17), dm(27, 50)}},
    {4205, 'L', "TX S", {dm(98, 30), 300000.0, 5000000.0, dm(26, 10), dm(27, 50), dm(25, 40)}},
    {4301, 'L', "UT N", {dm(111, 30), 500000.0, 1000000.0, dm(40, 43), dm(41, 47), dm(40, 20)}},
    {4302, 'L', "UT C", {dm(111, 30), 500000.0, 2000000.0, dm(39, 1), dm(40, 39), dm(38, 20)}},
    {4303, 'L', "UT S", {dm(111, 30), 500000.0, 3000000.0, dm(37, 13), dm(38, 21), dm(36, 40)}},
    {4400, 'T', "VT", {dm(72, 30), 500000.0, dm(42, 30), 28000.0, 0.0, 0.0}},
    {4501, 'L', "VA N", {dm(78, 30), 3500000.0, 2000000.0, dm(38, 2), dm(39, 12), dm(37, 40)}},
    {4502, 'L', "VA S", {dm(78, 30), 3500000.0, 1000000.0, dm(36, 46), dm(37, 58), dm(36, 20)}},
    {4601, 'L', "WA N", {dm(120, 50), 500000.0, 0.0, dm(47, 30), dm(48, 44), dm(47, 0)}},
    {4602, 'L', "WA S", {dm(120, 30), 500000.0, 0.0, dm(45, 50), dm(47, 20), dm(45, 20)}},
    {4701, 'L', "WV N", {dm(79, 30), 600000.0, 0.0, dm(39, 0), dm(40, 15), dm(38, 30)}},
    {4702, 'L', "WV S", {dm(81, 0), 600000.0, 0.0, dm(37, 29), dm(38, 53), dm(37, 0)}},
    {4801, 'L', "WI N", {dm(90, 0), 600000.0, 0.0, dm(45, 34), dm(46, 46), dm(45, 10)}},
    {4802, 'L', "WI C", {dm(90, 0), 600000.0, 0.0, dm(44, 15), dm(45, 30), dm(43, 50)}},
    {4803, 'L', "WI S", {dm(90, 0), 600000.0, 0.0, dm(42, 44), dm(44, 4), dm(42, 0)}},
    {4901, 'T', "WY E", {dm(105, 10), 200000.0, dm(40, 30), 16000.0, 0.0, 0.0}},
    {4902, 'T', "WYEC", {dm(107, 20), 400000.0, dm(40, 30), 16000.0, 100000.0, 0.0}},
    {4903, 'T', "WYWC", {dm(108, 45), 600000.0, dm(40, 30), 16000.0, 0.0, 0.0}},
    {4904, 'T', "WY W", {dm(110, 5), 800000.0, dm(40, 30), 16000.0, 100000.0, 0.0}},
    {5200, 'L', "PRVI", {dm(66, 26), 200000.0, 200000.0, dm(18, 2), dm(18, 26), dm(17, 50)}},
    {0, 'N', "VIZ1", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {0, 'N', "VISX", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {5300, 'N', "AS", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {0, 'T', "GU", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {1600, 'L', "KY1Z", {dm(85, 45), 1500000.0, 1000000.0, dm(37, 5), dm(38, 40), dm(36, 20)}},
    {0, 'T', "GU", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
};

// GRS 80.
struct ellipsoid_k {
  // Members are initialised in the order of declaration and each formula uses only those above it,
  // so the order of these lines must be kept.
  double pi = 4.0 * std::atan(1.0);
  double rad = pi / 180.0;
  double a = 6378137.0;
  double f = 1.0 / 298.257222101;
  // First eccentricity squared, about 0.00669438.
  double e2 = 2.0 * f - f * f;
  double e = std::sqrt(e2);
  // Second eccentricity squared, about 0.00673950, used by the transverse and oblique Mercator
  // formulas.
  double ep2 = e2 / (1.0 - e2);
  // Polar radius, about 6356752.314 m. Lengths are in metres, as are the false eastings and
  // northings of the table.
  double b = a * (1.0 - f);
};
// Shared by all the formulas below and constant after start-up. Static initialisers of other
// source files should not call the conversions, because el may not be set yet.
const ellipsoid_k el;

// The root W = sqrt(1 - e2 sin² phi), so that a / W is the radius of curvature in the prime
// vertical. It runs from 1 at the equator to about 0.99665 at the poles.
double w_k(double phi) {
  const double s = std::sin(phi);
  return std::sqrt(1.0 - el.e2 * s * s);
}

// Isometric latitude.
double q_k(double phi) {
  // phi is in radians and must lie strictly between the poles, where 1 - s or 1 + s becomes 0. The
  // value is 0 at the equator, changes sign with phi, and is about 0.8766 at 45 degrees.
  const double s = std::sin(phi);
  return 0.5 * (std::log((1.0 + s) / (1.0 - s)) - el.e * std::log((1.0 + el.e * s) / (1.0 - el.e * s)));
}

// ---- Lambert conformal conic -------------------------------------------------------------------------

struct lambert_k {
  // Constants of one zone: central meridian in radians west, false easting, northing at the grid
  // base, sine of the central parallel, mapping radius at the equator, and mapping radius at the
  // grid base.
  double lam0, e0, nb, sinphi0, k, rb;
};

// Layout of p for type 'L': central meridian, false easting, northing at the base, southern and
// northern standard parallel, latitude of the base; the angles are in degrees. The two parallels
// must differ, or the quotient for sinphi0 becomes 0 / 0.
lambert_k lconst(const spzone_row& z) {
  lambert_k c;
  c.lam0 = z.p[0] * el.rad;
  c.e0 = z.p[1];
  c.nb = z.p[2];
  const double phis = z.p[3] * el.rad, phin = z.p[4] * el.rad, phib = z.p[5] * el.rad;
  // Follows from asking for scale 1 on both standard parallels. The result lies between the sines
  // of the two.
  c.sinphi0 = std::log(w_k(phin) * std::cos(phis) / (w_k(phis) * std::cos(phin))) / (q_k(phin) - q_k(phis));
  // The southern parallel is used, but the northern one would give the same k because of how
  // sinphi0 was chosen. At the equator q_k is 0, so k is the mapping radius there.
  c.k = el.a * std::cos(phis) * std::exp(q_k(phis) * c.sinphi0) / (w_k(phis) * c.sinphi0);
  c.rb = c.k / std::exp(q_k(phib) * c.sinphi0);
  return c;
}

// Takes radians, longitude positive west. At the grid base on the central meridian r equals rb and
// gamma is 0, so the result is exactly nb and e0: for CT, 40°50' and 72°45' give northing
// 152400.3048 and easting 304800.6096.
void lamd1(const lambert_k& c, double phi, double lam, double& northing, double& easting) {
  const double r = c.k / std::exp(q_k(phi) * c.sinphi0);
  // West longitudes shrink towards the east, so lam0 - lam is positive east of the central
  // meridian and the easting grows there.
  const double gamma = (c.lam0 - lam) * c.sinphi0;
  northing = c.rb + c.nb - r * std::cos(gamma);
  easting = c.e0 + r * std::sin(gamma);
}

// Inverse of lamd1: rp and ep are the point's offsets from the apex of the cone, from which the
// angle gives the longitude and the distance gives the isometric latitude. Results are in radians,
// longitude positive west.
void lamr1(const lambert_k& c, double northing, double easting, double& phi, double& lam) {
  const double rp = c.rb - (northing - c.nb);
  const double ep = easting - c.e0;
  // atan is enough only while rp is positive, that is, for points south of the apex.
  const double gamma = std::atan(ep / rp);
  lam = c.lam0 - gamma / c.sinphi0;
  const double r = std::sqrt(rp * rp + ep * ep);
  // Solves r = k / exp(q * sinphi0) for q.
  const double q = std::log(c.k / r) / c.sinphi0;
  const double e = el.e, e2 = el.e2;
  // Starts from tanh(q), the sine of the latitude if the earth were a sphere. The iteration runs
  // on the sine, so no trigonometric function is needed inside the loop.
  double s = (std::exp(2.0 * q) - 1.0) / (std::exp(2.0 * q) + 1.0);
  // Newton's method on q_k written in terms of s: f is the isometric latitude of the current s
  // minus the wanted q, and fp is its derivative with respect to s. The number of steps is fixed;
  // there is no convergence test.
  for (int it = 0; it < 3; ++it) {
    const double f = 0.5 * (std::log((1.0 + s) / (1.0 - s)) - e * std::log((1.0 + e * s) / (1.0 - e * s))) - q;
    const double fp = 1.0 / (1.0 - s * s) - e2 / (1.0 - e2 * s * s);
    s -= f / fp;
  }
  phi = std::asin(s);
}

// ---- Transverse Mercator -----------------------------------------------------------------------------

struct tm_k {
  // Central meridian and grid base latitude in radians, false easting, scale on the central
  // meridian, and northing at the base.
  double lam0, e0, phi0, k0, n0;
  double r, a2, a4, a6, a8;  // forward series
  double b2, b4, b6, b8;     // footpoint series
};

// Layout of p for type 'T': central meridian, false easting, latitude of the base, scale
// denominator, northing at the base. A denominator of 10000 gives k0 = 1 - 1/10000 = 0.9999.
tm_k tconst(const spzone_row& z) {
  tm_k c;
  c.lam0 = z.p[0] * el.rad;
  c.e0 = z.p[1];
  c.phi0 = z.p[2] * el.rad;
  // "HI 5" lies on its central meridian with scale 1; its table denominator 1 would give 0.
  c.k0 = std::strcmp(z.label, "HI 5") == 0 ? 1.0 : 1.0 - 1.0 / z.p[3];
  c.n0 = z.p[4];
  // Third flattening, about 0.00167922. The series run to its fourth power.
  const double n = (el.a - el.b) / (el.a + el.b);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
  // Radius of the sphere whose meridian is as long as the ellipsoid's, about 6367449.146 m.
  // Multiplied by a rectifying latitude it gives the distance along the meridian from the equator.
  c.r = el.a * (1.0 - n) * (1.0 - n2) * (1.0 + 9.0 * n2 / 4.0 + 225.0 * n4 / 64.0);
  c.a2 = -3.0 * n / 2.0 + 9.0 * n3 / 16.0;
  c.a4 = 15.0 * n2 / 16.0 - 15.0 * n4 / 32.0;
  c.a6 = -35.0 * n3 / 48.0;
  c.a8 = 315.0 * n4 / 512.0;
  // The b terms reverse the a terms: they lead from a rectifying latitude back to the geodetic
  // one.
  c.b2 = 3.0 * n / 2.0 - 27.0 * n3 / 32.0;
  c.b4 = 21.0 * n2 / 16.0 - 55.0 * n4 / 32.0;
  c.b6 = 151.0 * n3 / 96.0;
  c.b8 = 1097.0 * n4 / 512.0;
  return c;
}

// Rectifying latitude from the geodetic one.
double tm_omega_k(const tm_k& c, double phi) {
  return phi + c.a2 * std::sin(2.0 * phi) + c.a4 * std::sin(4.0 * phi) + c.a6 * std::sin(6.0 * phi) +
         c.a8 * std::sin(8.0 * phi);
}

// Takes radians, longitude positive west. The northing is the meridian distance from the base plus
// a correction in even powers of l, the easting a series in odd powers. On the central meridian l
// is 0, which leaves easting e0 and, at the base latitude, northing n0.
void tmgrid(const tm_k& c, double phi, double lam, double& northing, double& easting) {
  const double s = c.k0 * c.r * tm_omega_k(c, phi);
  const double s0 = c.k0 * c.r * tm_omega_k(c, c.phi0);
  const double t = std::tan(phi), t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double cp = std::cos(phi);
  const double eta2 = el.ep2 * cp * cp;
  const double rr = c.k0 * el.a / w_k(phi);
  // Longitude difference scaled by cos(phi), positive to the east. The series are cut off after
  // the sixth and seventh power, so they suit the narrow band around the central meridian that a
  // zone covers.
  const double l = (c.lam0 - lam) * cp, l2 = l * l, l4 = l2 * l2, l6 = l4 * l2;
  northing = s - s0 + c.n0 +
             (t * rr * l2 / 2.0) * (1.0 + l2 * (5.0 - t2 + eta2 * (9.0 + 4.0 * eta2)) / 12.0 +
                                    l4 * (61.0 - 58.0 * t2 + t4 + eta2 * (270.0 - 330.0 * t2)) / 360.0);
  easting = c.e0 + rr * l *
                       (1.0 + l2 * (1.0 - t2 + eta2) / 6.0 + l4 * (5.0 - 18.0 * t2 + t4 + eta2 * (14.0 - 58.0 * t2)) / 120.0 +
                        l6 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) / 5040.0);
}

// Inverse of tmgrid: finds the footpoint latitude, the one on the central meridian with the same
// northing, then corrects it for the distance east or west. Results are in radians, longitude
// positive west.
void tmgeod(const tm_k& c, double northing, double easting, double& phi, double& lam) {
  // Cosine-power forms of the two series.
  const double A0 = 2.0 * (c.a2 - 2.0 * c.a4 + 3.0 * c.a6 - 4.0 * c.a8);
  // Writing sin 4x as sin x cos x (8 cos² x - 4) puts -4 a4 into A0 and 8 a4 into A2; the other
  // multiples expand in the same way. One sine and one cosine then serve the whole series.
  const double A2 = 8.0 * (c.a4 - 4.0 * c.a6 + 10.0 * c.a8);
  const double A4 = 32.0 * (c.a6 - 6.0 * c.a8);
  const double A6 = 128.0 * c.a8;
  const double B0 = 2.0 * (c.b2 - 2.0 * c.b4 + 3.0 * c.b6 - 4.0 * c.b8);
  const double B2 = 8.0 * (c.b4 - 4.0 * c.b6 + 10.0 * c.b8);
  const double B4 = 32.0 * (c.b6 - 6.0 * c.b8);
  const double B6 = 128.0 * c.b8;
  const double c0 = std::cos(c.phi0), c02 = c0 * c0;
  // The same meridian distance of the base as s0 in tmgrid. The two must agree, or a round trip
  // would shift the northing.
  const double s0 = c.k0 * c.r * (c.phi0 + std::sin(c.phi0) * c0 * (A0 + c02 * (A2 + c02 * (A4 + c02 * A6))));
  // Rectifying latitude of the footpoint: the distance from the equator divided by the scaled
  // radius.
  const double om = (northing - c.n0 + s0) / (c.k0 * c.r);
  const double co = std::cos(om), co2 = co * co;
  const double phif = om + std::sin(om) * co * (B0 + co2 * (B2 + co2 * (B4 + co2 * B6)));
  const double t = std::tan(phif), t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double cf = std::cos(phif);
  const double eta2 = el.ep2 * cf * cf, eta4 = eta2 * eta2;
  const double rr = c.k0 * el.a / w_k(phif);
  // Offset from the central meridian in units of the curvature radius at the footpoint. It is
  // positive to the east, hence the subtraction from lam0 below.
  const double q = (easting - c.e0) / rr, q2 = q * q, q4 = q2 * q2, q6 = q4 * q2;
  phi = phif - (t * (1.0 + eta2) / 2.0) * q2 *
                   (1.0 - q2 * (5.0 + 3.0 * t2 + eta2 * (1.0 - 9.0 * t2) - 4.0 * eta4) / 12.0 +
                    q4 * (61.0 + 90.0 * t2 + 45.0 * t4 + eta2 * (46.0 - 252.0 * t2 - 60.0 * t4)) / 360.0);
  lam = c.lam0 - (q / cf) * (1.0 - q2 * (1.0 + 2.0 * t2 + eta2) / 6.0 +
                              q4 * (5.0 + 28.0 * t2 + 24.0 * t4 + eta2 * (6.0 + 8.0 * t2)) / 120.0 -
                              q6 * (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6) / 5040.0);
}

// ---- Oblique Mercator --------------------------------------------------------------------------------

struct oblique_k {
  // False easting and northing, azimuth of the skew axis at the centre, the projection's
  // constants, and the longitude in radians west where the skew axis meets the equator of the
  // intermediate sphere.
  double fe, fn, alphac, bh, ak, gh, sing0, cosg0, lam0;
};

// Layout of p for type 'O': longitude of the centre, false easting, false northing, azimuth,
// latitude of the centre, scale denominator.
oblique_k oconst(const spzone_row& z) {
  oblique_k c;
  const double lamc = z.p[0] * el.rad;
  c.fe = z.p[1];
  c.fn = z.p[2];
  // The azimuth is stored in radians, so unlike the other angles it is not multiplied by rad. For
  // AK 1 it is atan(-0.75), about -0.6435.
  c.alphac = z.p[3];
  const double phic = z.p[4] * el.rad;
  const double k0 = 1.0 - 1.0 / z.p[5];
  const double cc = std::cos(phic);
  // Together with ah this fits the intermediate sphere to the ellipsoid at the centre point.
  c.bh = std::sqrt(1.0 + el.ep2 * cc * cc * cc * cc);
  const double wc = w_k(phic);
  const double ah = el.a * c.bh * std::sqrt(1.0 - el.e2) / (wc * wc);
  const double dh = c.bh * std::sqrt(1.0 - el.e2) / (wc * cc);
  // log(fh) is the inverse hyperbolic cosine of dh. The root is taken with a plus sign, which fits
  // a centre north of the equator.
  const double fh = dh + std::sqrt(dh * dh - 1.0);
  // Chosen so that gh + bh * q_k(phi) equals log(fh) at the centre; skewd forms the same sum for
  // each point.
  c.gh = std::log(fh) - c.bh * q_k(phic);
  c.sing0 = el.a * cc * std::sin(c.alphac) / (wc * ah);
  c.cosg0 = std::sqrt(1.0 - c.sing0 * c.sing0);
  c.lam0 = lamc + std::asin(std::sinh(std::log(fh)) * c.sing0 / c.cosg0) / c.bh;
  c.ak = k0 * ah / c.bh;
  return c;
}

// Takes radians, longitude positive west. It computes u along the skew axis and v across it, then
// turns them by the azimuth into northing and easting.
void skewd(const oblique_k& c, double phi, double lam, double& northing, double& easting) {
  const double p = c.gh + c.bh * q_k(phi);
  const double m = c.bh * (lam - c.lam0);
  const double sp = std::sinh(p), cp = std::cosh(p), sm = std::sin(m);
  // atan gives the right branch only while cos(m) is positive, that is, within a quarter turn of
  // lam0.
  const double u = c.ak * std::atan((c.cosg0 * sp - c.sing0 * sm) / std::cos(m));
  const double v = (c.ak / 2.0) * std::log((cp - c.sing0 * sp - c.cosg0 * sm) / (cp + c.sing0 * sp + c.cosg0 * sm));
  northing = u * std::cos(c.alphac) - v * std::sin(c.alphac) + c.fn;
  easting = v * std::cos(c.alphac) + u * std::sin(c.alphac) + c.fe;
}

// Inverse of skewd. Results are in radians, longitude positive west.
void skewr(const oblique_k& c, double northing, double easting, double& phi, double& lam) {
  const double de = easting - c.fe, dn = northing - c.fn;
  // Undoes the rotation at the end of skewd, so signs and the order of the terms must be changed
  // in both places together.
  const double v = de * std::cos(c.alphac) - dn * std::sin(c.alphac);
  const double u = de * std::sin(c.alphac) + dn * std::cos(c.alphac);
  const double vp = v / c.ak, up = u / c.ak;
  // t is exp of the isometric latitude: the logarithm gives gh + bh * q, from which gh is taken
  // off before dividing by bh.
  const double t = std::exp((0.5 * std::log((std::cosh(vp) - c.sing0 * std::sinh(vp) + c.cosg0 * std::sin(up)) /
                                            (std::cosh(vp) + c.sing0 * std::sinh(vp) - c.cosg0 * std::sin(up))) -
                             c.gh) /
                            c.bh);
  // Conformal latitude, from tan(chi / 2) = (t - 1) / (t + 1).
  const double chi = 2.0 * std::atan((t - 1.0) / (t + 1.0));
  // The geodetic latitude comes from a series in powers of e2 up to the fourth, so no iteration is
  // needed here, unlike in lamr1.
  const double e2 = el.e2, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  phi = chi + (e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0) * std::sin(2.0 * chi) +
        (7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0) * std::sin(4.0 * chi) +
        (7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0) * std::sin(6.0 * chi) + (4279.0 * e8 / 161280.0) * std::sin(8.0 * chi);
  lam = c.lam0 - std::atan((std::sinh(vp) * c.cosg0 + std::sin(up) * c.sing0) / std::cos(up)) / c.bh;
}

// The common gate of the public functions: row may be used for a conversion only when spcs_ok is
// returned. It is null for an unknown code.
int zone_status_k(int code, const spzone_row*& row) {
  row = find_zone(code);
  if (row == nullptr) return spcs_bad_zone;
  // The 'N' rows with code 0 are never found, so this is reached by a nonzero code such as 5300,
  // which is known but cannot be converted.
  if (row->type == 'N') return spcs_no_constants;
  return spcs_ok;
}

}  // namespace

// Returns the first of nspzones rows in static storage. The rows with code 0 are included, so a
// caller walking the table has to skip them.
const spzone_row* tblspc() { return zone_table; }

const spzone_row* find_zone(int code) {
  // 0 marks the unused rows and also ends a zone list; without this test the search would return
  // the first unused row.
  if (code == 0) return nullptr;
  for (const spzone_row& z : zone_table)
    if (z.code == code) return &z;
  return nullptr;
}

// lon and lat are in degrees, the results in metres. zones holds up to three codes and ends early
// at a 0. Usable zones all write to the same two outputs, so the values of the last one remain; if
// there is none, the outputs are not touched.
int geo2stpl(double lon, double lat, const int zones[3], bool east, double& northing, double& easting) {
  // East longitudes become west ones, as in the table: 250 becomes 110. Nothing is wrapped
  // afterwards, so an east longitude has to be given from 0 to 360, not as a negative number.
  const double lamw = east ? 360.0 - lon : lon;
  const double phi = lat * el.rad, lam = lamw * el.rad;
  int status = spcs_ok;
  for (int k = 0; k < 3 && zones[k] != 0; ++k) {
    const spzone_row* z = nullptr;
    const int s = zone_status_k(zones[k], z);
    if (s != spcs_ok) {
      // Keeps the first failure only, and later zones are still tried, so the outputs may be set
      // although the status is not spcs_ok.
      if (status == spcs_ok) status = s;
      continue;
    }
    if (z->type == 'L') {
      lamd1(lconst(*z), phi, lam, northing, easting);
    } else if (z->type == 'T') {
      tmgrid(tconst(*z), phi, lam, northing, easting);
    } else {
      // Types 'L' and 'T' are handled above and 'N' was turned away by zone_status_k, which leaves
      // 'O'.
      skewd(oconst(*z), phi, lam, northing, easting);
    }
  }
  return status;
}

// Same zone list, status and overwriting rules as geo2stpl. The units differ: lat and lon are set
// in radians, where geo2stpl takes degrees, and lon is positive west with no option for east.
int stpl2geo(double northing, double easting, const int zones[3], double& lat, double& lon) {
  int status = spcs_ok;
  for (int k = 0; k < 3 && zones[k] != 0; ++k) {
    const spzone_row* z = nullptr;
    const int s = zone_status_k(zones[k], z);
    if (s != spcs_ok) {
      if (status == spcs_ok) status = s;
      continue;
    }
    if (z->type == 'L') {
      lamr1(lconst(*z), northing, easting, lat, lon);
    } else if (z->type == 'T') {
      tmgeod(tconst(*z), northing, easting, lat, lon);
    } else {
      skewr(oconst(*z), northing, easting, lat, lon);
    }
  }
  return status;
}

// Walks the list just as the conversions do and returns the status they would give, without
// computing any coordinates. A list that starts with 0 is spcs_ok.
int check_zone_code(const int zones[3]) {
  int status = spcs_ok;
  for (int k = 0; k < 3 && zones[k] != 0; ++k) {
    const spzone_row* z = nullptr;
    const int s = zone_status_k(zones[k], z);
    if (s != spcs_ok && status == spcs_ok) status = s;
  }
  return status;
}

}  // namespace zefrin::spcs83_combined
