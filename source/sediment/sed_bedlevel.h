// The bed the sediment advances, kept in 8 bytes (sed_def.zbd, previous level zbd1) with its published
// rounding geo_def.zb (zb1), which the flow and every other reader use; the bed layers likewise
// (sed_def.dbd, pbkd and their previous levels, with db, pbk, db1, pbk1 their rounded copies). A writer
// other than the sediment's step sets the bed through sed_bed().set(), a layer through its own set(). On
// the explicit road the legacy morphology keeps the bed's 8-byte master itself (exp_legacy_def.zbd), and
// the sediment holds none.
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

// ---- The bed layers, kept fields of the sediment like the bed: thickness (m) of layer l of cell i and
// fraction of class k in it, with the mixing layer's (layer 1's) previous level. Reads take value();
// every writer, the sediment's own step included, writes a layer whole through set(). Layers set up by
// hand without the 8-byte state (a test of another component) are their 4-byte copies alone.

inline kept_field<2> sed_layer_thick() { return {sed_def.dbd, sed_def.db}; }
inline kept_field<2> sed_layer_thick_level() { return {sed_def.dbd1, sed_def.db1}; }
inline kept_field<3> sed_layer_frac() { return {sed_def.pbkd, sed_def.pbk}; }
// Of the mixing layer only: (cell, class).
inline kept_field<2> sed_mixing_frac_level() { return {sed_def.pbkd1, sed_def.pbk1}; }

// Thickness of layer l of cell i (m), now and at the previous level.
inline double sed_db(int i, int l) { return sed_layer_thick().value(i, l); }
inline double sed_db1(int i, int l) { return sed_layer_thick_level().value(i, l); }
// Fraction of class k in layer l of cell i, and in the mixing layer at the previous level.
inline double sed_pbk(int i, int k, int l) { return sed_layer_frac().value(i, k, l); }
inline double sed_pbk1(int i, int k) { return sed_mixing_frac_level().value(i, k); }

// Layer l of cell i becomes t thick; class k's fraction in it becomes p.
inline void sed_db_set(int i, int l, double t) { sed_layer_thick().set(i, l, t); }
inline void sed_pbk_set(int i, int k, int l, double p) { sed_layer_frac().set(i, k, l, p); }
// The same at the previous level (a restart, a test).
inline void sed_db1_set(int i, int l, double t) { sed_layer_thick_level().set(i, l, t); }
inline void sed_pbk1_set(int i, int k, double p) { sed_mixing_frac_level().set(i, k, p); }

// Cell i's layers become their own previous level (the time-level copy), or take it back (a step thrown
// away); the previous level holds the mixing layer's fractions only.
inline void sed_layers_shift(int i) {
  const sed_def_t& s = sed_def;
  const kept_field<2> db = sed_layer_thick();
  const kept_field<3> pbk = sed_layer_frac();
  kept_field<2> db1 = sed_layer_thick_level(), pbk1 = sed_mixing_frac_level();
  for (int k = 1; k <= s.nsed; ++k) pbk1.set(i, k, pbk.value(i, k, 1));
  for (int l = 1; l <= s.nlay; ++l) db1.set(i, l, db.value(i, l));
}
inline void sed_layers_restore(int i) {
  const sed_def_t& s = sed_def;
  const kept_field<2> db1 = sed_layer_thick_level(), pbk1 = sed_mixing_frac_level();
  kept_field<2> db = sed_layer_thick();
  kept_field<3> pbk = sed_layer_frac();
  for (int k = 1; k <= s.nsed; ++k) pbk.set(i, k, 1, pbk1.value(i, k));
  for (int l = 1; l <= s.nlay; ++l) db.set(i, l, db1.value(i, l));
}

// Check build: every layer's copy, and its level's, is its master's rounding (a write that went around
// set() throws here).
inline void sed_layers_verify() {
  sed_layer_thick().verify();
  sed_layer_thick_level().verify();
  sed_layer_frac().verify();
  sed_mixing_frac_level().verify();
}

}  // namespace zefrin
