// The ASCII super, point and dataset files (see out_lib.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "output/out_def.h"
#include "output/out_lib.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/run_files.h"
#include "output/out_files.h"

namespace zefrin::out_lib {

namespace {

constexpr int object_id = 17255;

// Values per step: the active cells, and the ghost cells too in debug mode.
int value_count() { return diag_def.debug_mode ? geo_def.ncellsD : geo_def.ncells; }

// Grid angle in radians, with the constant the files have always been written with.
float angle_rad() { return geo_def.gridangle * deg2rad_f; }

[[noreturn]] void write_failed(std::string_view name, const std::string& file) {
  diag_lib::diag_print_error("Could not write dataset: ", name, "  File: " + file);
}

// Closes the stream and stops the run when anything written did not reach the file.
void close_or_stop(std::ofstream& out, std::string_view name, const std::string& file) {
  out.flush();
  const bool ok = static_cast<bool>(out);
  out.close();
  if (!ok || out.fail()) write_failed(name, file);
}

std::string sup_name(const std::string& prefix) { return rtrim_blanks(prefix) + "_sol.sup"; }

// Appends the "DATA" line of a new dataset file to the super file; a missing super file is started.
void add_to_sup(const std::string& prefix, const std::string& datfile) {
  const std::string sup = sup_name(prefix);
  if (!file_exists(sup)) write_sup_file(prefix);
  std::ofstream out(sup, std::ios::app | std::ios::binary);
  out << "DATA    \"" << datfile << "\"\n";
  close_or_stop(out, "super file", sup);
}

// Removes the closing "ENDDS" line so that the next step takes its place; false when the file does not
// end with one (then it is not a dataset file this writer started).
bool drop_last_endds(const std::string& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return false;
  std::ifstream in(file, std::ios::binary);
  const std::uintmax_t tail = size < 16 ? size : 16;
  in.seekg(static_cast<std::streamoff>(size - tail));
  std::string end(static_cast<std::size_t>(tail), '\0');
  in.read(end.data(), static_cast<std::streamsize>(tail));
  in.close();
  const std::string mark = "ENDDS\n";
  if (end.size() < mark.size() || end.compare(end.size() - mark.size(), mark.size(), mark) != 0) return false;
  // The line must stand alone.
  if (size > mark.size() && end.size() > mark.size() && end[end.size() - mark.size() - 1] != '\n') return false;
  std::filesystem::resize_file(file, size - mark.size(), ec);
  return !ec;
}

// True when the dataset file is to be started with this step: its first step of a cold start (an earlier
// run's file of the name is replaced, whenever the run's first output comes), or of a restart that finds no
// file to continue. Later steps, and a restart's first step into the file it continues, are appended.
bool begin_fresh(const std::string& file) {
  std::vector<std::string>& begun = out_def.dat_begun;
  if (std::find(begun.begin(), begun.end(), file) != begun.end()) return !file_exists(file);
  begun.push_back(file);
  return hot_def.coldstart || !file_exists(file);
}

// Opens the dataset file for one step: a new file with its header, or the old one after its last step.
std::ofstream open_step(const std::string& prefix, std::string_view name, std::string_view suffix, bool vector,
                        std::string& file) {
  file = rtrim_blanks(prefix) + "_" + rtrim_blanks(suffix) + ".dat";
  note_output(file, out_kind_of(out_kind::ascii_dataset).name);
  const int n = value_count();
  if (begin_fresh(file)) {
    std::ofstream out(file, std::ios::trunc | std::ios::binary);
    out << "DATASET\n"
        << "OBJTYPE \"scat2d\"\n"
        << (vector ? "BEGVEC\n" : "BEGSCL\n") << "OBJID " << ffmt::i(object_id, 5) << "\n"
        << "ND " << ffmt::i(n, 6) << "\n"
        << "NC " << ffmt::i(n, 6) << "\n"
        << "NAME \"" << rtrim_blanks(name) << "\"\n"
        << "RT_JULIAN " << ffmt::f(out_def.reftime, 15, 3) << "\n"
        << "TIMEUNITS hours\n";
    if (!out) write_failed(name, file);
    add_to_sup(prefix, file);
    return out;
  }
  if (!drop_last_endds(file)) write_failed(name, file);
  // A file continued by a restart: the super file set up anew at the start must name it again.
  const std::vector<std::string> listed = sup_data_files(prefix);
  if (std::find(listed.begin(), listed.end(), file) == listed.end()) add_to_sup(prefix, file);
  std::ofstream out(file, std::ios::app | std::ios::binary);
  if (!out) write_failed(name, file);
  return out;
}

}  // namespace

std::vector<std::string> sup_data_files(const std::string& prefix) {
  std::vector<std::string> files;
  std::ifstream in(sup_name(prefix));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("DATA", 0) != 0) continue;
    const auto a = line.find('"');
    const auto b = a == std::string::npos ? a : line.find('"', a + 1);
    if (b != std::string::npos) files.push_back(line.substr(a + 1, b - a - 1));
  }
  return files;
}

int dat_drop_steps_from(const std::string& file, double hours) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::ostringstream kept;
  std::string line;
  int dropped = 0;
  bool cut = false;
  while (std::getline(in, line)) {
    if (!cut && line.rfind("TS ", 0) == 0) {
      std::istringstream r(line.substr(3));
      int flag = 0;
      double t = 0.0;
      cut = (r >> flag >> t) && t > hours + 0.01 / 3600.0;
    }
    if (cut) {
      if (line.rfind("TS ", 0) == 0) ++dropped;
      continue;
    }
    kept << line << "\n";
  }
  in.close();
  if (dropped == 0) return 0;
  // The file ends with its last kept step closed, as a continued file must.
  std::string text = kept.str();
  if (text.size() < 6 || text.compare(text.size() - 6, 6, "ENDDS\n") != 0) text += "ENDDS\n";
  std::ofstream out(file, std::ios::trunc | std::ios::binary);
  out << text;
  close_or_stop(out, "dataset", file);
  return dropped;
}

std::string sci12_5(float v) { return ffmt::es(v, 12, 5); }
std::string fix12_0(float v) { return ffmt::f(v, 12, 0); }

void write_sup_file(const std::string& prefix) {
  const std::string file = sup_name(prefix);
  note_output(file, out_kind_of(out_kind::super_list).name);
  std::ofstream out(file, std::ios::trunc | std::ios::binary);
  out << "SUPER\n"
      << "SCAT2D\t\"" << rtrim_blanks(prefix) << ".xy\"\n";
  close_or_stop(out, "super file", file);
}

void write_xy_file(const std::string& prefix, const std::string& setname) {
  const geo_def_t& g = geo_def;
  const std::string file = rtrim_blanks(prefix) + ".xy";
  const int n = value_count();
  const float a = angle_rad();
  const float ca = std::cos(a), sa = std::sin(a);
  note_output(file, out_kind_of(out_kind::cell_centres).name);
  std::ofstream out(file, std::ios::trunc | std::ios::binary);
  out << "SCAT2D\n"
      << "BEGSET\n"
      << "NAME  \"" << rtrim_blanks(setname) << "\"\n"
      << "ID " << ffmt::i(object_id, 5) << "\n"
      << "DELEV 0.0\n"
      << "IXY " << ffmt::i(n, 6) << "\n";
  for (int i = n; i >= 1; --i) {
    const float xg = g.xorigin + g.x(i) * ca - g.y(i) * sa;
    const float yg = g.yorigin + g.x(i) * sa + g.y(i) * ca;
    out << ffmt::i(i, 8) << " " << ffmt::f(xg, 12, 4) << " " << ffmt::f(yg, 12, 4) << "\n";
  }
  out << "ENDSET\n";
  close_or_stop(out, "point file", file);
}

void write_scal_dat_file(const std::string& prefix, std::string_view name, std::string_view suffix,
                         const array1<float>& values) {
  std::string file;
  std::ofstream out = open_step(prefix, name, suffix, false, file);
  const int n = value_count();
  out << "TS 0 " << ffmt::f(zefrin_def.timehrs, 12, 4) << "\n";
  for (int i = 1; i <= n; ++i) out << (std::isnan(values(i)) ? fix12_0(-999.0f) : sci12_5(values(i))) << "\n";
  out << "ENDDS\n";
  close_or_stop(out, name, file);
}

void write_vec_dat_file(const std::string& prefix, std::string_view name, std::string_view suffix,
                        const array1<float>& x, const array1<float>& y) {
  std::string file;
  std::ofstream out = open_step(prefix, name, suffix, true, file);
  const int n = value_count();
  const float a = angle_rad();
  const float ca = std::cos(a), sa = std::sin(a);
  out << "TS 0 " << ffmt::f(zefrin_def.timehrs, 12, 4) << "\n";
  for (int i = 1; i <= n; ++i) {
    // Only the x component is tested: a value without it is missing as a whole.
    if (std::isnan(x(i))) {
      out << fix12_0(-999.0f) << fix12_0(-999.0f) << "\n";
    } else {
      const float xr = x(i) * ca - y(i) * sa;
      const float yr = x(i) * sa + y(i) * ca;
      out << sci12_5(xr) << " " << sci12_5(yr) << "\n";
    }
  }
  out << "ENDDS\n";
  close_or_stop(out, name, file);
}

void veska_write_dat_scal(const std::string& supprefix, std::string_view suffix, const std::string& datprefix,
                          double reftime, double time, int nvalues, int nnodes, const array1<float>& values,
                          const array1<int>* active) {
  const std::string name = rtrim_blanks(datprefix);
  const std::string file = name + "_" + rtrim_blanks(suffix) + ".dat";
  // A count beyond the arrays would read past them.
  if (nvalues < 0 || nvalues > values.size() || (active != nullptr && nvalues > active->size()))
    diag_lib::diag_print_error("Dataset value count exceeds the values given: " + std::to_string(nvalues),
                               "  File: " + file);
  std::ofstream out;
  if (begin_fresh(file)) {
    out.open(file, std::ios::trunc | std::ios::binary);
    out << "DATASET\n"
        << "OBJTYPE \"scat2d\"\n"
        << "BEGSCL\n"
        << "OBJID " << ffmt::i(object_id, 5) << "\n"
        << "ND " << ffmt::i(nnodes, 6) << "\n"
        << "NC " << ffmt::i(nnodes, 6) << "\n"
        << "NAME \"" << name << "\"\n"
        << "RT_JULIAN " << ffmt::f(reftime, 15, 3) << "\n"
        << "TIMEUNITS\n";
    if (!out) write_failed(name, file);
    add_to_sup(supprefix, file);
  } else {
    if (!drop_last_endds(file)) write_failed(name, file);
    out.open(file, std::ios::app | std::ios::binary);
    if (!out) write_failed(name, file);
  }
  out << "TS " << (active != nullptr ? "1" : "0") << " " << ffmt::f(time, 12, 4) << "\n";
  if (active != nullptr)
    for (int i = 1; i <= nvalues; ++i) out << ffmt::i((*active)(i), 1) << "\n";
  for (int i = 1; i <= nvalues; ++i) out << (std::isnan(values(i)) ? fix12_0(-999.0f) : sci12_5(values(i))) << "\n";
  out << "ENDDS\n";
  close_or_stop(out, name, file);
}

}  // namespace zefrin::out_lib
