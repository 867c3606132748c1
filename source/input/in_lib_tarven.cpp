// One output time of TARVEN's ASCII global output: fort.63 (water level) and fort.64 (velocity).
#include <cmath>
#include <stdexcept>
#include <string>

#include "input/in_lib.h"
#include "input/in_lib_items.h"
#include "utilities/diag_lib.h"

namespace zefrin::in_lib {

namespace {

// A velocity component above this magnitude (file units) is reported but kept.
constexpr float vel_limit = 5.0f;

void check_room(const array1<float>& a, int n) {
  if (n > 0 && (!a.allocated() || a.lbound() > 1 || a.ubound() < n))
    throw std::out_of_range(a.label() + " cannot hold " + std::to_string(n) + " node values");
}

void read_time_stamp(card_file& file, const char* kind, float& timesec) {
  strict_read r(file);
  r.finite(timesec);
  r.finish();
  if (!r.ok())
    diag_lib::diag_print_error("Could not read time stamp information in", kind, ff_line("  timesec=", timesec),
                               ff_line("  ierr=", static_cast<long long>(r.status())), file_piece(file),
                               where_piece(file, r.status()));
}

}  // namespace

void readstep63(card_file& file, int n, float& timesec, array1<float>& wse, int& ierr) {
  check_room(wse, n);
  read_time_stamp(file, "  TARVEN fort.63 file", timesec);

  // The n pairs are one read: pairs may share lines or be split over two.
  int st = io_ok;
  if (n <= 0) {
    st = skip_line(file);
  } else {
    strict_read r(file);
    int node = 0;
    for (int k = 1; k <= n && r.ok(); ++k) r.integer(node).finite(wse(k));
    r.finish();
    st = r.status();
  }
  if (st != io_ok)
    diag_lib::diag_print_error("Could not read water level data in", "  TARVEN fort.63 file", file_piece(file),
                               where_piece(file, st));
  ierr = 0;
}

void readstep64(card_file& file, int n, float& timesec, array1<float>& un, array1<float>& vn, int& ierr) {
  check_room(un, n);
  check_room(vn, n);
  read_time_stamp(file, "  TARVEN fort.64 file", timesec);

  // Each node starts a new line; whatever follows its three values on their last line is skipped.
  for (int k = 1; k <= n; ++k) {
    strict_read r(file);
    int node = 0;
    r.integer(node).finite(un(k)).finite(vn(k));
    r.finish();
    if (!r.ok())
      diag_lib::diag_print_error("Could not read velocity data in", "  TARVEN fort.64 file",
                                 ff_line("  k=", static_cast<long long>(k)),
                                 ff_line("  ierr=", static_cast<long long>(r.status())), file_piece(file),
                                 where_piece(file, r.status()));
    // NaN compares false, so it is not reported.
    if (std::fabs(un(k)) > vel_limit || std::fabs(vn(k)) > vel_limit)
      diag_lib::diag_print_warning("Large velocities found in ", "  TARVEN fort.64 file",
                                   ff_line("  k=", static_cast<long long>(k)), ff_line("  un(k)=", un(k)),
                                   ff_line("  vn(k)=", vn(k)));
  }
  ierr = 0;
}

}  // namespace zefrin::in_lib
