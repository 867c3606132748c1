// The Tecplot snapshot and history files (see out_lib.h): block format, one zone of one-dimensional
// points over the active cells.
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "output/out_def.h"
#include "output/out_files.h"
#include "output/out_lib.h"
#include "output/series_files.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "temperature/heat_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"

namespace zefrin::out_lib {

namespace {

constexpr int per_line = 6;

// Shortest text that reads back as the same float.
std::string num(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// One block: every record begins with a blank, values separated by blanks.
template <class F>
void block(std::vector<std::string>& out, int n, F value) {
  std::string line;
  for (int i = 1; i <= n; ++i) {
    line += " " + value(i);
    if (i % per_line == 0 || i == n) {
      out.push_back(line);
      line.clear();
    }
  }
}

void real_block(std::vector<std::string>& out, int n, const array1<float>& a) {
  block(out, n, [&](int i) { return num(a(i)); });
}

bool wind_on() { return met_def.windcurve || met_def.windfield; }

[[noreturn]] void tecplot_failed(const std::string& file) {
  diag_lib::diag_print_error("Could not write dataset: ", "Tecplot zone", "  File: " + file);
}

void write_lines(std::ofstream& out, const std::vector<std::string>& lines, const std::string& file) {
  if (!out) tecplot_failed(file);
  for (const std::string& l : lines) out << l << "\n";
  out.flush();
  const bool ok = static_cast<bool>(out);
  out.close();
  if (!ok || out.fail()) tecplot_failed(file);
}

}  // namespace

std::vector<std::string> tecplot_zone_lines(bool history) {
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  const int n = g.ncells;
  std::vector<std::string> out;
  out.emplace_back(" title= \"ZEFRIN2D Results\"");
  out.emplace_back(" variables = \"x\",\"y\",\"u\",\"v\",");
  out.emplace_back(" \"uv\",\"h\",\"zs\",\"zb\",\"taub\",\"vis\",\"iwet\"");
  if (sed_def.sedtrans) out.emplace_back(" ,\"sed\"");
  if (sal_def.calcsal) out.emplace_back(" ,\"sal\"");
  if (heat_def.calcheat) out.emplace_back(" ,\"temperature\"");
  // Inline waves only, and only once their fields exist.
  const bool waves = zefrin_def.noptset == optset_inline_waves && wave_flowgrid_def.Whgt.allocated();
  if (waves)
    out.emplace_back(history
                         ? " ,\"wavestrx\",\"wavestry\",  \"waveh\",\"wavet\",\"waveob\",\"wavangle\",\"wavediss\""
                         : " ,\"wavestrx\",\"wavestry\", \"waveh\",\"wavet\",\"waveob\",\"waveangle\",\"wavediss\"");
  if (wind_on()) out.emplace_back(" ,\"tauwindx\",\"tauwindy\"");
  if (met_def.presfield) out.emplace_back(" ,\"pressatm\"");
  if (history)
    out.push_back(" zone t=\"" + num(zefrin_def.timesec / 3600.0f) + "\",    f=block,");
  else
    out.emplace_back(" zone f=block,");
  out.push_back(" i = " + std::to_string(n));

  real_block(out, n, g.x);
  real_block(out, n, g.y);
  real_block(out, n, f.u);
  real_block(out, n, f.v);
  real_block(out, n, f.uv);
  real_block(out, n, f.h);
  block(out, n, [&](int i) { return num(f.p(i) * f.gravinv); });
  real_block(out, n, g.zb);
  // Until the friction component sets the bed shear stress it is zero.
  block(out, n, [&](int i) { return fric_def.taubm.allocated() ? num(fric_def.taubm(i)) : std::string("0"); });
  real_block(out, n, f.vis);
  block(out, n, [&](int i) { return std::to_string(f.iwet(i)); });
  if (sed_def.sedtrans) real_block(out, n, sed_def.Ct);
  if (sal_def.calcsal) real_block(out, n, sal_def.sal);
  if (heat_def.calcheat) real_block(out, n, heat_def.heat);
  if (waves) {
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    real_block(out, n, w.wavestrx);
    real_block(out, n, w.wavestry);
    real_block(out, n, w.Whgt);
    real_block(out, n, w.Wper);
    real_block(out, n, w.Worb);
    real_block(out, n, w.waveangle);
    real_block(out, n, w.wavediss);
  }
  if (wind_on()) {
    real_block(out, n, met_def.tauwindx);
    real_block(out, n, met_def.tauwindy);
  }
  if (met_def.presfield) real_block(out, n, met_def.pressatm);
  return out;
}

void write_tecplot_dat() {
  std::ofstream out(out_def.tecfiledat, std::ios::trunc | std::ios::binary);
  write_lines(out, tecplot_zone_lines(false), out_def.tecfiledat);
}

namespace {

// A zone of the history begins with its title line; its time is on its "zone" line, a few lines on.
std::vector<double> zone_times(const std::string& file) {
  std::vector<double> times;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  const std::string mark = " zone t=\"";
  while (std::getline(in, line))
    if (line.rfind(mark, 0) == 0) times.push_back(std::strtod(line.c_str() + mark.size(), nullptr));
  return times;
}

// A continued run keeps the zones of the run it continues up to its restart.
void continue_history(const std::string& file) {
  const std::vector<double> times = zone_times(file);
  std::size_t zone = 0;
  const series_record_time record = [&](const std::string& line, double& hours) {
    if (line.rfind(" title=", 0) != 0) return false;
    // A title without its zone line (a run killed while writing it) is later than any.
    hours = zone < times.size() ? times[zone] : 1e300;
    ++zone;
    return true;
  };
  keep_records(out_kind::tecplot_history, file, record, continued_until() + restart_time_tolerance(7));
}

}  // namespace

void write_tecplot_his() {
  // Step 0 of a run starts the history afresh; a run that starts later (or any later zone) appends, a
  // continued run after the zones up to its restart.
  if (!out_def.tecplot_his_started && zefrin_def.ntime != 0) continue_history(out_def.tecfilehis);
  const bool fresh = !out_def.tecplot_his_started && zefrin_def.ntime == 0;
  std::ofstream out(out_def.tecfilehis, (fresh ? std::ios::trunc : std::ios::app) | std::ios::binary);
  out_def.tecplot_his_started = true;
  write_lines(out, tecplot_zone_lines(true), out_def.tecfilehis);
}

}  // namespace zefrin::out_lib
