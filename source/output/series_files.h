// The cut of a text file of time records, by which a continued run keeps the records of the run it
// continues up to its restart and drops the ones after it (out_files.h): the continued file reads in time
// order, no time twice.
#pragma once

#include <functional>
#include <string>

namespace zefrin {

// The time in hours of the record that the line begins; false for a line that begins none (a header, a
// continuation line of a long record). Called once per line, in order.
using series_record_time = std::function<bool(const std::string& line, double& hours)>;

// Cuts the file before the line that begins the first record later than `hours` + `tol`; the text before
// it is kept byte for byte. A missing file is left missing. The shortened file is written beside the old
// one and renamed over it, so a failure leaves the old one whole. Returns the number of records dropped;
// a file that cannot be rewritten stops the run naming it.
int cut_series_after(const std::string& file, double hours, double tol, const series_record_time& record_time);

// The tolerance of a time printed with `digits` significant digits: half a unit of its last digit, at
// least 1e-6 h.
double printed_time_tolerance(double hours, int digits);

// printed_time_tolerance of the restart time.
double restart_time_tolerance(int digits);

// The record time of a file whose every non-blank line is one record beginning with its time.
bool first_item_time(const std::string& line, double& hours);

}  // namespace zefrin
