// Readers of the meteorological input files: one record of a field file per call, and the yearly
// standard station files. Field readers return status 0 for a record read, a negative value at the end of
// the file (which they close, warning once), and -4 for a file already closed, leaving everything as it
// was.
#pragma once

#include <string>

#include "input/card_file.h"
#include "utilities/arrays.h"

namespace zefrin::met_lib {

// Oceanweather wind: snapshot header (date in columns 69-80), then the x and y blocks of nrow x ncol
// values in array order (rows fastest). time: hours from the start. Status -1 header, -2/-3 x/y block.
void read_wind_owi(card_file& f, bool& open, int nrow, int ncol, float& time, array2<float>& u, array2<float>& v,
                   int& status);
// Oceanweather pressure in hPa, returned in Pa. Status -1 header, -2 block.
void read_pres_owi(card_file& f, bool& open, int nrow, int ncol, float& time, array2<float>& p, int& status);
// Fleet wind: a date line (yyyymmddhh), then one speed per line and one direction (from, clockwise from
// north) per line, row by row; returned as components. A line that is not a number ends the run.
void read_met_spddir(card_file& f, bool& open, int nrow, int ncol, float& time, array2<float>& u, array2<float>& v,
                     int& status);
// Wind-and-pressure or stress-and-pressure: one line of x, y, pressure per point, row by row; each record
// is increment hours after the previous one. A line without three numbers ends the run.
void read_met_uvp(card_file& f, bool& open, int nrow, int ncol, float& time, array2<float>& u, array2<float>& v,
                  array2<float>& p, float increment, int& status);

// Blended Sea Winds (format 1, which no setting selects; nothing in a run reaches these): the 6-hourly
// record at or after time (hours from the start) from the daily file prefix + yyyymmdd (prefix: its folder
// and the leading part of its name), the x and y components of u's and v's size (1440 x 719 points for the
// real files) read from big-endian framed records; time becomes the record's own. Status 0; a missing file
// or a short or malformed record ends the run.
void read_blended_winds(const std::string& prefix, float& time, array2<float>& u, array2<float>& v, int& status);
// The daily file of a date.
std::string blended_winds_file(const std::string& prefix, int year, int month, int day);
// Hours from the start of the run of the last record time (00, 06, 12 or 18 h) at or before the start: 0 or
// negative.
float blended_record_before_start();

// Yearly standard station files folder + station + "h" + yyyy + ".txt" covering the days tstart..tend:
// times in hours after tstart (records within the hour before the start at 0), speed (m/s) and direction
// (degrees) of the valid records. pressure is filled when given.
void read_stdmetfile(const std::string& station, const std::string& folder, float tstart, float tend, int& n,
                     array1<float>& times, array1<float>& speed, array1<float>& direction,
                     array1<float>* pressure = nullptr);

// The first n values of a series read from an ORVID file (property what of the dataset at path): a value
// that is not a finite number stops the run naming file, path, property, index and value, as the text
// readers do at their line.
void check_series_finite(const std::string& file, const std::string& path, const std::string& what, int n,
                         const array1<float>& a);

}  // namespace zefrin::met_lib
