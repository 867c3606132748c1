#include "stacking/card_inputs.h"

#include <string>

#include "boundaries/bnd_def.h"
#include "dredge/dredge_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "output/hotstart_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "steering/steering_def.h"
#include "structures/struct_def.h"
#include "temperature/heat_def.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"
#include "vegetation/veg_def.h"
#include "waves/wave_inputs.h"

namespace zefrin {

namespace {

// The files of one list of boundary records: the boundary-ID file and, where the record has them, the
// files of its series.
template <class Records, class In>
void note_boundary_files(const Records& list, const In& in) {
  if (!list.allocated()) return;
  for (int k = list.lbound(); k <= list.ubound(); ++k) {
    const auto& r = list(k);
    in(r.bidfile);
    if constexpr (requires { r.datafile; }) in(r.datafile);
    if constexpr (requires { r.datafilevel; }) in(r.datafilevel);
  }
}

}  // namespace

void note_card_inputs() {
  const std::string folder = rtrim_blanks(zefrin_def.flowpath);
  const auto in = [&folder](const std::string& name) { note_input_in(name, folder); };

  const geo_def_t& g = geo_def;
  for (const std::string* f : {&g.grdfile, &g.telfile, &g.bathyfile, &g.latfile, &g.lonfile}) in(*f);
  in(zefrin_def.mpfile);
  in(fric_def.fricfile);
  if (!hot_def.coldstart) in(hot_def.icfile);

  const sed_def_t& s = sed_def;
  for (const std::string* f : {&s.hardfile, &s.adaptfile, &s.sedbndfile, &s.sedsrcfile}) in(*f);
  if (s.bedlay.allocated())
    for (int k = s.bedlay.lbound(); k <= s.bedlay.ubound(); ++k) {
      const bedlayer_type& b = s.bedlay(k);
      in(b.thickfile);
      in(b.fracfile);
      if (b.pctds.allocated())
        for (int j = b.pctds.lbound(); j <= b.pctds.ubound(); ++j) in(b.pctds(j).file);
    }

  const struct_def_t& t = struct_def;
  for (const std::string* f : {&t.rmfile, &t.rmdiamfile, &t.rmporofile, &t.rmbasefile, &t.rmmethodfile}) in(*f);

  const dredge_def_t& d = dredge_def;
  if (d.dredge_operations.allocated())
    for (int k = d.dredge_operations.lbound(); k <= d.dredge_operations.ubound(); ++k) {
      const dredge_operation_type& op = d.dredge_operations(k);
      in(op.depthfile);
      if (op.placefile.allocated())
        for (int j = op.placefile.lbound(); j <= op.placefile.ubound(); ++j) in(op.placefile(j));
    }

  const steering_def_t& w = steering_def;
  for (const std::string* f : {&w.wavhgtfile, &w.wavperfile, &w.wavdirfile, &w.wavdissfile, &w.wavstrfile}) in(*f);

  in(veg_def.veg_densfile);
  for (const std::string* f : {&heat_def.heaticfile, &heat_def.heatscatfile}) in(*f);
  if (heat_def.heatstr.allocated())
    for (int k = heat_def.heatstr.lbound(); k <= heat_def.heatstr.ubound(); ++k) in(heat_def.heatstr(k).curvefile);
  for (const std::string* f : {&sal_def.salicfile, &sal_def.salscatfile}) in(*f);
  if (sal_def.salstr.allocated())
    for (int k = sal_def.salstr.lbound(); k <= sal_def.salstr.ubound(); ++k) in(sal_def.salstr(k).curvefile);

  const met_def_t& m = met_def;
  for (const std::string* f : {&m.windfile, &m.presfile, &m.metxyfile, &m.rainevapfile, &m.rainfile, &m.evapfile})
    in(*f);
  if (m.metsta.allocated())
    for (int k = m.metsta.lbound(); k <= m.metsta.ubound(); ++k) in(m.metsta(k).file);

  in(exp_transport_def.cohbcfile);
  in(exp_transport_def.rffile);

  // The boundary strings' files and a nested run's parent: its control, grid and solution files.
  const bnd_def_t& b = bnd_def;
  note_boundary_files(b.fluxbnd, in);
  note_boundary_files(b.tidalbnd, in);
  note_boundary_files(b.singlewsebnd, in);
  note_boundary_files(b.multiwsebnd, in);
  note_boundary_files(b.multiwsevelbnd, in);
  note_boundary_files(b.xshorebnd, in);
  note_boundary_files(b.nestwsebnd, in);
  note_boundary_files(b.nestwsevelbnd, in);
  note_boundary_files(b.tdbwsebnd, in);
  note_boundary_files(b.tdbwsevelbnd, in);
  if (b.parsim.allocated())
    for (int k = b.parsim.lbound(); k <= b.parsim.ubound(); ++k) {
      const parsim_type& p = b.parsim(k);
      for (const std::string* f : {&p.pctlfile, &p.pgridfile, &p.pwsefile, &p.pvelfile}) in(*f);
    }

  note_wave_inputs();
}

}  // namespace zefrin
