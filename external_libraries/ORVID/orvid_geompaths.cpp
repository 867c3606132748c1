// Geometric paths: the tracks of a set of particles over time. One row of "Locations" per saved step holds
// every particle's 2 or 3 components; "Times" holds the time of each step; particles added at a later
// step read the fill value at the earlier ones; the running minimum and maximum of each component are
// kept in two attributes.
#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

namespace {

constexpr hsize_t unlimited = H5S_UNLIMITED;

// Puts the text on the library's message stack and hands the code back unchanged, so that a check
// can report and leave in one return statement.
int fail(const char* message, int code) {
  ovp_push_error_message(message);
  return code;
}

// A dataset's class, rank and extents (maxs: maximum extents). Not simple gives -4101.
struct shape_t {
  H5T_class_t cls = H5T_NO_CLASS;
  int rank = -1;
  std::vector<hsize_t> dims, maxs;
};

// Returns a negative value on failure, by which time the class may already be set while the rank
// and extents are not, so s is usable only after a non-negative result.
int dataset_shape(hid_t d, shape_t& s) {
  h5_handle t = type_handle(H5Dget_type(d));
  if (!t.valid()) return static_cast<int>(t.get());
  s.cls = H5Tget_class(t.get());
  h5_handle sp = space_handle(H5Dget_space(d));
  if (!sp.valid()) return static_cast<int>(sp.get());
  // H5Sis_simple answers 0 for "no" and a negative value for failure; both give the one code that
  // ov_write_particle_timestep tests for to choose its own message.
  if (H5Sis_simple(sp.get()) <= 0) return ov_err_dataspace;
  return ovp_get_dataspace_dims(sp.get(), &s.rank, s.dims, s.maxs);
}

// An absent dataset is an ordinary outcome here and gives an invalid handle; that is how
// ov_write_particle_timestep recognises the first step.
h5_handle open_quiet(hid_t group, const char* name) {
  error_silencer quiet;
  return dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
}

bool attr_present(hid_t obj, const char* name) {
  bool exists = false;
  (void)ovp_attribute_exists(obj, name, &exists);
  return exists;
}

// Replaces the values of an attribute that already exists. H5Awrite transfers the whole attribute,
// so the stored element count must equal count; a larger one would read past the end of values.
int overwrite_double_attribute(hid_t obj, const char* name, int count, const double* values) {
  h5_handle a = attr_handle(H5Aopen(obj, name, H5P_DEFAULT));
  if (!a.valid()) return static_cast<int>(a.get());
  h5_handle sp = space_handle(H5Aget_space(a.get()));
  if (!sp.valid() || H5Sget_simple_extent_npoints(sp.get()) != count) return ov_err_extent;
  return H5Awrite(a.get(), H5T_NATIVE_DOUBLE, values);
}

// Writes a block into a dataset already sized to hold it.
int write_block(hid_t d, int rank, const hsize_t* start, const hsize_t* count, const double* values) {
  h5_handle sp = space_handle(H5Dget_space(d));
  if (!sp.valid()) return static_cast<int>(sp.get());
  if (H5Sselect_hyperslab(sp.get(), H5S_SELECT_SET, start, nullptr, count, nullptr) < 0) return ov_err_dataset;
  // The values in memory are one flat run in row-major order, so a one-dimensional space with the
  // same number of points will do: a block of {1, 5, 3} needs 15 doubles, the components of a
  // particle side by side.
  hsize_t total = 1;
  for (int i = 0; i < rank; ++i) total *= count[i];
  h5_handle mem = space_handle(H5Screate_simple(1, &total, nullptr));
  if (!mem.valid()) return static_cast<int>(mem.get());
  return H5Dwrite(d, H5T_NATIVE_DOUBLE, mem.get(), sp.get(), H5P_DEFAULT, values);
}

// Level of the stored compression as the dataset-creation record takes it: -1 for no filter.
int creation_level(int level) { return level < 0 ? -1 : level; }

}  // namespace

// Creates the group and its settings but no datasets; those come with the first
// ov_write_particle_timestep, which needs the compression and null value stored here. On failure
// *id stays -1 and the return value is negative.
hid_t ov_create_geometric_path_group(hid_t parent, const char* path, const char* guid, int compression, hid_t* id,
                                     double null_value) {
  *id = -1;
  h5_handle g = group_handle(ovp_create_group_path(parent, path, ov_type_geom_paths));
  if (!g.valid()) return fail("Failure creating Geometric Path Group", static_cast<int>(g.get()));
  int r = ovp_write_string_dataset(g.get(), "Guid", guid);
  if (r < 0) return fail("Failure writing GUID for Geometric Path Group", r);
  // Stored as given; a negative level is turned into "no filter" when the datasets are created.
  r = ovp_write_int_attribute(g.get(), "GeompathCompression", 1, &compression);
  if (r < 0) return fail("Failure writing compression type for Geometric Path Group", r);
  r = ovp_write_double_attribute(g.get(), "GeompathNullvalue", 1, &null_value);
  if (r < 0) return fail("Failure writing NULLVALUE for Geometric Path Group", r);
  // A group that failed half-made is closed above: the caller holds an identifier only on success.
  *id = g.release();
  return *id;
}

// Appends one step in four stages: check everything, create or grow the two datasets, write the
// new row of each, then update the extremes. locations holds particles times dimensionality
// values, particle by particle. The result is that of the locations write, negative on failure.
int ov_write_particle_timestep(hid_t id, int dimensionality, double time, int particles, const double* locations) {
  const int n = particles, d = dimensionality;
  if (n < 1) return fail("Error-Trying to save a timestep with 0 Geometric Paths", ov_err_general);
  // The running extremes hold at most 3 components, and a path has at least 2.
  if (d != 2 && d != 3) return fail("Error-Geometric Paths need 2 or 3 components", ov_err_general);

  // Everything that could refuse the step is checked before either dataset grows, so that a refused
  // step leaves the group as it was.
  h5_handle locs = open_quiet(id, "Locations");
  h5_handle times = open_quiet(id, "Times");
  int level = -1;
  int r = ovp_read_int_attribute(id, "GeompathCompression", 1, &level);
  if (r < 0) return r;
  // Both datasets absent means the first step and both present a later one; with just one of them
  // the row numbers could not be matched.
  if (locs.valid() != times.valid())
    return fail("Error-Geometric Paths times and locations are inconsistent", ov_err_general);
  hsize_t steps = 0, m = 0;
  if (locs.valid()) {
    shape_t ls, ts;
    r = dataset_shape(locs.get(), ls);
    if (r == ov_err_dataspace) return fail("Error-Geometric Paths data is not simple", ov_err_general);
    if (r < 0 || ls.rank != 3) return fail("Error-Can't get Geometric Paths data info", ov_err_general);
    // Extents are {steps, particles, components}. The particle count may stay or rise but not
    // fall: after 5 particles, a step with 4 is refused, one with 5 adds a row, and one with 8
    // also widens the dataset.
    m = ls.dims[1];
    steps = ls.dims[0];
    if (static_cast<hsize_t>(n) < m) return fail("Error-Can't reduce the number of Geometric Paths", ov_err_general);
    // The component count is fixed by the first step. The limit on the particle extent matters
    // only when this step brings more particles than are stored.
    if (ls.cls != H5T_FLOAT || ls.dims[2] != static_cast<hsize_t>(d) || ls.maxs[0] != unlimited ||
        (static_cast<hsize_t>(n) > m && ls.maxs[1] != unlimited))
      return ov_err_dataset;
    // Times must have exactly as many rows as Locations, because the same row number is used for
    // the new entry in both.
    r = dataset_shape(times.get(), ts);
    if (r < 0 || ts.rank != 1 || ts.cls != H5T_FLOAT || ts.dims[0] != steps || ts.maxs[0] != unlimited)
      return ov_err_dataset;
  }
  const bool have_mins = attr_present(id, "GeompathMins"), have_maxs = attr_present(id, "GeompathMaxs");
  if (have_mins != have_maxs) return fail("Error-Inconsistend mins and maxes of Geometric Paths", ov_err_general);
  // The start values lie at the opposite ends of the double range, so that the first ordinary
  // value replaces both the minimum and the maximum.
  std::vector<double> mins(static_cast<size_t>(d), DBL_MAX), maxs(static_cast<size_t>(d), -DBL_MAX);
  if (have_mins) {
    if (ovp_read_double_attribute(id, "GeompathMins", d, mins.data()) < 0 ||
        ovp_read_double_attribute(id, "GeompathMaxs", d, maxs.data()) < 0)
      return fail("Error-Inconsistend mins and maxes of Geometric Paths", ov_err_general);
  }
  double null_value = 0.0;
  // The fill value is fixed when Locations is created, so later steps have no need to read it.
  if (!locs.valid()) {
    r = ovp_read_double_attribute(id, "GeompathNullvalue", 1, &null_value);
    if (r < 0) return fail("Error-Unable to read Geometric Path NullValue", r);
  }

  // From here on a failure of the storage layer undoes what this step did.
  const bool first = !locs.valid();
  // On a first step both datasets are unlinked again, and a link not yet made fails silently; the
  // handles are closed beforehand because HDF5 keeps an unlinked object alive while it is open. On
  // a later step both datasets shrink to their old extents, which drops the new row and keeps
  // their row counts equal for the next call.
  auto undo = [&]() {
    error_silencer quiet;
    if (first) {
      times.close();
      locs.close();
      H5Ldelete(id, "Times", H5P_DEFAULT);
      H5Ldelete(id, "Locations", H5P_DEFAULT);
    } else {
      const hsize_t old_locs[3] = {steps, m, static_cast<hsize_t>(d)};
      H5Dset_extent(times.get(), &steps);
      H5Dset_extent(locs.get(), old_locs);
    }
  };

  if (first) {
    // HDF5 lets a dataset grow without limit only when it is chunked, hence the chunked layout for
    // both. Times starts with one row and takes ten steps to a chunk.
    dset_props pt;
    (void)ovp_init_dset_props(pt, 1, true, creation_level(level));
    (void)ovp_set_dset_dim(pt, 0, 1, unlimited, 10);
    hid_t raw = -1;
    // The handle owns the returned identifier; raw serves only as the code to report when the
    // creation fails.
    times = dataset_handle(ovp_create_dataset(id, "Times", pt, ovp_double_type(), &raw));
    if (!times.valid()) {
      undo();
      return fail("Error-Unable to write Geometric Path times", static_cast<int>(raw));
    }
    // A chunk of Locations covers one step and 20 particles with all their components, so a step
    // of 45 particles touches three chunks. The component extent has its maximum equal to its size
    // and cannot grow.
    dset_props pl;
    (void)ovp_init_dset_props(pl, 3, true, creation_level(level));
    (void)ovp_set_dset_dim(pl, 0, 1, unlimited, 1);
    (void)ovp_set_dset_dim(pl, 1, static_cast<hsize_t>(n), unlimited, 20);
    (void)ovp_set_dset_dim(pl, 2, static_cast<hsize_t>(d), static_cast<hsize_t>(d), static_cast<hsize_t>(d));
    (void)ovp_set_dset_fill(pl, H5T_NATIVE_DOUBLE, &null_value);
    locs = dataset_handle(ovp_create_dataset(id, "Locations", pl, ovp_double_type(), &raw));
    if (!locs.valid()) {
      undo();
      return fail("Error-Unable to write Geometric Path locations", ov_err_general);
    }
  } else {
    const hsize_t grown_t = steps + 1;
    // With 4 steps of 10 particles stored, a step of 12 in three components grows the dataset to
    // {5, 12, 3}; the first four rows then read the fill value for the two new particles.
    const hsize_t grown_l[3] = {steps + 1, std::max(m, static_cast<hsize_t>(n)), static_cast<hsize_t>(d)};
    if (H5Dset_extent(times.get(), &grown_t) < 0) {
      undo();
      return ov_err_dataset;
    }
    if (H5Dset_extent(locs.get(), grown_l) < 0) {
      undo();
      return fail("Error-Can't extend the space of the Geometric Paths", ov_err_general);
    }
  }
  // Rows count from 0, so the number of steps stored before this one is the index of the new row;
  // on a first step it is 0.
  const hsize_t trow = steps, tcount = 1;
  r = write_block(times.get(), 1, &trow, &tcount, &time);
  if (r < 0) {
    undo();
    return fail("Error-Unable to write Geometric Path times", r);
  }
  const hsize_t lstart[3] = {steps, 0, 0};
  const hsize_t lcount[3] = {1, static_cast<hsize_t>(n), static_cast<hsize_t>(d)};
  const int written = write_block(locs.get(), 3, lstart, lcount, locations);
  if (written < 0) {
    undo();
    return written;
  }

  // Running extremes; the fill value takes part like any other value.
  for (int p = 0; p < n; ++p) {
    for (int k = 0; k < d; ++k) {
      // Particle p starts at p times d: with three components, component 1 of particle 2 is
      // element 7. The running value is the first argument of min and max, so a NaN location
      // compares false and leaves the extremes unchanged.
      const double v = locations[static_cast<size_t>(p) * d + k];
      mins[static_cast<size_t>(k)] = std::min(mins[static_cast<size_t>(k)], v);
      maxs[static_cast<size_t>(k)] = std::max(maxs[static_cast<size_t>(k)], v);
    }
  }
  // Later steps overwrite the attributes in place, while the first set creates them. If creating
  // the pair fails, both are removed, since a lone one would make the next step fail the
  // consistency check.
  if (have_mins) {
    r = overwrite_double_attribute(id, "GeompathMins", d, mins.data());
    if (r >= 0) r = overwrite_double_attribute(id, "GeompathMaxs", d, maxs.data());
  } else {
    r = ovp_write_double_attribute(id, "GeompathMins", d, mins.data());
    if (r >= 0) r = ovp_write_double_attribute(id, "GeompathMaxs", d, maxs.data());
    if (r < 0) {
      error_silencer quiet;
      H5Adelete(id, "GeompathMins");
      H5Adelete(id, "GeompathMaxs");
    }
  }
  if (r < 0) {
    undo();
    return fail("Error-Can't setup mins and maxes of Geometric Paths", ov_err_general);
  }
  return written;
}

// ---- counts ----

namespace {

// Gives one extent of a dataset of the expected rank and returns 1; on failure the result is
// negative and *out is untouched. For Locations of {5, 12, 3}, which = 1 yields 12.
int extent_of(hid_t id, const char* name, int rank, int which, int* out) {
  h5_handle d = dataset_handle(H5Dopen2(id, name, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  shape_t s;
  int r = dataset_shape(d.get(), s);
  if (r < 0) return r;
  if (s.rank != rank) return ov_err_general;
  *out = static_cast<int>(s.dims[static_cast<size_t>(which)]);
  return 1;
}

// Reads a union of blocks of "Locations" (each start and extent of rank 3) in the file's order.
int read_locations(hid_t id, const std::vector<hsize_t>& starts, const hsize_t count[3], double* values) {
  int d = 0;
  // The value itself is not used; the call is here to report an unreadable dimensionality, which
  // selection_components passes over in silence.
  if (ov_get_path_dimensionality(id, &d) < 0)
    return fail("Error-Unable to get particle dimensionality", ov_err_general);
  h5_handle ds = dataset_handle(H5Dopen2(id, "Locations", H5P_DEFAULT));
  if (!ds.valid()) return ov_err_dataset;
  shape_t s;
  if (dataset_shape(ds.get(), s) < 0 || s.rank != 3 || s.cls != H5T_FLOAT) return ov_err_dataset;
  h5_handle sp = space_handle(H5Dget_space(ds.get()));
  if (!sp.valid()) return static_cast<int>(sp.get());
  for (size_t b = 0; b < starts.size(); b += 3) {
    // A zero count or a block reaching beyond the stored extents is refused before anything is
    // read. This also catches the out-of-range start that from_one gives for an index below 1.
    for (int i = 0; i < 3; ++i)
      if (count[i] == 0 || starts[b + static_cast<size_t>(i)] + count[i] > s.dims[static_cast<size_t>(i)])
        return ov_err_extent;
    // A fresh dataspace has everything selected, so the first block must replace that selection;
    // the later ones are added to it.
    if (H5Sselect_hyperslab(sp.get(), b == 0 ? H5S_SELECT_SET : H5S_SELECT_OR, &starts[b], nullptr, count,
                            nullptr) < 0)
      return ov_err_extent;
  }
  // An index listed twice selects its block once.
  const hssize_t points = H5Sget_select_npoints(sp.get());
  if (points <= 0) return ov_err_extent;
  // The memory space is sized from the points selected, as H5Dread needs equal numbers on both
  // sides. Listing particle 4 twice over 6 steps in three components gives 18 values, not 36.
  const hsize_t total = static_cast<hsize_t>(points);
  h5_handle mem = space_handle(H5Screate_simple(1, &total, nullptr));
  if (!mem.valid()) return static_cast<int>(mem.get());
  return H5Dread(ds.get(), H5T_NATIVE_DOUBLE, mem.get(), sp.get(), H5P_DEFAULT, values);
}

// Turns a 1-based index into a 0-based one. Anything below 1 becomes 2^63 - 1, which lies beyond
// the extents yet leaves room to add an int count without wrapping round to a small number.
hsize_t from_one(int index) { return index >= 1 ? static_cast<hsize_t>(index - 1) : ~hsize_t{0} / 2; }

}  // namespace

int ov_get_path_null_val(hid_t id, double* null_value) {
  return ovp_read_double_attribute(id, "GeompathNullvalue", 1, null_value);
}

// These counts come from the dataset extents, so they fail until a first step has created the
// datasets.
int ov_get_number_of_paths(hid_t id, int* count) { return extent_of(id, "Locations", 3, 1, count); }
int ov_get_number_of_times(hid_t id, int* count) { return extent_of(id, "Times", 1, 0, count); }
int ov_get_path_dimensionality(hid_t id, int* dimensionality) {
  return extent_of(id, "Locations", 3, 2, dimensionality);
}

int ov_get_path_times_array(hid_t id, int count, double* times) {
  return ovp_read_double_dataset_1d(id, "Times", count, times);
}

// ---- locations ----

namespace {

// The dimensionality for sizing a selection; 0 when it cannot be read, which read_locations reports.
int selection_components(hid_t id) {
  error_silencer quiet;
  int d = 0;
  return ov_get_path_dimensionality(id, &d) < 0 ? 0 : d;
}

}  // namespace

// step and first_particle count from 1. Step 3 with 2 particles from number 11, in three
// components, selects start {2, 10, 0} and count {1, 2, 3}: six values. A negative number of
// particles becomes 0, which read_locations refuses.
int ov_read_path_locations_at_time(hid_t id, int step, int first_particle, int particles, double* locations) {
  const hsize_t c[3] = {1, static_cast<hsize_t>(std::max(particles, 0)),
                        static_cast<hsize_t>(selection_components(id))};
  return read_locations(id, {from_one(step), from_one(first_particle), 0}, c, locations);
}

// Follows one particle through consecutive steps; locations receives steps times the
// dimensionality values, the components of each step together.
int ov_read_path_locs_for_part(hid_t id, int particle, int first_step, int steps, double* locations) {
  const hsize_t c[3] = {static_cast<hsize_t>(std::max(steps, 0)), 1, static_cast<hsize_t>(selection_components(id))};
  return read_locations(id, {from_one(first_step), from_one(particle), 0}, c, locations);
}

int ov_read_path_locs_for_parts(hid_t id, int particles, const int* indices, int first_step, int steps,
                                double* locations) {
  std::vector<hsize_t> starts;
  starts.reserve(static_cast<size_t>(std::max(particles, 0)) * 3);
  for (int j = 0; j < particles; ++j) {
    starts.push_back(from_one(first_step));
    starts.push_back(from_one(indices[j]));
    starts.push_back(0);
  }
  // With no blocks, read_locations would leave the whole dataset selected and read all of it into
  // the caller's buffer.
  if (starts.empty()) return ov_err_extent;
  const hsize_t c[3] = {static_cast<hsize_t>(std::max(steps, 0)), 1, static_cast<hsize_t>(selection_components(id))};
  return read_locations(id, starts, c, locations);
}

// Call this first: the count and path size it gives are what ov_grp_pths_for_geom_pths needs for
// its buffer. Neither search descends recursively.
int ov_grp_pths_sz_for_geom_pths(hid_t start, int* count, int* path_size) {
  return ovp_count_groups_of_type(start, ov_type_geom_paths, count, path_size, false);
}

int ov_grp_pths_for_geom_pths(hid_t start, int count, int path_size, char* paths) {
  return ovp_get_group_paths_of_type(start, ov_type_geom_paths, count, path_size, paths, false);
}

}  // namespace orvid::lib
