// The binding to GCTP, the General Cartographic Transformation Package: one coordinate pair converted
// between two (system, zone, parameters, unit, spheroid) descriptions, and the NAD27 descriptions the model
// uses. GCTP keeps its projection state in static storage: call it from one thread only.
#pragma once

namespace zefrin::proj_conv {

// A coordinate system as GCTP takes it. Parameters follow GCTP's layout (angles packed as DDDMMMSSS.SS).
struct gctp_desc {
  long sys = 0;
  long zone = 0;
  double parm[15] = {};
  long unit = 0;
  long spheroid = 0;  // 0 Clarke 1866; -1 takes the ellipsoid from parm[0] (a) and parm[1] (e squared)
};

// Converts in (x, y) from one description to the other with GCTP's own printing off. Returns GCTP's status:
// 0 on success; out is then set.
long gtpz0(const double in[2], const gctp_desc& from, const gctp_desc& to, double out[2]);

// Decimal degrees packed as GCTP's DDDMMMSSS.SS.
double pack_dms(double degrees);

// The description of a NAD27 system: 0 geographic, 1 UTM (southern when south is true) or 2 State Plane,
// the State Plane zone given by its projection and constants on its ellipsoid. unit is GCTP's unit code.
// Returns false when a State Plane zone code is in no row of the NAD27 zone table.
bool nad27_desc(int hsystem, int hzone, int unit, bool south, gctp_desc& desc);

}  // namespace zefrin::proj_conv
