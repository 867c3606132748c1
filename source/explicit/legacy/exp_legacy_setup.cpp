// Set-up of the explicit solver's own sediment step: the derived settings of its formulations (grain size,
// critical Shields parameter, the constants of the formulas, the bulking factor of the bed), its arrays and
// clocks, the records of the advection-diffusion and cohesive models, the cohesive boundary file and the
// sediment block of the set-up summary.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/exp_text.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_file.h"
#include "output/out_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_morph.h"
#include "utilities/diag_lib.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

// A real of a free-format console line.
std::string free_text(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.7g", static_cast<double>(v));
  return b;
}

// One record of the cohesive boundary file: the time (hours) and one concentration (mg/l) per flux
// string, turned into volume fractions.
void read_cohes_record(card_file& f, int nflux, float rhosed, float& t, array2<float>& conc, int row) {
  const int first = f.next_line_number();
  int status = io_ok;
  {
    list_reader r(f);
    r >> t;
    for (int k = 1; k <= nflux; ++k) r >> conc(row, k);
    status = r.status();
    r.finish();
  }
  if (status == io_end)
    diag_lib::diag_print_error("Cohesive boundary file ended: " + f.name(),
                               "  A record for the model time is missing after line " + std::to_string(first - 1));
  if (status != io_ok)
    diag_lib::diag_print_error("Could not read the cohesive boundary file: " + f.name(),
                               "  Line " + std::to_string(first) + ": " + (first <= f.line_count() ? f.line(first) : ""),
                               "  Each record must hold the time (hours) and one concentration (mg/l) per flux string (" +
                                   std::to_string(nflux) + ")");
  // A value no water holds (a missing-value marker, a unit slip) stops at its record: a concentration below
  // zero or beyond the mud itself (1e6 mg/l), a time that is not a number.
  constexpr float conc_bound = 1.0e6f;  // mg/l
  const auto invalid = [&](const std::string& what) {
    diag_lib::diag_print_error("Invalid cohesive boundary series: " + what, "  File: " + f.name(),
                               "  Line " + std::to_string(first) + ": " + (first <= f.line_count() ? f.line(first) : ""));
  };
  if (!std::isfinite(t)) invalid("the time is not a finite number");
  for (int k = 1; k <= nflux; ++k) {
    const float c = conc(row, k);
    if (!(std::isfinite(c) && c >= 0.0f && c <= conc_bound))
      invalid("the concentration of flux string " + std::to_string(k) + " is not from 0 to " + free_text(conc_bound) +
              " mg/l: " + free_text(c));
  }
  for (int k = 1; k <= nflux; ++k) conc(row, k) = conc(row, k) / (1000.0f * rhosed);
}

void open_cohes_bc_file(const std::function<int(int, bool)>& string_cell) {
  exp_legacy_def_t& l = exp_legacy_def;
  exp_global_def_t& e = exp_global_def;
  const exp_transport_def_t& tr = exp_transport_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const geo_def_t& g = geo_def;
  const int nflux = x.nflux, nc = g.ncells;
  e.lastunit = e.lastunit + 1;
  l.cohbcunit = e.lastunit;
  l.cohbcstream = std::make_shared<card_file>();
  card_file& f = *l.cohbcstream;
  if (!f.open(tr.cohbcfile))
    diag_lib::diag_print_error("Cohesive boundary file not found: " + tr.cohbcfile, "  Card: COHES_FLOW_BC_INPUT");
  std::string header;
  f.read_line(header);
  l.cohbctime.allocate(2);
  l.cohbcconc.allocate(2, nflux);
  const float rhosed = sed_def.rhosed;
  read_cohes_record(f, nflux, rhosed, l.cohbctime(1), l.cohbcconc, 1);
  read_cohes_record(f, nflux, rhosed, l.cohbctime(2), l.cohbcconc, 2);
  // The interpolation divides by the difference of the two times until the clock passes the second.
  if (!(l.cohbctime(2) > l.cohbctime(1)))
    diag_lib::diag_print_error("Cohesive boundary file: the first two records must have increasing times",
                               "  File: " + f.name(),
                               "  Times: " + free_text(l.cohbctime(1)) + " and " + free_text(l.cohbctime(2)) + " hours");
  l.fluxcellmax = 0;
  for (int k = 1; k <= nflux; ++k) l.fluxcellmax = std::max(l.fluxcellmax, x.fluxdir(k).nfaces);
  l.cohbccell.allocate(nflux, std::max(l.fluxcellmax, 1));
  // The cell that stands for the string: the ghost outside its boundary face.
  l.ghostface.allocate(std::max(g.ncellsD - nc, 1));
  l.ghostface.fill(0);
  for (int k = 1; k <= nflux; ++k) {
    const exp_fluxdir_type& d = x.fluxdir(k);
    for (int j = 1; j <= d.nfaces; ++j) {
      const int m = d.faces(j);
      const int c = string_cell(m, d.ydir);
      l.cohbccell(k, j) = c;
      // The Cartesian cohesive passes make the fluxes of these ghost faces themselves.
      if (g.igridtype == gridtype_cart && m > nc) l.ghostface(m - nc) |= d.ydir ? 2 : 1;
    }
  }
}

}  // namespace

void prestart_legacy() {
  exp_global_def_t& e = exp_global_def;
  exp_legacy_def_t& l = exp_legacy_def;
  const sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  diag_lib::diag_console_line(" isedform = " + std::to_string(e.isedform));
  diag_lib::diag_console_line(" dtsed = " + free_text(e.dtsed));
  diag_lib::diag_console_line(" dtmorph = " + free_text(e.dtmorph));
  // The common porosity stays as read (the library and dredging read it); the step keeps its own factor.
  l.bulk = 1.0f / (1.0f - s.poro);
  // One grain size: the first size class with sediment transport on, else the grain-size card or fine sand.
  if (s.sedtrans && s.vard50)
    diag_lib::diag_print_error("The explicit sediment formulations need one grain size over the grid",
                               "  Remove the grain-size dataset or the card SED_TRAN_FORMULATION");
  if (s.sedtrans && s.sedclass.allocated() && s.sedclass.size() >= 1)
    l.d50 = s.sedclass(1).diameter / 1000.0f;
  else
    l.d50 = s.singlesize && s.grainsize > 0.0f ? s.grainsize / 1000.0f : 0.0002f;
  // The sediment set-up turns the repose angle into its tangent only with sediment transport on.
  l.tanrepose = s.sedtrans ? s.a_repose : std::tan(s.a_repose * deg2rad_f);
  e.dstar = static_cast<float>(exp_dstar(static_cast<double>(l.d50), static_cast<double>(s.rhosed),
                                         static_cast<double>(f.rhow), static_cast<double>(f.grav),
                                         static_cast<double>(f.viskin)));
  e.thetacr = static_cast<float>(exp_thetacr_sw(static_cast<double>(e.dstar)));
  e.dcoeffd = static_cast<double>(s.dcoeff);
  out_def_t& o = out_def;
  switch (e.isedform) {
    case 1:
      e.watanabe_on = true;
      o.out_fracsusp = o.out_conc = o.out_capac = false;
      e.awatrg = static_cast<double>(e.awatanabe) / (static_cast<double>(f.rhow) * static_cast<double>(f.grav));
      break;
    case 2:
      e.lundkamo_on = true;
      o.out_fracsusp = o.out_conc = o.out_capac = false;
      break;
    case 3:
      e.adeq_on = true;
      o.out_capac = false;
      break;
    default:
      e.calccohes = true;
      break;
  }
  e.rhohalf = 0.5 * static_cast<double>(f.rhow);
  e.rhoeighth = 0.125 * static_cast<double>(f.rhow);
  e.twopi = twopi_fd;
}

void initialize_legacy_transport() {
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  // A boundary face is the west or south face of its cell: a ghost's on the north and east sides.
  initialize_legacy_transport(g.dx, g.dy, [&g, nc](int m, bool ydir) { return m > nc ? m : g.cell2cell(ydir ? 3 : 4, m); });
}

void initialize_legacy_transport(const array1<float>& dx, const array1<float>& dy,
                                 const std::function<int(int, bool)>& string_cell) {
  const exp_global_def_t& e = exp_global_def;
  exp_legacy_def_t& l = exp_legacy_def;
  exp_transport_def_t& tr = exp_transport_def;
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  auto volume = [&](int i) { return (f.eta(i) - g.zb(i)) * dx(i) * dy(i); };
  if (e.legacysed) {
    // The hard bottom holds on this road too: read here when the sediment library has not set it up.
    if (s.hardbottom && !s.hardzb.allocated()) hardbottom_init();
    if (s.nhardbot > 0) {
      l.moundpor.allocate(nd);
      l.moundpor = 1.0f;
    }
    for (array1<float>* a : {&l.qsedx, &l.qsedy, &l.dzbsum, &l.avx, &l.avy}) a->allocate(nd);
    // The legacy morphology keeps the bed's 8-byte master: the sediment library's is not held on its road.
    l.zbd.allocate(nd);
    for (int i = 1; i <= nd; ++i) l.zbd(i) = static_cast<double>(g.zb(i));
    s.zbd.deallocate();
    s.zbd1.deallocate();
    tr.dtsedacc = 0.0f;
    l.dtmorphacc = 0.0f;
    for (array1<float>* a : {&s.qtx, &s.qty})
      if (!a->allocated()) a->allocate(nd);
    if (e.adeq_on) {
      if (!tr.adsscell.allocated()) tr.adsscell.allocate(nd);
      for (int i = 1; i <= nd; ++i) {
        tr.adsscell(i) = adss_type{};
        tr.adsscell(i).vol = volume(i);
      }
      for (array1<float>* a : {&s.Ct, &s.rs})
        if (!a->allocated()) a->allocate(nd);
    }
    if (!tr.trqx.allocated()) tr.trqx.allocate(nd);
    if (!tr.trqy.allocated()) tr.trqy.allocate(nd);
  }
  if (e.calccohes) {
    exp_neighbour_lags(g.cell2cell, g.ncells, l.lag_ahead, l.lag_behind);
    l.cohescell.allocate(nd);
    for (int i = 1; i <= nd; ++i) {
      cohes_type& c = l.cohescell(i);
      c = cohes_type{};
      c.vol = static_cast<double>(volume(i));
      c.tce = tr.cohes_tcero;
      c.tcd = tr.cohes_tcdep;
      if (!tr.cohes_tcvar) continue;
      // The table runs from the deepest row to the shallowest; beyond either end its end row holds.
      const int n = tr.cohes_ntcrit;
      const float z = -g.zb(i);
      const auto& zt = tr.cohes_tcztab;
      if (zt(1) <= z) {
        c.tce = tr.cohes_tcetab(1);
        c.tcd = tr.cohes_tcdtab(1);
      }
      for (int r = 1; r <= n - 1; ++r) {
        if (!(zt(r) >= z && z > zt(r + 1))) continue;
        const float w = (z - zt(r + 1)) / (zt(r) - zt(r + 1));
        c.tce = tr.cohes_tcetab(r + 1) + w * (tr.cohes_tcetab(r) - tr.cohes_tcetab(r + 1));
        c.tcd = tr.cohes_tcdtab(r + 1) + w * (tr.cohes_tcdtab(r) - tr.cohes_tcdtab(r + 1));
      }
      if (zt(n) >= z) {
        c.tce = tr.cohes_tcetab(n);
        c.tcd = tr.cohes_tcdtab(n);
      }
    }
    float emax = 0.0f, emin = 9999.0f, dmax = 0.0f, dmin = 9999.0f;
    for (int i = 1; i <= nd; ++i) {
      emax = std::max(emax, l.cohescell(i).tce);
      emin = std::min(emin, l.cohescell(i).tce);
      dmax = std::max(dmax, l.cohescell(i).tcd);
      dmin = std::min(dmin, l.cohescell(i).tcd);
    }
    diag_lib::diag_console_line(" " + free_text(emax) + " " + free_text(emin));
    diag_lib::diag_console_line(" " + free_text(dmax) + " " + free_text(dmin));
  }
  // Without flux strings the boundary file has nothing to feed.
  if (exp_bndcond_def.nflux == 0) {
    tr.cohflowbc = false;
  } else if (tr.cohflowbc) {
    open_cohes_bc_file(string_cell);
  }
}

void exp_neighbour_lags(const array2<int>& cell2cell, int ncells, int& ahead, int& behind) {
  ahead = behind = 0;
  for (int i = 1; i <= ncells; ++i) {
    for (int k = 1; k <= 4; ++k) {
      const int nb = cell2cell(k, i);
      if (nb < 1 || nb > ncells) continue;
      // West and south neighbours (k 3, 4) are read by the second pass, east and north ones by the third.
      if (k >= 3) {
        ahead = std::max(ahead, nb - i);
        behind = std::max(behind, i - nb);
      } else {
        behind = std::max(behind, nb - i);
        ahead = std::max(ahead, i - nb);
      }
    }
  }
}

std::vector<std::string> legacy_status_lines() {
  const exp_global_def_t& e = exp_global_def;
  const sed_def_t& s = sed_def;
  std::vector<std::string> l;
  if (e.isedform != 1) return l;
  l.emplace_back(" SEDIMENT TRANSPORT");
  l.emplace_back("  WATANABE formulation");
  l.push_back(exp_col40("  Sediment Density      - " + exp_fixed(static_cast<double>(s.rhosed), 2),
                       "Water Density       - " + exp_fixed(static_cast<double>(flow_def.rhow), 2)));
  l.push_back(exp_col40("  Theta Critical          - " + exp_fixed(static_cast<double>(e.thetacr), 2),
                       "A0 parameter          - " + exp_fixed(static_cast<double>(e.awatanabe), 2)));
  l.push_back("  Morphology Accel. Factor - " + exp_fixed(static_cast<double>(s.scalemorph), 2));
  l.push_back("  Porosity                - " + exp_fixed(static_cast<double>(s.poro), 2));
  const std::string sed = "  Timestep: Sed Transport - " + exp_fixed(static_cast<double>(e.dtsed), 3) + " s";
  if (e.dtmorph < 900.0f)
    l.push_back(exp_col40(sed, "Morphology Update   - " + exp_fixed(static_cast<double>(e.dtmorph), 2) + " s"));
  else
    l.push_back(exp_col40(sed, "Morphology Update   -   " + exp_fixed(static_cast<double>(e.dtmorph) / 3600.0, 2) + " hr"));
  l.emplace_back("");
  return l;
}

}  // namespace zefrin
