// Discharges through the structures from the water levels on their two sides, and their record after
// each step: the "fort.107" / "fort.207" (tide gates) and "fort.108" / "fort.208" (weirs) files and the
// culvert lines of the message service.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/out_files.h"
#include "output/series_files.h"
#include "structures/struct_def.h"
#include "structures/struct_lib.h"
#include "structures/struct_read.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin {

side_levels struct_side_levels(int c, int bayside, int seaside) {
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  float bay = 0.0f, sea = 0.0f;
  int nbay = 0, nsea = 0;
  side_levels out;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int d = g.facedir(k, c);
    if (d != bayside && d != seaside) continue;
    const int nb = g.cell2cell(k, c);
    const float z = f.p(nb) * f.gravinv;
    if (f.iwet(nb) == 0) out.wet = 0.0f;
    if (d == bayside) {
      bay += z;
      ++nbay;
    } else {
      sea += z;
      ++nsea;
    }
  }
  // struct_init makes sure that every gate and weir cell has a face on each side.
  out.bay = nbay > 0 ? bay / static_cast<float>(nbay) : 0.0f;
  out.sea = nsea > 0 ? sea / static_cast<float>(nsea) : 0.0f;
  return out;
}

bool gate_one_way(int i) { return struct_def.tgoptype(i) == tg_op_ebb; }

float struct_face_width(int c, int k, int bayside, int seaside) {
  const geo_def_t& g = geo_def;
  const int d = g.facedir(k, c);
  const float s = g.ds(k, c);
  if (d != bayside && d != seaside) return s;
  float bay = 0.0f, sea = 0.0f;
  for (int j = 1; j <= g.ncface(c); ++j) {
    const int e = g.facedir(j, c);
    if (e == bayside)
      bay += g.ds(j, c);
    else if (e == seaside)
      sea += g.ds(j, c);
  }
  if (bay == sea || bay <= 0.0f || sea <= 0.0f) return s;
  return s * (std::min(bay, sea) / (d == bayside ? bay : sea));
}

namespace {

// Method-1 gates and weirs: the unit discharge of every cell from scratch; open(m) = false shuts a cell.
template <class Flow, class Open>
void sided_flux(struct_read::sided_kind k, Open open, Flow flow) {
  for (int i = 1; i <= k.count; ++i) {
    if (k.meth(i) != struct_meth_out) continue;
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      struct_lib::structure_flow r;
      if (open(m)) {
        const int c = k.cell(m);
        const side_levels z = struct_side_levels(c, k.bayside(i), k.seaside(i));
        r = flow(i, m, c, z);
      }
      k.q(m) = r.q;
      k.dqup(m) = r.dqup;
      k.dqdn(m) = r.dqdn;
    }
  }
}

struct_lib::culvert_shape culvert_shape_of(int j) {
  const struct_def_t& s = struct_def;
  struct_lib::culvert_shape c;
  c.type = s.cvtype(j);
  c.flap = s.cvflap(j);
  c.width = s.cvwidth(j);
  c.radius = s.cvradius(j);
  c.height = s.cvheight(j);
  c.invertbay = s.cvinvertbay(j);
  c.invertsea = s.cvinvertsea(j);
  c.length = s.cvlength(j);
  c.entrybay = s.cventrybay(j);
  c.exitbay = s.cvexitbay(j);
  c.entrysea = s.cventrysea(j);
  c.exitsea = s.cvexitsea(j);
  c.darcy = s.cvdarcy(j);
  c.manning = s.cvmanning(j);
  return c;
}

// One line of a discharge file, opened by the first line of the run (afresh, or on a restart continued
// from the restart time) and flushed at once, so a run that stops keeps every step it finished.
void discharge_line(std::ofstream& out, const char* name, float q) {
  if (!out.is_open()) {
    open_records(out, out_kind::structure_flows, name, "", record_hours_first,
                 continued_until() + restart_time_tolerance(8));
    if (!out) diag_lib::diag_print_error("Could not create the structure discharge file", "  " + std::string(name));
  }
  const double t = static_cast<double>(zefrin_def.timesec) / 3600.0;
  out << ' ' << ffmt::es(t, 15, 7) << ' ' << ffmt::es(q, 15, 7) << '\n';
  out.flush();
  if (!out) diag_lib::diag_print_error("Could not write the structure discharge file", "  " + std::string(name));
}

// What the last pressure correction moved at list position m (or culvert m), else the discharge q (a
// step that made no correction).
float moved_of(const std::vector<float>& qmoved, int m, float q) {
  return static_cast<std::size_t>(m) <= qmoved.size() ? qmoved[static_cast<std::size_t>(m - 1)] : q;
}

// Totals of method-1 and method-2 gates or weirs over their bay-side faces: the moved cell discharges of
// method 1, the face fluxes entering the cells from the bay side for method 2.
template <class Open>
void sided_totals(struct_read::sided_kind k, Open open, const std::vector<float>& qmoved, std::ofstream& out1,
                  const char* name1, std::ofstream& out2, const char* name2) {
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  for (int i = 1; i <= k.count; ++i) {
    const int meth = k.meth(i);
    if (meth != struct_meth_out && meth != struct_meth_in) continue;
    float sum = 0.0f;
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      if (!open(m)) continue;
      const int c = k.cell(m);
      for (int j = 1; j <= g.ncface(c); ++j) {
        if (g.facedir(j, c) != k.bayside(i)) continue;
        sum += meth == struct_meth_out
                   ? moved_of(qmoved, m, k.q(m)) * struct_face_width(c, j, k.bayside(i), k.seaside(i))
                   : -f.flux(j, c);
      }
    }
    k.flux(i) = sum;
    if (meth == struct_meth_out)
      discharge_line(out1, name1, sum);
    else
      discharge_line(out2, name2, sum);
  }
}

}  // namespace

void struct_flux() {
  struct_def_t& s = struct_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const float grav = f.grav, hmin = f.hmin, sqrtgrav = f.sqrtgrav;

  sided_flux(struct_read::tide_gates(), [&s](int m) { return s.tgopen(m) == 1; },
             [&](int i, int m, int c, const side_levels& z) {
               const struct_lib::structure_flow r =
                   struct_lib::gate_flow_k(z.bay, z.sea, z.wet, g.zb(c), s.tgopenh(i), s.tgbotelev(i), s.tgdist(m),
                                           s.tgcoef(i, 1), s.tgcoef(i, 2), grav);
               // A gate open on the ebb shuts against a sea that has risen above the bay within the step.
               return gate_one_way(i) && r.q < 0.0f ? struct_lib::structure_flow{} : r;
             });
  sided_flux(struct_read::weirs(), [](int) { return true; }, [&](int i, int m, int c, const side_levels& z) {
    return struct_lib::weir_flow_k(z.bay, z.sea, z.wet, g.zb(c), s.wrdist(m), s.wrcoef(i, 1), s.wrcoef(i, 2), sqrtgrav);
  });

  for (int j = 1; j <= s.nculvert; ++j) {
    const int c1 = s.cvcell(j, 1), c2 = s.cvcell(j, 2);
    const float qold = s.cvq(j);
    const struct_lib::culvert_flow r =
        struct_lib::culvert_flow_k(culvert_shape_of(j), f.p(c1) * f.gravinv, f.p(c2) * f.gravinv, grav, hmin);
    s.cvvel(j) = r.vel;
    if (r.relax) {
      // The mean with the previous evaluation damps the culvert's swing between outer iterations.
      const float wf = static_cast<float>(f.iwet(c1) * f.iwet(c2));
      s.cvq(j) = 0.5f * (qold + r.q) * wf;
      s.cvdqbay(j) = wf * r.dqbay;
      s.cvdqsea(j) = wf * r.dqsea;
    } else {
      s.cvq(j) = r.q;
      s.cvdqbay(j) = r.dqbay;
      s.cvdqsea(j) = r.dqsea;
    }
  }
}

void fluxthrustructure() {
  struct_def_t& s = struct_def;
  sided_totals(struct_read::tide_gates(), [&s](int m) { return s.tgopen(m) == 1; }, s.tgqmoved, s.unit107,
               "fort.107", s.unit207, "fort.207");
  sided_totals(struct_read::weirs(), [](int) { return true; }, s.wrqmoved, s.unit108, "fort.108", s.unit208,
               "fort.208");
  for (int j = 1; j <= s.nculvert; ++j)
    diag_lib::diag_print_message("   Culvert " + ffmt::i(j, 4) + " Flow" + ffmt::f(moved_of(s.cvqmoved, j, s.cvq(j)), 12, 5) +
                                 " m^3/s");
}

}  // namespace zefrin
