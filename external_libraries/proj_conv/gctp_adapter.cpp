#include "gctp_adapter.h"

#include <cmath>

#include "nad27_zones.h"

// GCTP's C entry, as its header proj.h declares it; that header's macros (GEO, UTM, FEET, ...) are kept out
// of our code.
extern "C" void gctp(double* incoor, long* insys, long* inzone, double* inparm, long* inunit, long* inspheroid,
                     long* ipr, char* efile, long* jpr, char* pfile, double* outcoor, long* outsys, long* outzone,
                     double* outparm, long* outunit, long* outspheroid, char fn27[], char fn83[], long* iflg);

namespace zefrin::proj_conv {

namespace {

// GCTP's system codes used here.
constexpr long gctp_geo = 0, gctp_utm = 1, gctp_lamcc = 4, gctp_polyc = 7, gctp_tm = 9, gctp_hom = 20;

}  // namespace

long gtpz0(const double in[2], const gctp_desc& from, const gctp_desc& to, double out[2]) {
  double incoor[2] = {in[0], in[1]};
  double outcoor[2] = {0.0, 0.0};
  gctp_desc f = from, t = to;
  // A print flag of -1 sends neither error messages nor parameter reports anywhere.
  long ipr = -1, jpr = -1, iflg = 0;
  char efile[1] = {'\0'}, pfile[1] = {'\0'}, fn27[1] = {'\0'}, fn83[1] = {'\0'};
  gctp(incoor, &f.sys, &f.zone, f.parm, &f.unit, &f.spheroid, &ipr, efile, &jpr, pfile, outcoor, &t.sys, &t.zone,
       t.parm, &t.unit, &t.spheroid, fn27, fn83, &iflg);
  if (iflg == 0) {
    out[0] = outcoor[0];
    out[1] = outcoor[1];
  }
  return iflg;
}

double pack_dms(double degrees) {
  // Whole minutes such as 24 20' come from decimal degrees as 19' 59.99999...", which is not a packed angle;
  // rounding the seconds to 1e-7" first keeps them below 60.
  const double sign = degrees < 0.0 ? -1.0 : 1.0;
  const double total = std::round(std::fabs(degrees) * 3600.0 * 1e7) / 1e7;
  const double d = std::floor(total / 3600.0);
  const double m = std::floor((total - d * 3600.0) / 60.0);
  const double s = total - d * 3600.0 - m * 60.0;
  return sign * (d * 1000000.0 + m * 1000.0 + s);
}

bool nad27_desc(int hsystem, int hzone, int unit, bool south, gctp_desc& desc) {
  desc = gctp_desc{};
  desc.unit = unit;
  desc.spheroid = 0;
  if (hsystem == 0) {
    desc.sys = gctp_geo;
    return true;
  }
  if (hsystem == 1) {
    desc.sys = gctp_utm;
    desc.zone = south ? -hzone : hzone;
    return true;
  }
  const nad27_zones::nad27_zone* z = nad27_zones::find_zone(hzone);
  if (z == nullptr) return false;
  double* p = desc.parm;
  if (z->a > 0.0) {
    desc.spheroid = -1;
    p[0] = z->a;
    p[1] = z->es;
  }
  p[4] = pack_dms(z->lon0);
  p[5] = pack_dms(z->lat0);
  p[6] = z->fe;
  p[7] = z->fn;
  switch (z->kind) {
    case 'T':
      desc.sys = gctp_tm;
      p[2] = z->k0;
      break;
    case 'L':
      desc.sys = gctp_lamcc;
      p[2] = pack_dms(z->lat1);
      p[3] = pack_dms(z->lat2);
      break;
    case 'O':
      // The azimuth form of the oblique Mercator (parm[12] nonzero).
      desc.sys = gctp_hom;
      p[2] = z->k0;
      p[3] = pack_dms(z->alpha);
      p[12] = 1.0;
      break;
    default:
      desc.sys = gctp_polyc;
      break;
  }
  return true;
}

}  // namespace zefrin::proj_conv
