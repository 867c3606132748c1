// Series files that a restarted run continues (structure discharges, observation cells, save points).
// A hot start keeps every record up to the time the run writes from and drops the ones after it, which a
// run that went on past its hot-start time wrote: the continued file reads in time order, no time twice.
#pragma once

#include <functional>
#include <iosfwd>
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

// Opens a series file for the run's records: a cold start starts it afresh; a restarted run keeps the
// records up to its start time (`hot_def.hotstarttime`) and `tol` after it, and appends to them (a missing
// file is started). `record_time` as above.
void open_series_file(std::ofstream& out, const std::string& file, const series_record_time& record_time,
                      double tol);
// printed_time_tolerance of the restart time.
double restart_time_tolerance(int digits);

// The time from which a restarted run writes its output, and with it the observation-cell and save-point
// rows: the restart time, or the last time the continued solution files hold when that is later (the run
// writes no output time the files already have).
double series_restart_hours();

// The record time of a file whose every non-blank line is one record beginning with its time.
bool first_item_time(const std::string& line, double& hours);

}  // namespace zefrin
