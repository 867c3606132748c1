// The grid's projection from the coordinate group of an ORVID grid file: unit and datum codes and the
// horizontal projection named in its well-known text.
#include <hdf5.h>

#include <cstdlib>
#include <string>

#include "geospatial/geo_def.h"
#include "geospatial/geo_lib.h"
#include "geospatial/geospatial.h"
#include "orvid.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

// Text of positions first..last (1-based, inclusive) of s; empty when the range is empty or outside.
std::string sub_1based(const std::string& s, std::size_t first, std::size_t last) {
  if (first < 1 || last < first || first > s.size()) return {};
  if (last > s.size()) last = s.size();
  return s.substr(first - 1, last - first + 1);
}

// 1-based position of what in s, 0 when absent.
std::size_t pos_1based(const std::string& s, const std::string& what, std::size_t from = 0) {
  const std::size_t p = s.find(what, from);
  return p == std::string::npos ? 0 : p + 1;
}

// A four-character integer field: the first four characters read as an integer, 0 when blank or bad.
int int4(const std::string& s) {
  const std::string f = rtrim_blanks(s.substr(0, 4));
  char* end = nullptr;
  const long v = std::strtol(f.c_str(), &end, 10);
  return (end && *end == '\0' && !f.empty()) ? static_cast<int>(v) : 0;
}

struct coord_ids {
  hid_t file = -1, group = -1, coord = -1;
  ~coord_ids() {
    orvid::ov_err_t e = 0;
    if (coord >= 0) orvid::ov_close_group(coord, e);
    if (group >= 0) orvid::ov_close_group(group, e);
    if (file >= 0) orvid::ov_close_file(file, e);
  }
};

}  // namespace

void get_coord_info() {
  geo_def_t& g = geo_def;
  projection_type& proj = g.gridproj;

  // The grid group: the cell-types path without its last two components.
  std::string gridgroup;
  {
    const std::size_t last = g.celltypespath.rfind('/');
    if (last != std::string::npos && last > 0) {
      const std::size_t second = g.celltypespath.rfind('/', last - 1);
      if (second != std::string::npos) gridgroup = g.celltypespath.substr(0, second);
    }
  }

  coord_ids ids;
  orvid::ov_err_t err = -1;
  if (!g.grdfile.empty()) orvid::ov_open_file(g.grdfile, orvid::orviddefs::readonly, ids.file, err);
  if (err >= 0) orvid::ov_open_group(ids.file, gridgroup.empty() ? "/" : gridgroup, ids.group, err);
  if (err >= 0) orvid::ov_open_coordinate_group(ids.group, ids.coord, err);
  if (err < 0) {
    g.hprojtext = "\"Local, m\"";
    g.vprojtext = "\"Local, m\"";
    return;
  }

  std::string hunit_text, vunit_text, vdatum_text;
  int code = 0;
  orvid::ov_get_horiz_units(ids.coord, code, err);
  if (code == 0) {
    hunit_text = "US ft";
    proj.hunits = hunits_feet;
  } else if (code == 1) {
    hunit_text = "Intl ft";
    proj.hunits = hunits_feet;
  } else {
    hunit_text = "m";
    proj.hunits = hunits_meters;
  }
  code = -1;
  orvid::ov_get_vert_units(ids.coord, code, err);
  if (code == 0) {
    vunit_text = "US ft";
    proj.vunits = vunits_feet;
  } else if (code == 1) {
    vunit_text = "Intl ft";
    proj.vunits = vunits_feet;
  } else if (code == 2) {
    vunit_text = "m";
    proj.vunits = vunits_meters;
  }
  code = -1;
  orvid::ov_get_vert_datum(ids.coord, code, err);
  if (code == 0) {
    vdatum_text = "Local";
    proj.vdatum = vdatum_local;
  } else if (code == 1) {
    vdatum_text = "NGVD29";
    proj.vdatum = vdatum_ngvd29;
  } else if (code == 2) {
    vdatum_text = "NAVD88";
    proj.vdatum = vdatum_navd88;
  }

  int wkt_len = 0;
  orvid::ov_get_wkt_string_size(ids.coord, wkt_len, err);
  if (err < 0) diag_lib::diag_print_error("Error reading WKT_STRING_SIZE");
  std::string wkt;
  orvid::ov_get_wkt(ids.coord, wkt, err);
  if (wkt.size() > 1000) wkt.resize(1000);

  // Projection: the quoted projection name up to its first underscore names the system; the rest of the
  // name (after that underscore) holds the UTM zone or the State Plane zone name.
  std::string system_text, zone_text;
  const std::size_t p = pos_1based(wkt, "PROJCS");
  const std::size_t u = pos_1based(wkt, "_");
  if (p > 0 && u > p + 8) {
    system_text = sub_1based(wkt, p + 8, u - 1);
    const std::size_t quote = pos_1based(wkt, "\"", u);
    zone_text = sub_1based(wkt, u + 1, quote > 0 ? quote - 1 : wkt.size());
  }
  if (system_text.rfind("UTM", 0) == 0) {
    proj.hsystem = hsystem_utm;
    std::string digits;
    if (zone_text.size() > 5) {
      const std::size_t end = zone_text.find('_', 5);
      digits = zone_text.substr(5, end == std::string::npos ? std::string::npos : end - 5);
    }
    proj.hzone = int4(digits);
  } else if (system_text.substr(0, 5) == "NAD83" || system_text.substr(0, 5) == "NAD27") {
    system_text = "State Plane";
    proj.hsystem = hsystem_stateplane;
    std::string zone_code;
    geo_lib::zone2fip(zone_text, zone_code);
    proj.hzone = int4(zone_code);
  }

  // Datum: the quoted datum name.
  std::string datum_text;
  const std::size_t d = pos_1based(wkt, "DATUM");
  const std::size_t s = pos_1based(wkt, "SPHEROID");
  if (d > 0 && s > 3) datum_text = sub_1based(wkt, d + 7, s - 3);
  if (datum_text == "NAD83" || datum_text == "D_NORTH_AMERICAN_1983") {
    proj.hdatum = hdatum_nad83;
    datum_text = "NAD83";
  } else if (datum_text == "NAD27" || datum_text == "D_NORTH_AMERICAN_1927") {
    proj.hdatum = hdatum_nad27;
    datum_text = "NAD27";
  }

  g.hprojtext = "\"" + rtrim_blanks(datum_text) + ", " + rtrim_blanks(system_text) + ", " + rtrim_blanks(zone_text) +
                ", " + rtrim_blanks(hunit_text) + "\"";
  g.vprojtext = "\"" + rtrim_blanks(vdatum_text) + ", " + rtrim_blanks(vunit_text) + "\"";
}

}  // namespace zefrin
