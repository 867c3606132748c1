// Wave-induced transport: the potential wave transport of each class, scaled by its share of the bed
// surface, carried along the mean wave direction across the faces by upwinding, and its divergence added
// to the bed exchange Sb. One thread.
#include <algorithm>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_card_values.h"
#include "sediment/sed_def.h"
#include "sediment/sed_give.h"
#include "sediment/sed_morph.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"

namespace zefrin {

void sed_wave() { sed_wave(sed_def.Ctk); }

void sed_wave(const array2<float>& exchanged) {
  sed_def_t& s = sed_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const interp_def_t& ip = interp_def;
  const bnd_def_t& b = bnd_def;
  const int nc = g.ncells, n = s.nsed;
  using sed_cards_detail::free_text;

  for (int i = 1; i <= nc; ++i)
    for (int k = 1; k <= n; ++k) s.Qws(i, k) = s.pbk(i, k, 1) * s.Qwsk(i, k);

  // The ghosts beyond the open boundaries, whose cells the sea feeds: every other ghost stands behind a
  // wall, which carries nothing whatever its ghost's wet flag holds (the explicit solver keeps its ghosts
  // wet).
  std::vector<char> open(static_cast<std::size_t>(g.ncellsD) + 1, 0);
  for (int st = 1; st <= b.nbndstr; ++st) {
    const bndstr_type& r = b.bndstr(st);
    for (int j = 1; j <= r.ncells; ++j) open[static_cast<std::size_t>(g.cell2cell(r.faces(j), r.cells(j)))] = 1;
  }
  // Face factors (m), kept in acoef: positive where the waves leave the cell through the face.
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      float wx = w.wunitx(i), wy = w.wunity(i);
      if (nb <= nc) {
        const float G = ip.wface(k, i);
        wx = G * w.wunitx(nb) + (1.0f - G) * w.wunitx(i);
        wy = G * w.wunity(nb) + (1.0f - G) * w.wunity(i);
      }
      const int wet_nb = nb <= nc || open[static_cast<std::size_t>(nb)] ? f.iwet(nb) : 0;
      f.acoef(k, i) = static_cast<float>(f.iwet(i) * wet_nb) * g.ds(k, i) * (wx * g.fnx(k, i) + wy * g.fny(k, i));
    }
  }
  // A cell down to its hard bottom has nothing to give: its faces to lower cells and to cells on their own
  // hard bottom close both ways; a higher erodible neighbour can still feed it.
  for (int j = 1; j <= s.nhardbot; ++j) {
    const int e = s.idhardbot(j);
    if (s.hardzb(e) < g.zb(e)) continue;
    for (int k = 1; k <= g.ncface(e); ++k) {
      const int nb = g.cell2cell(k, e);
      if (s.hardzb(nb) >= g.zb(nb) || g.zb(nb) < g.zb(e)) {
        f.acoef(k, e) = 0.0f;
        if (nb <= nc) f.acoef(g.face2face(k, e), nb) = 0.0f;
      }
    }
  }
  // A bed a gate or weir holds neither takes nor gives: its faces close both ways.
  for (int i = 1; i <= nc; ++i) {
    if (s.bedshare(i) != 0.0f) continue;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      f.acoef(k, i) = 0.0f;
      if (nb <= nc) f.acoef(g.face2face(k, i), nb) = 0.0f;
    }
  }

  for (int st = 1; st <= b.nbndstr; ++st) {
    const bndstr_type& r = b.bndstr(st);
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = r.cells(j), gh = g.cell2cell(r.faces(j), i);
      for (int k = 1; k <= n; ++k) s.Qws(gh, k) = s.Qws(i, k);
    }
  }

  // A face carries the transport of the cell upwave of it: a(f,i) Qws(i) where the waves leave i, a(f,i)
  // Qws(nb) where they enter; positive out of i. Its giver is the cell it leaves.
  auto face = [&](int i, int m, int k) {
    const float a = f.acoef(m, i);
    return a > 0.0f ? a * s.Qws(i, k) : a * s.Qws(g.cell2cell(m, i), k);
  };
  // No cell gives more of a class over the step than its mixing layer holds (under a rubble mound the sand
  // of the layer's pores), nor more than its bed holds above its hard bottom once the water has taken its
  // share and the bed-slope term its own: the faces it gives through carry that share of their transport,
  // the same on both sides, so nothing is made or lost; a thin layer's fraction would otherwise fall below
  // zero, and a thin cover over rock would be taken through the rock. The sea beyond an open boundary
  // gives what the ghost carries.
  std::vector<double> give(static_cast<std::size_t>(g.ncellsD) + 1);
  const double tm = static_cast<double>(s.scalemorph) * static_cast<double>(zefrin_def.dtime);
  const double bed = static_cast<double>(s.solid) * static_cast<double>(s.rhosed);
  auto share = [&](int c) { return c <= nc ? give[static_cast<std::size_t>(c)] : 1.0; };

  for (int k = 0; k <= n; ++k) s.qwsout(k) = 0.0;
  // Without the bed-slope term nothing else sets Sb in this pass.
  if (!s.bedslope)
    for (int i = 1; i <= nc; ++i)
      for (int k = 1; k <= n; ++k) s.Sb(i, k) = 0.0f;
  for (int k = 1; k <= n; ++k) {
    bool cut = false;
    for (int i = 1; i <= nc; ++i) {
      double out = 0.0;
      for (int m = 1; m <= g.ncface(i); ++m) out += std::max(static_cast<double>(face(i, m, k)), 0.0);
      double r = 1.0;
      if (!s.singlesize && out > 0.0) {
        const double hold = bed * static_cast<double>(s.bedshare(i)) * sed_db(i, 1) *
                            std::max(static_cast<double>(s.pbk(i, k, 1)), 0.0) * static_cast<double>(g.areap(i)) / tm;
        if (hold < out) r = hold / out;
      }
      if (out > 0.0) {
        const double room = sed_face_room(i, k, exchanged, static_cast<double>(s.Sb(i, k)));
        if (room < out) r = std::min(r, room / out);
      }
      give[static_cast<std::size_t>(i)] = r;
      cut = cut || r < 1.0;
    }
    // What the open boundaries take out (or, negative, bring in), straight from and to the bed.
    for (int st = 1; st <= b.nbndstr; ++st) {
      const bndstr_type& r = b.bndstr(st);
      for (int j = 1; j <= r.ncells; ++j) {
        const int i = r.cells(j), m = r.faces(j);
        const double q = static_cast<double>(face(i, m, k));
        const double e = q * share(q > 0.0 ? i : g.cell2cell(m, i));
        s.qwsout(k) += e;
        s.qwsout(0) += e;
      }
    }
    for (int i = 1; i <= nc; ++i) {
      // Where no face of the cell is cut, the sums of the uncut transport.
      bool whole = share(i) == 1.0;
      for (int m = 1; m <= g.ncface(i) && cut && whole; ++m) whole = share(g.cell2cell(m, i)) == 1.0;
      if (whole) {
        float out = 0.0f, in = 0.0f;
        for (int m = 1; m <= g.ncface(i); ++m) {
          const float a = f.acoef(m, i);
          out += std::max(a, 0.0f);
          in += std::min(a, 0.0f) * s.Qws(g.cell2cell(m, i), k);
        }
        // The bed gains what converges: Sb is a deposition rate, so the net outflow is subtracted.
        s.Sb(i, k) -= (out * s.Qws(i, k) + in) / g.areap(i);
      } else {
        double net = 0.0;
        for (int m = 1; m <= g.ncface(i); ++m) {
          const double q = static_cast<double>(face(i, m, k));
          net += q * (q > 0.0 ? share(i) : share(g.cell2cell(m, i)));
        }
        s.Sb(i, k) -= static_cast<float>(net / static_cast<double>(g.areap(i)));
      }
      if (s.Sb(i, k) > 50.0f) {
        std::string faces = "acoef(k,i) ";
        for (int m = 1; m <= g.ncface(i); ++m) faces += " " + free_text(f.acoef(m, i));
        diag_lib::diag_console_line(faces);
        diag_lib::diag_console_line("pbk(i,ks,1) " + free_text(s.pbk(i, k, 1)));
        diag_lib::diag_console_line("Qws(i,ks) " + free_text(s.Qws(i, k)));
        diag_lib::diag_console_line("Ctk(i,ks) " + free_text(s.Ctk(i, k)));
        diag_lib::diag_console_line("Ctkstar(i,ks) " + free_text(s.Ctkstar(i, k)));
      }
    }
  }
}

}  // namespace zefrin
