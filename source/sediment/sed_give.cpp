// The hard bottom's last hold after a step's bed change, and the explicit road's limit of the exchange of
// an interval (sed_give.h has the whole of the limit).
#include "sediment/sed_give.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sediment/sed_bedlevel.h"
#include "sediment/sed_card_values.h"
#include "sediment/sed_def.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

// The mixing layer of cell i sorted again from its class changes as they now stand (the balance of the
// sorting, without its under-relaxation): dzbk and dzb are rises of the bed, after the structures' hook.
void resort(int i) {
  const sed_def_t& s = sed_def;
  const int n = s.nsed;
  const double d = sed_db(i, 1), d1 = sed_db1(i, 1);
  if (!(d > 0.0)) return;
  const double e = static_cast<double>(s.dzb(i)) - d + d1;
  std::vector<double> p(static_cast<std::size_t>(n) + 1);
  double sum = 0.0;
  for (int k = 1; k <= n; ++k) {
    const std::size_t q = static_cast<std::size_t>(k);
    p[q] = (d1 * sed_pbk1(i, k) + static_cast<double>(s.dzbk(i, k)) - static_cast<double>(s.pbkexch(i, k)) * e) / d;
    sum += std::max(p[q], 1.0e-20);
  }
  for (int k = 1; k <= n; ++k) sed_pbk_set(i, k, 1, p[static_cast<std::size_t>(k)] / sum);
}

}  // namespace

void sed_hard_guard(const sed_water_volume& water) {
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const int n = s.nsed;
  const double bed = static_cast<double>(s.solid) * static_cast<double>(s.rhosed);
  const double morph = static_cast<double>(s.scalemorph);
  std::vector<double> gave(static_cast<std::size_t>(n) + 1);
  double made = 0.0;
  int where = 0, cells = 0;
  for (int j = 1; j <= s.nhardbot; ++j) {
    const int i = s.idhardbot(j);
    const double share = static_cast<double>(s.bedshare(i));
    const double hard = static_cast<double>(s.hardzb(i)), start = s.zbd1(i);
    if (!(share > 0.0) || start + static_cast<double>(s.dzb(i)) >= hard) continue;
    // The change that ends on the hard bottom (a bed that started below it, only by a dredge's cut, stays).
    const float to = static_cast<float>(std::min(hard - start, 0.0));
    const double back = static_cast<double>(to) - static_cast<double>(s.dzb(i));  // m of bed rise
    if (!(back > 0.0)) continue;
    double given = 0.0;
    for (int k = 1; k <= n; ++k) {
      const double d = n > 1 ? static_cast<double>(s.dzbk(i, k)) : static_cast<double>(s.dzb(i));
      gave[static_cast<std::size_t>(k)] = std::max(-d, 0.0);
      given += gave[static_cast<std::size_t>(k)];
    }
    s.dzb(i) = to;
    const double v = water(i);
    double cell_made = 0.0;
    for (int k = 1; k <= n; ++k) {
      const double part = given > 0.0 ? back * gave[static_cast<std::size_t>(k)] / given : back / n;
      if (n > 1) s.dzbk(i, k) = static_cast<float>(static_cast<double>(s.dzbk(i, k)) + part);
      // The water took the bed's loss divided by the acceleration of the bed change.
      const double kg = part * bed * share * static_cast<double>(g.areap(i)) / morph;
      const double btk = static_cast<double>(s.btk(i, k));
      const double held = v > 0.0 ? static_cast<double>(s.Ctk(i, k)) * v / btk : 0.0;
      const double taken = std::min(kg, held);
      if (taken > 0.0) s.Ctk(i, k) = static_cast<float>((held - taken) * btk / v);
      cell_made += kg - taken;
    }
    if (n > 1) resort(i);
    if (cell_made > 0.0) {
      ++cells;
      if (cell_made > made) where = i;
      made += cell_made;
    }
  }
  if (cells == 0) return;
  using sed_cards_detail::free_text;
  const int id = g.active2full.allocated() ? g.active2full(where) : where;
  diag_lib::diag_print_warning("Bed held at the hard bottom with sand its water no longer held",
                               "  Cells: " + std::to_string(cells) + ", the most at cell " + std::to_string(id),
                               "  Sand added: " + free_text(static_cast<float>(made)) + " kg");
}

void sed_hard_capacity(double dt) {
  sed_def_t& s = sed_def;
  const double tm = static_cast<double>(s.scalemorph) * dt;
  for (int j = 1; j <= s.nhardbot; ++j) {
    const int i = s.idhardbot(j);
    for (int k = 1; k <= s.nsed; ++k) {
      const double a = static_cast<double>(s.alphat(i)) * static_cast<double>(s.wsfall(k));
      if (!(a > 0.0)) continue;
      const double pb = s.singlesize ? 1.0 : std::max(static_cast<double>(s.pbk(i, k, 1)), 1.0e-6);
      const double lim = (static_cast<double>(s.Ctk(i, k)) + sed_hard_hold(i, k) / (tm * a)) / pb;
      s.CtstarP(i, k) = std::min(s.CtstarP(i, k), static_cast<float>(lim));
    }
  }
}

}  // namespace zefrin
