// An ORVID file opened for reading and one group in it, both closed on every path out, with any subgroups
// opened through it.
#pragma once

#include <hdf5.h>

#include <string>
#include <vector>

#include "orvid.h"

namespace orvid {

class ov_group_handle {
 public:
  // file and path as given (callers trim them); a file or group that cannot be opened leaves its id -1.
  ov_group_handle(const std::string& file, const std::string& path) {
    ov_err_t err = 0;
    ov_open_file(file, orviddefs::readonly, fid_, err);
    if (err < 0) {
      fid_ = -1;
      return;
    }
    ov_open_group(fid_, path, gid_, err);
    if (err < 0) gid_ = -1;
  }
  ov_group_handle() = default;
  ~ov_group_handle() { close(); }
  ov_group_handle(const ov_group_handle&) = delete;
  ov_group_handle& operator=(const ov_group_handle&) = delete;
  bool file_open() const { return fid_ >= 0; }
  bool group_open() const { return gid_ >= 0; }
  hid_t group() const { return gid_; }
  void close() {
    ov_err_t err = 0;
    for (hid_t g : subs_) ov_close_group(g, err);
    subs_.clear();
    if (gid_ >= 0) ov_close_group(gid_, err);
    if (fid_ >= 0) ov_close_file(fid_, err);
    gid_ = fid_ = -1;
  }
  // A subgroup of the group (closed with it); -1 when it cannot be opened.
  hid_t sub(const std::string& name) {
    ov_err_t err = 0;
    hid_t g = -1;
    ov_open_group(gid_, name, g, err);
    if (err < 0) return -1;
    subs_.push_back(g);
    return g;
  }

 private:
  hid_t fid_ = -1;
  hid_t gid_ = -1;
  std::vector<hid_t> subs_;
};

}  // namespace orvid
