// Structures in the sediment step: a fixed bed under tide gates and weirs and a porous one under rubble
// mounds, the sediment a size class carries through method-1 gates and weirs and through culverts, and the
// gate bottoms as a hard bottom.
#include <algorithm>
#include <cmath>

#include "geospatial/geo_def.h"
#include "structures/struct_def.h"
#include "structures/struct_read.h"
#include "structures/structures.h"

namespace zefrin {

void struct_dzb(array1<float>& dzb, array2<float>& dzbk, int nsed) {
  const struct_def_t& s = struct_def;
  const bool classes = nsed > 1;
  auto fix = [&](int c) {
    dzb(c) = 0.0f;
    if (classes)
      for (int ks = 1; ks <= nsed; ++ks) dzbk(c, ks) = 0.0f;
  };
  // Every gate, open or closed, whatever its method: the gate's sill holds the bed.
  for (int m = 1; m <= (s.ntidegate > 0 ? s.tgptr(s.ntidegate) : 0); ++m) fix(s.tgcell(m));
  for (int m = 1; m <= (s.nweir > 0 ? s.wrptr(s.nweir) : 0); ++m) fix(s.wrcell(m));
  // The exchange with the water fills or empties only the pores of the rock.
  for (int r = 1; r <= s.nrubble; ++r) {
    const float poro = s.rmporo(r);
    for (int m = s.rmptr(r - 1) + 1; m <= s.rmptr(r); ++m) {
      const int c = s.rmcell(m);
      dzb(c) = dzb(c) / poro;
      if (classes)
        for (int ks = 1; ks <= nsed; ++ks) dzbk(c, ks) = dzbk(c, ks) / poro;
    }
  }
}

// The equation of class ks holds the storage as A h1 / dt on the diagonal: the flow's continuity, structure
// discharges included, has already taken the water a giving cell loses through a structure out of its
// storage, and its load with it. So the giving cell gets no diagonal term; only the bed-load part (1 - r),
// which the structure holds back, returns to it as a source from the current iterate. The receiving cell
// gets the suspended load of the giving side and the discharge on its diagonal (its storage does not know
// the water came in). At convergence the giving side loses r q C and the receiving side gains it.
void struct_ctk(int ks, const array2<float>& ctk, const array2<float>& rsk, array1<float>& su, array1<float>& sp,
                array2<float>& acoef) {
  const struct_def_t& s = struct_def;
  const geo_def_t& g = geo_def;
  auto sided = [&](const struct_read::sided_kind& k, auto open) {
    for (int i = 1; i <= k.count; ++i) {
      if (k.meth(i) != struct_meth_out) continue;
      const int bay = k.bayside(i), sea = k.seaside(i);
      for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
        if (!open(m)) continue;
        const int c = k.cell(m);
        const float q = k.q(m);
        float cb = 0.0f, cs = 0.0f, crb = 0.0f, crs = 0.0f;
        int nb = 0, ns = 0;
        for (int j = 1; j <= g.ncface(c); ++j) {
          const int d = g.facedir(j, c), n = g.cell2cell(j, c);
          if (d == bay) {
            cb += ctk(n, ks);
            crb += ctk(n, ks) * rsk(n, ks);
            ++nb;
          } else if (d == sea) {
            cs += ctk(n, ks);
            crs += ctk(n, ks) * rsk(n, ks);
            ++ns;
          }
        }
        // Concentration-weighted suspended fractions of the two sides; no load gives no fraction.
        const float rb = crb / (cb + 1.0e-15f), rs = crs / (cs + 1.0e-15f);
        // struct_init makes sure that both sides have a face.
        const float meanb = cb / static_cast<float>(std::max(nb, 1));
        const float means = cs / static_cast<float>(std::max(ns, 1));
        for (int j = 1; j <= g.ncface(c); ++j) {
          const int d = g.facedir(j, c), n = g.cell2cell(j, c);
          if (d != bay && d != sea) continue;
          const float w = struct_face_width(c, j, bay, sea);
          // Water enters n from the gate when n lies downstream: the bay side for q < 0, the sea side for q > 0.
          const float in = d == bay ? std::max(-q, 0.0f) : std::max(q, 0.0f);
          const float out = d == bay ? std::max(q, 0.0f) : std::max(-q, 0.0f);
          if (in > 0.0f) {
            su(n) += w * in * (d == bay ? means * rs : meanb * rb);
            sp(n) -= in * w;
          }
          if (out > 0.0f) su(n) += (1.0f - (d == bay ? rb : rs)) * out * w * ctk(n, ks);
          acoef(g.face2face(j, c), n) = 0.0f;
        }
      }
    }
  };
  sided(struct_read::tide_gates(), [&s](int m) { return s.tgopen(m) == 1; });
  sided(struct_read::weirs(), [](int) { return true; });
  for (int j = 1; j <= s.nculvert; ++j) {
    const float q = s.cvq(j);
    if (q == 0.0f) continue;
    // Giving end a, receiving end b.
    const int a = q > 0.0f ? s.cvcell(j, 1) : s.cvcell(j, 2);
    const int b = q > 0.0f ? s.cvcell(j, 2) : s.cvcell(j, 1);
    const float qa = std::fabs(q), r = rsk(a, ks), c = ctk(a, ks);
    su(a) += (1.0f - r) * qa * c;
    su(b) += qa * c * r;
    sp(b) -= qa;
  }
}

void struct_bed_share(array1<float>& bed, array1<float>& water) {
  const struct_def_t& s = struct_def;
  bed = 1.0f;
  water = 1.0f;
  for (int r = 1; r <= s.nrubble; ++r)
    for (int m = s.rmptr(r - 1) + 1; m <= s.rmptr(r); ++m) bed(s.rmcell(m)) = water(s.rmcell(m)) = s.rmporo(r);
  // As struct_dzb: the gates and weirs last, whatever else lists their cells.
  for (int m = 1; m <= (s.ntidegate > 0 ? s.tgptr(s.ntidegate) : 0); ++m) bed(s.tgcell(m)) = 0.0f;
  for (int m = 1; m <= (s.nweir > 0 ? s.wrptr(s.nweir) : 0); ++m) bed(s.wrcell(m)) = 0.0f;
}

void struct_hardzb(array1<float>& hardzb) {
  const struct_def_t& s = struct_def;
  for (int i = 1; i <= s.ntidegate; ++i)
    for (int m = s.tgptr(i - 1) + 1; m <= s.tgptr(i); ++m) {
      const int c = s.tgcell(m);
      hardzb(c) = std::max(hardzb(c), s.tgbotelev(i));
    }
}

}  // namespace zefrin
