// The sediment budget of a morphology step, in m^3 of solid sediment: what the water column gained, what
// left through the open boundaries and what the bed gained, for the step, since the first counted step, and
// as the state against the one that step started from; printed every call.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin {

namespace {

// The six values of a report line after its 15-character label.
std::string budget_line(const std::string& label, float storage, float efflux, float erosion, float deposition,
                        float balance, float perror) {
  std::string line = label;
  for (float v : {storage, efflux, erosion, deposition, balance, perror}) line += " " + ffmt::es(v, 9, 2);
  return line;
}

std::string two_digits(int k) { return ffmt::i(k, 2, 2); }

// The water column's sediment held at the current level (or the previous one), class ks, m^3.
double held(int ks, bool previous) {
  const sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  double v = 0.0;
  for (int i = 1; i <= g.ncells; ++i) {
    const int wet = previous ? f.iwet1(i) : f.iwet(i);
    if (wet == 0) continue;
    const double w = static_cast<double>(g.areap(i)) * static_cast<double>(s.watershare(i)) / static_cast<double>(s.rhosed);
    v += previous ? w * static_cast<double>(s.Ctk1(i, ks)) * static_cast<double>(f.h1(i)) /
                        static_cast<double>(s.btk1(i, ks))
                  : w * static_cast<double>(s.Ctk(i, ks)) * static_cast<double>(f.h(i)) /
                        static_cast<double>(s.btk(i, ks));
  }
  return v;
}

float percent(float balance, float gross) {
  return static_cast<float>(100.0 * static_cast<double>(balance) / std::max(static_cast<double>(gross), 1.0e-25));
}

void store(sedbal_type& b, const sed_balance_sums& x) {
  b.storage = static_cast<float>(x.storage);
  b.bedvol = static_cast<float>(x.bedvol);
  b.erosion = static_cast<float>(x.erosion);
  b.deposition = static_cast<float>(x.deposition);
  b.efflux = static_cast<float>(x.efflux);
}

}  // namespace

void sed_balance() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  const int nc = g.ncells, n = s.nsed;
  const double dt = static_cast<double>(zefrin_def.dtime);
  const double solid = static_cast<double>(s.solid);

  // The "Net" row compares with the state the first counted step started from (the set-up's or the
  // restart's bed and water column), so that a start with sediment in the water or a moved bed balances.
  if (!s.balstarted) {
    for (int i = 1; i <= g.ncellsD; ++i) s.zbbal0(i) = s.zbd1(i);
    s.balstore0(0) = 0.0;
    for (int k = 1; k <= n; ++k) {
      s.balstore0(k) = held(k, true);
      s.balstore0(0) += s.balstore0(k);
    }
    s.balstarted = true;
  }

  std::vector<sed_balance_sums> cur(static_cast<std::size_t>(n + 1)), net(static_cast<std::size_t>(n + 1));
  auto C = [&](int k) -> sed_balance_sums& { return cur[static_cast<std::size_t>(k)]; };
  auto N = [&](int k) -> sed_balance_sums& { return net[static_cast<std::size_t>(k)]; };

  // Water column: held now, and its change over the step as the time scheme counts it; each level counts
  // the cells wet at that level (a cell that fell dry gave its load to the bed, one that came wet started
  // clean), and under a rubble mound the pores.
  const bool two_level = f.ntsch == tsch_two_level;
  for (int i = 1; i <= nc; ++i) {
    if (f.iwet(i) == 0 && f.iwet1(i) == 0) continue;
    const double w = static_cast<double>(g.areap(i)) * static_cast<double>(s.watershare(i)) / static_cast<double>(s.rhosed);
    const double wet = static_cast<double>(f.iwet(i)), wet1 = static_cast<double>(f.iwet1(i));
    for (int k = 1; k <= n; ++k) {
      const double now =
          wet * static_cast<double>(s.Ctk(i, k)) * static_cast<double>(f.h(i)) / static_cast<double>(s.btk(i, k));
      const double before = wet1 * static_cast<double>(s.Ctk1(i, k)) * static_cast<double>(f.h1(i)) /
                            static_cast<double>(s.btk1(i, k));
      double dv = 0.0;
      if (two_level) {
        dv = w * (now - before);
      } else {
        const double before2 = wet1 * static_cast<double>(s.Ctk2(i, k)) * static_cast<double>(f.h2(i)) /
                               static_cast<double>(s.btk2(i, k));
        dv = w * (static_cast<double>(f.ctsch) * now - static_cast<double>(f.ctsch1) * before +
                  static_cast<double>(f.ctsch2) * before2);
      }
      N(0).storage += w * now;
      N(k).storage += w * now;
      C(0).storage += dv;
      C(k).storage += dv;
    }
  }
  for (int k = 0; k <= n; ++k) N(k).storage -= s.balstore0(k);

  // Bed against the starting state (all classes together), and over the step per class; under a rubble
  // mound the sediment fills only the pores of a bed rise.
  for (int i = 1; i <= nc; ++i) {
    const double area = static_cast<double>(g.areap(i)) * static_cast<double>(s.bedshare(i));
    N(0).add_bed((s.zbd(i) - s.zbbal0(i)) * solid * area);
    for (int k = 1; k <= n; ++k) {
      const double dz = n > 1 ? static_cast<double>(s.dzbk(i, k)) : static_cast<double>(s.dzb(i));
      const double v = solid * dz * area;
      C(0).add_bed(v);
      C(k).add_bed(v);
    }
  }

  // Open boundaries: the volume flux of the face, as the concentration equation carries it (the boundary
  // cell's depth times its velocity across the face differs from it by a few per cent where the string's
  // discharge is set, and the budget would not close by that much), times the ghost cell's concentration
  // (the inflow value, or the cell's own where the face flows out); and where the face's row took the
  // ghost's value through its coefficient a, the diffusion that came with it: the row's face flux is
  // F C + a (C - Cg), which is F Cg plus (F + a)(C - Cg). A dry boundary cell exchanges nothing.
  for (int st = 1; st <= b.nbndstr; ++st) {
    const bndstr_type& r = b.bndstr(st);
    for (int m = 1; m <= r.ncells; ++m) {
      const int i = r.cells(m), j = r.faces(m), gh = g.cell2cell(j, i);
      if (f.iwet(i) == 0) continue;
      const double F = static_cast<double>(f.flux(j, i));
      for (int k = 1; k <= n; ++k) {
        const double cg = static_cast<double>(s.Ctk(gh, k)), a = static_cast<double>(s.bndcoef(gh, k));
        double e = F * cg;
        if (a != 0.0) e += (F + a) * (static_cast<double>(s.Ctk(i, k)) - cg);
        e *= dt / static_cast<double>(s.rhosed);
        C(0).efflux += e;
        C(k).efflux += e;
      }
    }
  }
  // Wave-induced transport through the open boundaries moves bed to bed, past the water column: over the
  // morphologic step, which the balance scales back to the flow's step as it does the bed.
  if (s.wavesedtrans) {
    const double tm = static_cast<double>(s.scalemorph) * dt / std::max(static_cast<double>(s.scalemorph), 1.0);
    for (int k = 1; k <= n; ++k) {
      const double e = s.qwsout(k) * tm / static_cast<double>(s.rhosed);
      C(0).efflux += e;
      C(k).efflux += e;
    }
  }
  sed_balance_report(cur, net);
}

void sed_balance_report(const std::vector<sed_balance_sums>& cur, const std::vector<sed_balance_sums>& net) {
  sed_def_t& s = sed_def;
  const int n = s.nsed;
  const double fac = std::max(static_cast<double>(s.scalemorph), 1.0);
  auto C = [&](int k) -> const sed_balance_sums& { return cur[static_cast<std::size_t>(k)]; };
  auto N = [&](int k) -> const sed_balance_sums& { return net[static_cast<std::size_t>(k)]; };
  for (int k = 0; k <= n; ++k) {
    sedbal_type& c = s.balcur(k);
    sedbal_type& cum = s.balcum(k);
    sedbal_type& nt = s.balnet(k);
    store(c, C(k));
    store(nt, N(k));
    const double add[5] = {C(k).storage, C(k).bedvol, C(k).erosion, C(k).deposition, C(k).efflux};
    for (int m = 1; m <= 5; ++m) s.balcum8(k, m) += add[m - 1];
    sed_balance_sums total;
    total.storage = s.balcum8(k, 1);
    total.bedvol = s.balcum8(k, 2);
    total.erosion = s.balcum8(k, 3);
    total.deposition = s.balcum8(k, 4);
    total.efflux = s.balcum8(k, 5);
    store(cum, total);
    const double fd = fac;
    c.balance = static_cast<float>(C(k).storage + C(k).efflux + C(k).bedvol / fd);
    cum.balance = static_cast<float>(total.storage + total.efflux + total.bedvol / fd);
    nt.balance = static_cast<float>(N(k).storage + total.efflux + N(k).bedvol / fd);
    c.gross = static_cast<float>(C(k).deposition - C(k).erosion + std::fabs(C(k).storage) + std::fabs(C(k).efflux));
    cum.gross = static_cast<float>(total.deposition - total.erosion + std::fabs(total.storage) + std::fabs(total.efflux));
    nt.gross = static_cast<float>(N(k).deposition - N(k).erosion + std::fabs(N(k).storage) + std::fabs(total.efflux));
    c.perror = percent(c.balance, c.gross);
    cum.perror = percent(cum.balance, cum.gross);
    nt.perror = percent(nt.balance, nt.gross);
  }

  std::vector<std::string> lines{" Sediment Balance Volumes, m^3 (Including Morphologic Acceleration Factor)",
                                 "                 Storage, Net Efflux, Erosion, Deposition, Balance, % Error "};
  auto row = [](const std::string& label, const sedbal_type& x, float efflux) {
    return budget_line(label, x.storage, efflux, x.erosion, x.deposition, x.balance, x.perror);
  };
  lines.push_back(row(" Current       ", s.balcur(0), s.balcur(0).efflux));
  if (n > 1)
    for (int k = 1; k <= n; ++k) lines.push_back(row(" Current_" + two_digits(k) + "    ", s.balcur(k), s.balcur(k).efflux));
  lines.push_back(row(" Cumulative    ", s.balcum(0), s.balcum(0).efflux));
  if (n > 1)
    for (int k = 1; k <= n; ++k) lines.push_back(row(" Cummulative_" + two_digits(k), s.balcum(k), s.balcum(k).efflux));
  lines.push_back(row(" Net           ", s.balnet(0), s.balcum(0).efflux));
  diag_lib::diag_print_lines(lines);
}

}  // namespace zefrin
