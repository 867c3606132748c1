#include "output/hotstart_props.h"

#include "utilities/diag_lib.h"

namespace zefrin {

void hot_write_property_group(const std::string& file, const char* group, const std::string& what,
                              const std::function<bool(hid_t, orvid::ov_err_t&)>& write) {
  hid_t fid = -1, gid = -1, pid = -1;
  orvid::ov_err_t err = -1;
  orvid::ov_open_file(file, orvid::orviddefs::readwrite, fid, err);
  bool ok = err >= 0;
  if (ok) orvid::ov_create_generic_group(fid, group, gid, err);
  ok = ok && err >= 0;
  if (ok) orvid::ov_create_property_group(gid, pid, err);
  ok = ok && err >= 0;
  if (ok) ok = write(pid, err);
  if (pid >= 0) orvid::ov_close_group(pid, err);
  if (gid >= 0) orvid::ov_close_group(gid, err);
  if (fid >= 0) orvid::ov_close_file(fid, err);
  if (!ok || err < 0) diag_lib::diag_print_error("Could not write the " + what + ": ", file);
}

hot_group_read hot_read_property_group(const std::string& file, const char* group,
                                       const std::function<bool(hid_t, orvid::ov_err_t&)>& read) {
  hot_group_read r;
  hid_t fid = -1, gid = -1, pid = -1;
  orvid::ov_err_t err = -1;
  orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
  if (err < 0) return r;
  orvid::ov_open_group(fid, group, gid, err);
  if (err >= 0) {
    r.held = true;
    orvid::ov_open_property_group(gid, pid, err);
    r.ok = err >= 0 && read(pid, err);
  }
  orvid::ov_err_t e2 = 0;
  if (pid >= 0) orvid::ov_close_group(pid, e2);
  if (gid >= 0) orvid::ov_close_group(gid, e2);
  orvid::ov_close_file(fid, e2);
  return r;
}

}  // namespace zefrin
