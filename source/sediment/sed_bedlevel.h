// The bed the sediment advances, kept in 8 bytes (sed_def.zbd, previous level zbd1) with its published
// rounding geo_def.zb (zb1), which the flow and every other reader use; the bed layers likewise
// (sed_def.dbd, pbkd and their previous levels, with db, pbk, db1, pbk1 their rounded copies). A writer
// other than the sediment's step sets the bed through sed_bed().set(). On the explicit road the legacy
// morphology keeps the bed's 8-byte master itself (exp_legacy_def.zbd), and the sediment holds none.
#pragma once

#include "explicit/legacy/exp_legacy_def.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_def.h"
#include "utilities/kept_field.h"

namespace zefrin {

// The bed and its previous level (the 4-byte copy alone while no morphology holds an 8-byte bed).
inline kept_field<1> sed_bed() {
  const bool legacy = !sed_def.zbd.allocated() && exp_legacy_def.zbd.allocated();
  return {legacy ? exp_legacy_def.zbd : sed_def.zbd, geo_def.zb};
}
inline kept_field<1> sed_bed_level() { return {sed_def.zbd1, sed_def.zb1}; }

// The sediment step's new bed z of cell i, published at once.
inline void sed_bed_set(int i, double z) {
  kept_field<1> b = sed_bed();
  b.advance(i, z);
  b.publish_at(i);
}

// Cell i's bed in 8 bytes where the sediment holds one, else its 4-byte bed: what the bed change since the
// start is taken from, so that a change far below the bed's last place is kept in the output.
inline double sed_bed_8(int i) {
  return sed_def.zbd.allocated() ? sed_def.zbd(i) : static_cast<double>(geo_def.zb(i));
}

// The 8-byte value of a layer whose rounded copy now holds zb: its own while it still rounds to zb, else zb
// itself, where a writer other than the sediment step set the layer.
inline double sed_bed_of(double zd, float zb) { return static_cast<float>(zd) == zb ? zd : static_cast<double>(zb); }

// ---- The bed layers. A value is read through sed_bed_of's rule: where the rounded copy no longer is the
// rounding of the 8-byte value, a writer other than the step (set-up, a restart, dredging, a test) set it,
// and its value is the layer's.

// Thickness of layer l of cell i (m), now and at the previous level.
inline double sed_db(int i, int l) { return sed_bed_of(sed_def.dbd(i, l), sed_def.db(i, l)); }
inline double sed_db1(int i, int l) { return sed_bed_of(sed_def.dbd1(i, l), sed_def.db1(i, l)); }
// Fraction of class k in layer l of cell i, and in the mixing layer at the previous level.
inline double sed_pbk(int i, int k, int l) { return sed_bed_of(sed_def.pbkd(i, k, l), sed_def.pbk(i, k, l)); }
inline double sed_pbk1(int i, int k) { return sed_bed_of(sed_def.pbkd1(i, k), sed_def.pbk1(i, k)); }

// Layer l of cell i becomes t thick; class k's fraction in it becomes p: the 8-byte value and its copy.
inline void sed_db_set(int i, int l, double t) {
  sed_def.dbd(i, l) = t;
  sed_def.db(i, l) = static_cast<float>(t);
}
inline void sed_pbk_set(int i, int k, int l, double p) {
  sed_def.pbkd(i, k, l) = p;
  sed_def.pbk(i, k, l) = static_cast<float>(p);
}

// Cell i's layers become their own previous level (the time-level copy), or take it back (a step thrown
// away). Layers set up by hand without the 8-byte state (a test of another component) copy the 4 bytes.
inline void sed_layers_to_level(int i) {
  sed_def_t& s = sed_def;
  const bool held = s.dbd.allocated() && s.pbkd.allocated();
  for (int k = 1; k <= s.nsed; ++k) {
    if (held) s.pbkd1(i, k) = sed_pbk(i, k, 1);
    s.pbk1(i, k) = s.pbk(i, k, 1);
  }
  for (int l = 1; l <= s.nlay; ++l) {
    if (held) s.dbd1(i, l) = sed_db(i, l);
    s.db1(i, l) = s.db(i, l);
  }
}
inline void sed_layers_from_level(int i) {
  sed_def_t& s = sed_def;
  const bool held = s.dbd.allocated() && s.pbkd.allocated();
  for (int k = 1; k <= s.nsed; ++k) {
    if (held) s.pbkd(i, k, 1) = sed_pbk1(i, k);
    s.pbk(i, k, 1) = s.pbk1(i, k);
  }
  for (int l = 1; l <= s.nlay; ++l) {
    if (held) s.dbd(i, l) = sed_db1(i, l);
    s.db(i, l) = s.db1(i, l);
  }
}

}  // namespace zefrin
