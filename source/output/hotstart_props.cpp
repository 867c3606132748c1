/*
 * Moves restart values between memory and named property groups of an ORVID file. The two group
 * routines own the file, group and property-group handles and lend the open property group to a
 * caller's callback; the two piece routines are written to run inside such a callback. Values
 * travel as 8-byte reals whatever their type in the file, and are converted only at the read or
 * write call. Reading gathers everything in a local map first, so restart_def.file changes only
 * once the whole group has passed its checks.
 */
#include "output/hotstart_props.h"

#include <cmath>
#include <map>

#include "utilities/diag_lib.h"
#include "utilities/restart_state.h"

namespace zefrin {

void hot_write_property_group(const std::string& file, const char* group, const std::string& what,
                              const std::function<bool(hid_t, orvid::ov_err_t&)>& write) {
  // The handles start at -1 so that the closing code, which runs after a failure too, closes only
  // what was opened.
  hid_t fid = -1, gid = -1, pid = -1;
  orvid::ov_err_t err = -1;
  orvid::ov_open_file(file, orvid::orviddefs::readwrite, fid, err);
  bool ok = err >= 0;
  if (ok) orvid::ov_create_generic_group(fid, group, gid, err);
  ok = ok && err >= 0;
  if (ok) orvid::ov_create_property_group(gid, pid, err);
  ok = ok && err >= 0;
  if (ok) ok = write(pid, err);
  // These closes overwrite err, so an earlier failure survives only in ok.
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
    // Set before the property group is opened, so a caller can tell a file without the group (held
    // false) from a group that could not be read (held true, ok false).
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

bool hot_write_pieces(hid_t pid, const std::vector<const restart_piece*>& pieces, int cells, orvid::ov_err_t& err) {
  const std::vector<int> n{cells};
  if (cells >= 0) orvid::ov_write_property_int(pid, "Cells", 1, n, 0, err);
  // With cells -1 nothing has been written yet and this tests the err passed in, so the caller
  // must hand over a non-negative one.
  if (err < 0) return false;
  for (const restart_piece* p : pieces) {
    if (!restart_valid(*p)) continue;
    const std::vector<double> v = p->get();
    const int count = static_cast<int>(v.size());
    if (count == 0) continue;  // a property holds at least one value
    if (p->integer) {
      std::vector<int> iv(v.size());
      for (std::size_t m = 0; m < v.size(); ++m) iv[m] = static_cast<int>(v[m]);
      orvid::ov_write_property_int(pid, p->name, count, iv, 0, err);
    } else if (p->bytes == 4) {
      std::vector<float> fv(v.size());
      for (std::size_t m = 0; m < v.size(); ++m) fv[m] = static_cast<float>(v[m]);
      orvid::ov_write_property_float(pid, p->name, count, fv, 0, err);
    } else {
      orvid::ov_write_property_double(pid, p->name, count, v, 0, err);
    }
    if (err < 0) return false;
  }
  return true;
}

bool hot_read_pieces(hid_t pid, const std::string& group, const std::vector<const restart_piece*>& wanted, int cells,
                     orvid::ov_err_t& err) {
  if (cells >= 0) {
    int nc = 0;
    orvid::ov_get_property_number(pid, "Cells", nc, err);
    std::vector<int> n(1, 0);
    if (err >= 0 && nc == 1) orvid::ov_read_property_int(pid, "Cells", 1, n, err);
    if (err < 0 || nc != 1 || n[0] != cells) return false;
  }
  // Staging area: a false return further down drops it with all the values read so far.
  std::map<std::string, std::vector<double>> got;
  for (const restart_piece* p : wanted) {
    bool exists = false;
    orvid::ov_does_prop_w_name_exist(pid, p->name, exists, err);
    if (err < 0) return false;
    if (!exists) continue;
    int count = 0;
    orvid::ov_get_property_number(pid, p->name, count, err);
    if (err < 0) return false;
    // One of another size (another run's classes or budget, another wave grid) counts as missing.
    const int want = restart_count(*p);
    // A wrong size skips just this piece, while a bad value below rejects the whole group: with
    // want 500, a count of 400 is passed over, and a want of -1 takes either.
    if (count <= 0 || (want >= 0 && count != want)) continue;
    std::vector<double> v(static_cast<std::size_t>(count), 0.0);
    if (p->integer) {
      std::vector<int> iv(v.size(), 0);
      orvid::ov_read_property_int(pid, p->name, count, iv, err);
      for (std::size_t m = 0; m < v.size(); ++m) v[m] = iv[m];
    } else if (p->bytes == 4) {
      std::vector<float> fv(v.size(), 0.0f);
      orvid::ov_read_property_float(pid, p->name, count, fv, err);
      for (std::size_t m = 0; m < v.size(); ++m) v[m] = fv[m];
    } else {
      orvid::ov_read_property_double(pid, p->name, count, v, err);
    }
    if (err < 0) return false;
    for (double x : v)
      if (!std::isfinite(x)) return false;
    if (p->accept && !p->accept(v)) return false;
    got.emplace(p->name, std::move(v));
  }
  // Optional pieces of one tag: all of them or none.
  std::map<std::string, bool> whole;
  // The right side of the assignment is evaluated first, so try_emplace starts a new tag at true
  // before operator[] could insert false. With two pieces of one tag and the second missing, the
  // flag goes true, then false.
  for (const restart_piece* p : wanted)
    if (!p->together.empty())
      whole[p->together] = whole.try_emplace(p->together, true).first->second && got.count(p->name);
  // Needs its own pass, since a piece missing late in the list also removes those of its tag found
  // earlier.
  for (const restart_piece* p : wanted)
    if (!p->together.empty() && !whole[p->together]) got.erase(p->name);
  for (auto& [name, v] : got) restart_def.file[{group, name}] = std::move(v);
  return true;
}

}  // namespace zefrin
