// The continuation rule of every kind of file a run writes (see out_files.h).
#include "output/out_files.h"

#include <cstdlib>

#include "output/hotstart_def.h"
#include "output/out_lib.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"

namespace zefrin {

std::string_view carried_on_word(carried_on how) {
  switch (how) {
    case carried_on::steps: return "steps";
    case carried_on::records: return "records";
    case carried_on::blocks: return "blocks";
    case carried_on::names: return "names";
    case carried_on::rewritten: return "rewritten";
    case carried_on::replaced: return "replaced";
    case carried_on::appended: return "appended";
  }
  // The switch has no default, so a compiler that warns on unhandled enumerators can point out a
  // rule added without its word.
  return "";
}

// Callers test only the sign, so a restart at hour 0 still counts as continued.
double continued_until() { return hot_def.coldstart ? -1.0 : static_cast<double>(hot_def.hotstarttime); }

namespace {

// Ties each helper to the out_kinds table: a kind whose row names another rule is reported before
// its file is cut or opened.
void must_be(out_kind kind, carried_on how) {
  if (out_kind_of(kind).how != how)
    diag_lib::diag_print_error("Internal error: the " + std::string(out_kind_of(kind).name) + " are carried on as " +
                               std::string(carried_on_word(out_kind_of(kind).how)) + ", not as " +
                               std::string(carried_on_word(how)));
}

}  // namespace

// The rule is checked before the early return, so a wrong kind shows up on a cold start too.
int keep_records(out_kind kind, const std::string& file, const series_record_time& record_time, double keep_through) {
  must_be(kind, carried_on::records);
  if (continued_until() < 0.0 || !file_exists(file)) return 0;
  return cut_series_after(file, keep_through, 0.0, record_time);
}

void open_records(std::ofstream& out, out_kind kind, const std::string& file, const std::string& header,
                  const series_record_time& record_time, double keep_through) {
  note_output(file, out_kind_of(kind).name);
  if (continued_until() >= 0.0 && file_exists(file)) {
    // The cut comes before the append; otherwise new records would land behind the later ones of
    // the earlier run.
    keep_records(kind, file, record_time, keep_through);
    out.open(file, std::ios::app | std::ios::binary);
  } else {
    // The other branch makes this check inside keep_records.
    must_be(kind, carried_on::records);
    out.open(file, std::ios::trunc | std::ios::binary);
    out << header;
  }
}

// The caller chooses the limit: solution files pass the restart time plus the due tolerance, debug
// dumps the restart time plus one set time step.
int keep_steps(out_kind kind, const std::string& file, double hours) {
  must_be(kind, carried_on::steps);
  if (continued_until() < 0.0 || !file_exists(file)) return 0;
  return out_lib::drop_steps_from(file, hours);
}

bool record_hours_first(const std::string& line, double& hours) { return first_item_time(line, hours); }

// Converts so that the time compares with limits in hours: 5400 s gives 1.5. On failure `hours`
// keeps its old value.
bool record_seconds_first(const std::string& line, double& hours) {
  double s = 0.0;
  if (!first_item_time(line, s)) return false;
  hours = s / 3600.0;
  return true;
}

}  // namespace zefrin
