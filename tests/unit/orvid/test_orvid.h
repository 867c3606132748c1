// Shared fixture of the ORVID tests: a temporary folder per test, and a check after every test that no
// HDF5 object is left open anywhere in the process.
#pragma once

#include <gtest/gtest.h>
#include <hdf5.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include <filesystem>
#include <string>
#include <vector>

#include "orvid.h"
#include "orvid_internal.h"

namespace orvid_test {

using orvid::ov_err_t;
namespace ec = orvid::errordefinitions;

class orvid_fixture : public ::testing::Test {
 protected:
  std::filesystem::path dir;

  // Transient objects (dataspaces, datatypes, property lists) are not counted per file. Their
  // identifiers are numbered in sequence per kind, so every identifier made between a marker taken
  // before the test and one taken after it must be closed again.
  struct id_markers {
    hid_t space = -1, type = -1, plist = -1;
  };
  id_markers before;

  static id_markers test_markers() {
    id_markers m;
    m.space = H5Screate(H5S_SCALAR);
    H5Sclose(m.space);
    m.type = H5Tcopy(H5T_NATIVE_INT);
    H5Tclose(m.type);
    m.plist = H5Pcreate(H5P_DATASET_CREATE);
    H5Pclose(m.plist);
    return m;
  }

  static long long test_still_valid(hid_t from, hid_t to) {
    long long n = 0;
    for (hid_t id = from + 1; id < to; ++id)
      if (H5Iis_valid(id) > 0) ++n;
    return n;
  }

  void SetUp() override {
    before = test_markers();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("orvid_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }

  void TearDown() override {
    const ssize_t open = H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL);
    EXPECT_EQ(open, 0) << "HDF5 objects left open";
    const id_markers after = test_markers();
    EXPECT_EQ(test_still_valid(before.space, after.space), 0) << "dataspaces left open";
    EXPECT_EQ(test_still_valid(before.type, after.type), 0) << "datatypes left open";
    EXPECT_EQ(test_still_valid(before.plist, after.plist), 0) << "property lists left open";
    if (open > 0) {  // do not let one test's leak break the next one
      std::vector<hid_t> ids(static_cast<size_t>(open));
      H5Fget_obj_ids(H5F_OBJ_ALL, H5F_OBJ_ALL, ids.size(), ids.data());
      for (hid_t id : ids)
        if (H5Iget_type(id) == H5I_FILE) H5Fclose(id);
    }
    std::error_code e;
    std::filesystem::remove_all(dir, e);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  // A new ORVID file, open read-write.
  hid_t test_new_file(const std::string& name = "t.h5") {
    hid_t f = -1;
    ov_err_t err = 0;
    orvid::ov_create_file(path(name), orvid::orviddefs::readwrite, f, err);
    EXPECT_GE(err, 0) << "creating " << name;
    return f;
  }
};

// A shell command's exit status and its output (standard error included).
struct run_result {
  int status = -1;
  std::string output;
};

inline run_result test_run(const std::string& command) {
  run_result r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t got;
  while ((got = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), got);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

inline ssize_t test_open_objects() { return H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL); }

// Attribute or dataset presence, straight through HDF5.
inline bool test_has_attr(hid_t obj, const char* name) { return H5Aexists(obj, name) > 0; }
inline bool test_has_link(hid_t obj, const char* name) { return H5Lexists(obj, name, H5P_DEFAULT) > 0; }

inline std::string test_string_attr(hid_t obj, const char* name) {
  std::string s;
  if (orvid::lib::ovp_read_string_attribute_text(obj, name, s) < 0) return "<unreadable>";
  return s;
}

inline int test_int_attr(hid_t obj, const char* name) {
  int v = -12345;
  EXPECT_GE(orvid::lib::ovp_read_int_attribute(obj, name, 1, &v), 0) << name;
  return v;
}

// First extent of a dataset (-1 when it does not open).
inline long long test_extent0(hid_t group, const char* name) {
  int rank = 0;
  std::vector<hsize_t> dims, maxs;
  orvid::lib::error_silencer quiet;
  if (orvid::lib::ovp_get_dataset_dims(group, name, &rank, dims, maxs) < 0 || rank < 1) return -1;
  return static_cast<long long>(dims[0]);
}

inline std::vector<double> test_read_doubles(hid_t group, const char* name) {
  long long n = test_extent0(group, name);
  std::vector<double> v(n > 0 ? static_cast<size_t>(n) : 0);
  if (n > 0) {
    EXPECT_GE(orvid::lib::ovp_read_double_dataset_1d(group, name, static_cast<int>(n), v.data()), 0);
  }
  return v;
}

// Storage of a dataset: layout, chunk extents, and the deflate level (-1 when no deflate filter).
struct test_storage_t {
  H5D_layout_t layout = H5D_CONTIGUOUS;
  std::vector<hsize_t> chunk;
  int deflate = -1;
};

inline test_storage_t test_storage(hid_t group, const char* name) {
  test_storage_t s;
  hid_t d = H5Dopen2(group, name, H5P_DEFAULT);
  if (d < 0) return s;
  hid_t dcpl = H5Dget_create_plist(d);
  s.layout = H5Pget_layout(dcpl);
  if (s.layout == H5D_CHUNKED) {
    s.chunk.assign(8, 0);
    const int rank = H5Pget_chunk(dcpl, 8, s.chunk.data());
    s.chunk.resize(static_cast<size_t>(rank > 0 ? rank : 0));
  }
  for (int i = 0; i < H5Pget_nfilters(dcpl); ++i) {
    unsigned flags = 0, cd[4] = {0};
    size_t ncd = 4;
    if (H5Pget_filter2(dcpl, static_cast<unsigned>(i), &flags, &ncd, cd, 0, nullptr, nullptr) == H5Z_FILTER_DEFLATE)
      s.deflate = static_cast<int>(cd[0]);
  }
  H5Pclose(dcpl);
  H5Dclose(d);
  return s;
}

}  // namespace orvid_test
