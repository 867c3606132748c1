// Hourly rain and evaporation of the explicit solver from its series file ("RF_FILENAME"): one record of
// rain and evaporation depth per hour of model time, applied to the new level of every active cell.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "explicit/exp_global_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_file.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

float exp_rain_level(float etanew, float zb, float a, float drydep) {
  const float level = etanew + a;
  if (a >= 0.0f) return level;
  // Evaporation stops at a tenth of the drying depth: the next step divides by the depth.
  const float floor = static_cast<float>(static_cast<double>(zb) + 0.1 * static_cast<double>(drydep));
  return std::max(level, std::min(etanew, floor));
}

void rain_evap() {
  exp_global_def_t& e = exp_global_def;
  exp_transport_def_t& tr = exp_transport_def;
  if (e.rfclock <= 3600.0f) return;
  // The clock keeps its excess over the hour, so records arrive hourly on average whatever the step.
  e.rfclock -= 3600.0f;
  if (!tr.rfstream) {
    tr.rfstream = std::make_shared<card_file>();
    if (!tr.rfstream->open(tr.rffile)) diag_lib::diag_print_error("Rain/evaporation file not found: " + tr.rffile);
  }
  card_file& f = *tr.rfstream;
  const int first = f.next_line_number();
  // Only blank lines left: the series has no record for this hour.
  bool ended = true;
  for (int k = first; k <= f.line_count() && ended; ++k)
    ended = f.line(k).find_first_not_of(" \t\r") == std::string::npos;
  if (ended) diag_lib::diag_print_error("Rain/evaporation file ended: " + tr.rffile);
  int status = io_ok;
  {
    list_reader r(f);
    r >> tr.rfrain >> tr.rfevap;
    status = r.status();
    r.finish();
  }
  if (status == io_end) diag_lib::diag_print_error("Rain/evaporation file ended: " + tr.rffile);
  if (status != io_ok)
    diag_lib::diag_print_error("Could not read the rain/evaporation file: " + tr.rffile,
                               "  Line " + std::to_string(first) + ": " + (first <= f.line_count() ? f.line(first) : ""),
                               "  Each record must hold the rain and the evaporation of the hour (m)");
  const float awet = tr.rfrain - tr.rfevap;
  const float adry = tr.rfrain * tr.rffracro;
  const int nc = geo_def.ncells;
  const auto iwet = std::as_const(flow_def.iwet).view();
  const auto zb = std::as_const(geo_def.zb).view();
  const auto etanew = e.etanew.view();
  const float drydep = e.drydep;
  // With salinity the salt stays while the cell's water changes by what its level gained (evaporation
  // stopped at the floor takes less).
  const bool salt = sal_def.calcsal;
  auto sc = tr.saltcell.view();
  kept_field<1> field = sal_field();
  const auto sal = std::as_const(sal_def.sal).view();
  const bool sus = exp_global_def.adeq_on;
  auto ad = tr.adsscell.view();
  const auto dx = std::as_const(geo_def.dx).view();
  const auto dy = std::as_const(geo_def.dy).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float old = etanew(i), a = iwet(i) == 1 ? awet : adry;
    etanew(i) = exp_rain_level(old, zb(i), a, drydep);
    if (!salt && !sus) continue;
    const float got = etanew(i) == old + a ? a : etanew(i) - old;
    if (salt) field.set(i, static_cast<double>(exp_rain_dilute_k(sal(i), sc(i).vol, got, dx(i) * dy(i))));
    if (sus) {
      // The suspended sediment stays while its water changes (the floor keeps the new volume above 0).
      const float v = ad(i).vol, vn = v + got * dx(i) * dy(i);
      ad(i).conc = ad(i).conc * v / vn;
      ad(i).vol = vn;
    }
  }
}

}  // namespace zefrin
