/*
 * Reads one float per grid-file entry from an HDF5 file into a buffer, then passes them to the
 * active cells by node averaging on a mesh or by the full-to-active map on other grids.
 */
#include "stacking/read_lat_dataset.h"

#include <hdf5.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "utilities/diag_lib.h"

namespace zefrin {

void read_lat_dataset(array1<float>& lats) {
  const geo_def_t& g = geo_def;
  const int n = g.ncellsfull;
  const std::string& file = g.latfile.empty() ? zefrin_def.mpfile : g.latfile;
  const std::size_t slash = g.latpath.rfind('/');
  // The cut keeps the slash: "A/B/Lats" gives "A/B/", and a path without one gives the root group.
  const std::string group = slash == std::string::npos ? std::string("/") : g.latpath.substr(0, slash + 1);

  std::vector<float> work(static_cast<std::size_t>(std::max(n, 0)));
  hid_t fid = -1, gid = -1;
  orvid::ov_err_t err = 0;
  orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
  if (err < 0) fid = -1;
  if (err >= 0) {
    orvid::ov_open_group(fid, group, gid, err);
    if (err < 0) gid = -1;
  }
  if (err >= 0) orvid::ov_read_property_float(gid, "Lats", n, work, err);
  // The closes report into their own code, so a close that succeeds cannot hide a failed read
  // still held in err.
  orvid::ov_err_t cerr = 0;
  if (gid >= 0) orvid::ov_close_group(gid, cerr);
  if (fid >= 0) orvid::ov_close_file(fid, cerr);
  if (err < 0) {
    diag_lib::diag_console_line("Error reading all Latitudes - setting latitude to zero.");
    lats.fill(0.0f);
    return;
  }

  array1<float> src("read_lat_dataset.lats");
  src.allocate(n);
  for (int i = 1; i <= n; ++i) src(i) = work[static_cast<std::size_t>(i - 1)];
  if (g.npolycells > 0)
    interp_lib::interp_scal_node2cell(src, lats);
  else
    map_scal_full2active(src, lats);
}

}  // namespace zefrin
