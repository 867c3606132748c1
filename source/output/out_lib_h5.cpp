// The dataset step writers of the ORVID files (see out_lib.h).
#include <hdf5.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "interpolation/interp_lib.h"
#include "orvid.h"
#include "output/out_def.h"
#include "output/out_lib.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin::out_lib {

namespace {

constexpr float null_value = -999.0f;

// Room on the disk taken for one step of values values: the values with as much again for the chunks'
// index and the library's records (a new dataset's among them), and a margin that covers the records of a
// small grid. Measured on the 2560-cell basin: a step of a scalar grows its file by its 10240 bytes of
// values and 11 more, a new dataset (with the file's first records) adds some 18 KB.
long long step_room(int values) { return 2LL * 4LL * static_cast<long long>(values) + 65536LL; }

// Creates the dataset group at path in the open file fid (scalar or vector) with the units, the time units
// "Hours", the compression out_def.compress, the reference time, the null value -999 and the data
// locations; false (gid -1) when the group cannot be created.
bool create_dataset_group(hid_t fid, const std::string& path, std::string_view units, bool vector, hid_t& gid) {
  orvid::ov_err_t err = -1;
  if (vector)
    orvid::ov_create_vector_dataset(fid, path, units, "Hours", out_def.compress, gid, err);
  else
    orvid::ov_create_scalar_dataset(fid, path, units, "Hours", out_def.compress, gid, err);
  if (err <= 0) {
    gid = -1;
    return false;
  }
  // The attribute writes are not checked: a dataset without them still reads.
  orvid::ov_dataset_reftime(gid, out_def.reftime, err);
  hid_t prop = -1;
  orvid::ov_create_property_group(gid, prop, err);
  if (err >= 0) {
    const float nullvalue[1] = {null_value};
    orvid::ov_write_property_float(prop, "nullvalue", 1, nullvalue, -1, err);
    orvid::ov_close_group(prop, err);
  }
  if (vector) {
    orvid::ov_vectors_in_local_coords(gid, err);
    orvid::ov_vector_2d_data_locs(gid, 0, 0, err);
  } else {
    orvid::ov_scalar_data_location(gid, 0, err);
  }
  return true;
}

// The file and the dataset group of one write; closed when the write ends, also on an error stop. The
// room for the step is taken on the disk before the file is opened: a full disk stops the write before
// the library has changed anything in the file.
class dataset_write {
 public:
  dataset_write(const std::string& file, long long room) : file_(rtrim_blanks(file)), room_(room) {
    existed_ = file_exists(file_);
    if (!reserve_file_space(file_, room_)) {
      no_room_ = true;
      return;
    }
    orvid::ov_err_t err = 0;
    orvid::ov_open_file(file_, orvid::orviddefs::readwrite, fid_, err);
    if (err < 0) {
      // Never truncates: a file that exists but is not an ORVID file makes the creation fail below.
      orvid::ov_create_file(file_, orvid::orviddefs::readwrite, fid_, err);
      if (err < 0) fid_ = -1;
    }
  }
  ~dataset_write() {
    close();
    release_file_space(file_, room_);
  }
  dataset_write(const dataset_write&) = delete;
  dataset_write& operator=(const dataset_write&) = delete;

  // Opens the dataset group; false when it does not exist yet.
  bool open(const std::string& path) {
    if (fid_ < 0) return false;
    orvid::ov_err_t err = 0;
    orvid::ov_open_group(fid_, path, gid_, err);
    if (err < 0) gid_ = -1;
    return gid_ >= 0;
  }
  // Creates the dataset group (scalar or vector) with its attributes; a failure ends the run.
  void create(const std::string& path, std::string_view units, bool vector) {
    if (fid_ < 0 || !create_dataset_group(fid_, path, units, vector, gid_)) {
      gid_ = -1;
      discard();
      diag_lib::diag_print_error(vector ? "Could not create vector dataset: " : "Could not create scalar dataset: ",
                                 path);
    }
  }
  hid_t group() const { return gid_; }
  // Closes both; true when both closes succeeded.
  bool close() {
    bool ok = true;
    orvid::ov_err_t err = 0;
    if (gid_ >= 0) {
      orvid::ov_close_group(gid_, err);
      ok = ok && err >= 0;
    }
    if (fid_ >= 0) {
      orvid::ov_close_file(fid_, err);
      ok = ok && err >= 0;
    }
    gid_ = -1;
    fid_ = -1;
    return ok;
  }
  bool no_room() const { return no_room_; }
  // Nothing written may pass as written: the run stops naming the dataset and the file. A file this
  // write made holds nothing and goes; one that existed keeps what it held before the write.
  [[noreturn]] void fail(const std::string& path) {
    discard();
    if (no_room_)
      diag_lib::diag_print_error("Could not write dataset: ", path, "  File: " + file_,
                                 "  The disk has no room for the step");
    diag_lib::diag_print_error("Could not write dataset: ", path, "  File: " + file_);
  }

 private:
  // Closes, gives the room back, and removes the file when this write made it.
  void discard() {
    close();
    release_file_space(file_, room_);
    room_ = 0;
    if (!existed_) delete_file(file_);
  }

  std::string file_;
  long long room_ = 0;
  bool existed_ = false;
  bool no_room_ = false;
  hid_t fid_ = -1;
  hid_t gid_ = -1;
};

// Reads the last step back from the closed file and compares its time and bits with what was written. A
// full disk can lose the raw data at the library's own dataset close without any error reaching us; only
// the file itself tells.
bool step_reads_back(const std::string& file, const std::string& path, double time, int n, int k,
                     const float* written) {
  hid_t fid = -1, gid = -1;
  orvid::ov_err_t err = 0;
  orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
  if (err < 0) return false;
  bool ok = false;
  orvid::ov_open_group(fid, path, gid, err);
  if (err >= 0) {
    int nt = 0;
    orvid::ov_get_dataset_num_times(gid, nt, err);
    std::vector<double> times(static_cast<std::size_t>(std::max(nt, 1)));
    std::vector<float> back(static_cast<std::size_t>(n) * static_cast<std::size_t>(k));
    if (err >= 0 && nt >= 1) orvid::ov_get_dataset_times(gid, nt, times, err);
    if (err >= 0 && nt >= 1) {
      if (k == 1)
        orvid::ov_read_scalar_values_timestep(gid, nt, n, back, err);
      else
        orvid::ov_read_vector_values_timestep(gid, nt, n, k, back, err);
    }
    ok = err >= 0 && nt >= 1 && times[static_cast<std::size_t>(nt - 1)] == time &&
         std::memcmp(back.data(), written, back.size() * sizeof(float)) == 0;
    orvid::ov_close_group(gid, err);
  }
  orvid::ov_close_file(fid, err);
  return ok;
}

std::string join_path(std::string_view path, std::string_view name) { return rtrim_blanks(path) + rtrim_blanks(name); }

}  // namespace

void writescalh5(const std::string& file, std::string_view path, std::string_view name, const array1<float>& values,
                 std::string_view units, float time, int mode) {
  const int n = geo_def.ncellsfull;
  array1<float> full("writescalh5.full");
  full.allocate(n);
  if (geo_def.npolycells > 0)
    interp_lib::interp_scal_cell2node(values, full, mode);
  else
    map_scal_active2full(values, full, mode, flow_def.iwet);

  const std::string dpath = join_path(path, name);
  dataset_write w(file, step_room(n));
  if (w.no_room()) w.fail(dpath);
  if (!w.open(dpath)) w.create(dpath, units, false);
  orvid::ov_err_t err = 0;
  orvid::ov_write_scalar_timestep(w.group(), static_cast<double>(time), n,
                                  std::span<const float>(full.data(), static_cast<std::size_t>(n)), err);
  if (err < 0) w.fail(dpath);
  if (!w.close() || !step_reads_back(rtrim_blanks(file), dpath, static_cast<double>(time), n, 1, full.data()))
    w.fail(dpath);
}

void writevech5(const std::string& file, std::string_view path, std::string_view name, const array1<float>& x,
                const array1<float>& y, std::string_view units, float time, int mode) {
  const int n = geo_def.ncellsfull;
  array2<float> full("writevech5.full");
  full.allocate(2, n);
  if (geo_def.npolycells > 0)
    interp_lib::interp_vec_cell2node(x, y, full, mode);
  else
    map_vec_active2full(x, y, full, mode, flow_def.iwet);

  const std::string dpath = join_path(path, name);
  dataset_write w(file, step_room(2 * n));
  if (w.no_room()) w.fail(dpath);
  if (!w.open(dpath)) w.create(dpath, units, true);
  orvid::ov_err_t err = 0;
  orvid::ov_write_vector_timestep(w.group(), static_cast<double>(time), n, 2,
                                  std::span<const float>(full.data(), 2 * static_cast<std::size_t>(n)), err);
  if (err < 0) w.fail(dpath);
  if (!w.close() || !step_reads_back(rtrim_blanks(file), dpath, static_cast<double>(time), n, 2, full.data()))
    w.fail(dpath);
}

void open_create_dataset(hid_t fid, const std::string& path, hid_t& dsid, int kind, std::string_view units,
                         orvid::ov_err_t& err) {
  const std::string dpath = rtrim_blanks(path);
  orvid::ov_open_group(fid, dpath, dsid, err);
  if (err >= 0) return;
  dsid = -1;
  if (kind != 1 && kind != 2) return;
  const bool vector = kind == 2;
  if (!create_dataset_group(fid, dpath, units, vector, dsid))
    diag_lib::diag_print_error(vector ? "Could not create vector dataset: " : "Could not create scalar dataset: ",
                               dpath);
  err = dsid;
}

int drop_steps_from(const std::string& file, double hours) {
  const std::string name = rtrim_blanks(file);
  hid_t fid = -1;
  orvid::ov_err_t err = 0;
  orvid::ov_open_file(name, orvid::orviddefs::readwrite, fid, err);
  if (err < 0)
    diag_lib::diag_print_error(
        "Could not access output file ", name,
        "  It cannot be opened to continue it: remove it, or name another file, to write it afresh");
  int dropped = 0;
  bool failed = false;
  for (const bool vector : {false, true}) {
    int count = 0, longest = 0;
    if (vector)
      orvid::ov_get_vector_datasets_info(fid, count, longest, err);
    else
      orvid::ov_get_scalar_datasets_info(fid, count, longest, err);
    if (err < 0 || count < 1) continue;
    std::vector<std::string> paths;
    if (vector)
      orvid::ov_get_vector_dataset_paths(fid, count, longest, paths, err);
    else
      orvid::ov_get_scalar_dataset_paths(fid, count, longest, paths, err);
    if (err < 0) continue;
    for (const std::string& path : paths) {
      hid_t gid = -1;
      orvid::ov_open_group(fid, path, gid, err);
      if (err < 0) continue;
      int nt = 0;
      orvid::ov_get_dataset_num_times(gid, nt, err);
      if (err >= 0 && nt >= 1) {
        std::vector<double> times(static_cast<std::size_t>(nt));
        orvid::ov_get_dataset_times(gid, nt, times, err);
        // The steps up to the first one after the restart (a hundredth of a second counts as the restart) stay.
        int keep = 0;
        while (err >= 0 && keep < nt && times[static_cast<std::size_t>(keep)] <= hours + 0.01 / 3600.0) ++keep;
        if (err >= 0 && keep < nt) {
          // The per-step datasets are cut to the kept steps, so every reader sees the same steps.
          for (const char* member : {"Times", "Values", "Mins", "Maxs", "Active"}) {
            if (H5Lexists(gid, member, H5P_DEFAULT) <= 0) continue;
            const hid_t d = H5Dopen2(gid, member, H5P_DEFAULT);
            const hid_t sp = d < 0 ? -1 : H5Dget_space(d);
            const int rank = sp < 0 ? -1 : H5Sget_simple_extent_ndims(sp);
            std::vector<hsize_t> dims(static_cast<std::size_t>(std::max(rank, 1)));
            if (rank >= 1 && H5Sget_simple_extent_dims(sp, dims.data(), nullptr) >= 0) {
              dims[0] = std::min<hsize_t>(dims[0], static_cast<hsize_t>(keep));
              if (H5Dset_extent(d, dims.data()) < 0) failed = true;
            } else {
              failed = true;
            }
            if (sp >= 0) H5Sclose(sp);
            if (d >= 0) H5Dclose(d);
          }
          orvid::ov_set_dataset_num_times(gid, keep, err);
          if (err < 0) failed = true;
          // The steps of the file: its datasets' times alike, counted once.
          dropped = std::max(dropped, nt - keep);
        }
      }
      orvid::ov_close_group(gid, err);
    }
  }
  orvid::ov_close_file(fid, err);
  if (failed || err < 0)
    diag_lib::diag_print_error("Could not access output file ", name,
                               "  Its steps after the restart time cannot be dropped");
  return dropped;
}

std::string class_tag(int k) { return (k < 10 ? "_0" : "_") + std::to_string(k); }

std::string layer_tag(int j) { return " (" + std::to_string(j) + ")"; }

}  // namespace zefrin::out_lib
