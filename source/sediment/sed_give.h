// What the bed of a cell can give over a step above its hard bottom, and the one limit that every path
// taking sand out of a bed keeps, so that no bed goes below its hard bottom:
// - the water's exchange: the capacity limit of the implicit step's equations (coeffsourcesink_c, with
//   the hard-bottom limiter of the outer iterations), and on the explicit road the exchange of the
//   interval, which is explicit and so held to the hold exactly (sed_hard_capacity);
// - the transport from bed to bed across faces (the bed-slope term, then the wave-induced one): each gives
//   at most what the water and the terms before it in the pass left the cell (sed_face_room,
//   sed_give_shares); a cell that would give more gives through each of its faces that share of the face's
//   transport, and its neighbour takes the same, so nothing is made or lost;
// - avalanching, in elevations: a cell lowered by several faces stops on its hard bottom (avalanche());
// - last, after the bed change of the step, whatever the implicit exchange still took beyond the hold (its
//   concentrations moved between the outer iterations) goes back from the cell's water to its bed
//   (sed_hard_guard);
// - the explicit solver's own formulations, whose morphology keeps its own bed: a cell gives the share of
//   its transport, pickup or erosion that its bed holds (exp_legacy_cells::hard_floor, sed_give_share).
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"

namespace zefrin {

// Whether cell i has a hard bottom (hardzb holds -999 where it has none; a listed one lies above -900).
inline bool sed_has_hard(int i) { return sed_def.hardzb(i) >= -900.0f; }

// The thickness (m) of the bed of cell i above its hard bottom, at the bed the step starts from (the bed
// every path of a step reads); infinite where there is none.
inline double sed_above_hard(int i) {
  return sed_has_hard(i) ? static_cast<double>(geo_def.zb(i)) - static_cast<double>(sed_def.hardzb(i))
                         : std::numeric_limits<double>::infinity();
}

// The sand of class k that cell i holds above its hard bottom (kg per m^2 of cell): the class's share of
// the bed's surface times the thickness above the hard bottom, in the share of the cell the sand fills (the
// pores of a rubble mound); infinite where the cell has no hard bottom.
inline double sed_hard_hold(int i, int k) {
  const double above = sed_above_hard(i);
  if (std::isinf(above)) return above;
  const sed_def_t& s = sed_def;
  return static_cast<double>(s.solid) * static_cast<double>(s.rhosed) * static_cast<double>(s.bedshare(i)) *
         std::max(static_cast<double>(s.pbk(i, k, 1)), 0.0) * std::max(above, 0.0);
}

// The morphologic step of the bed change (s): the flow step times the acceleration.
inline double sed_morph_step() {
  return static_cast<double>(sed_def.scalemorph) * static_cast<double>(zefrin_def.dtime);
}

// What the water takes from the bed of cell i, class k, in the exchange the bed change forms from the
// concentrations c (kg/m^2/s; 0 where the water gives to the bed).
inline double sed_water_take(int i, int k, const array2<float>& c) {
  const sed_def_t& s = sed_def;
  const double a = static_cast<double>(s.alphat(i)) * static_cast<double>(s.wsfall(k));
  return std::max(a * (static_cast<double>(s.Ctkstar(i, k)) - static_cast<double>(c(i, k))), 0.0);
}

// What cell i can still give of class k across its faces in a term of the pass (kg/s): its hold over the
// morphologic step less what the water takes (the exchange with the concentrations c), plus sb
// (kg/m^2/s), the net exchange the terms before it in the pass left the cell; infinite without a hard
// bottom.
inline double sed_face_room(int i, int k, const array2<float>& c, double sb) {
  const double hold = sed_hard_hold(i, k);
  if (std::isinf(hold)) return hold;
  const double room = hold / sed_morph_step() - sed_water_take(i, k, c) + sb;
  return std::max(room, 0.0) * static_cast<double>(geo_def.areap(i));
}

// The share of what a cell would give (out) that it gives, room being what it may give: all of it where
// the room holds it, room over out elsewhere (none without room).
inline double sed_give_share(double room, double out) {
  return room >= out ? 1.0 : out > 0.0 ? std::max(room, 0.0) / out : 0.0;
}

// The share of its outgoing transport that each active cell gives through its faces in one term of the
// pass: q(i, m) is the transport (kg/s) out of active cell i through its face m (negative into it), room(i)
// what the cell may give (kg/s). r[c] for every cell c of ncellsD: 1 where the room holds the outgoing
// transport and at the ghosts beyond the open boundaries (the sea gives what its cells carry), room over
// outgoing transport elsewhere. r is resized here; the result says whether any cell is cut.
template <class Q, class Room>
bool sed_give_shares(Q q, Room room, std::vector<double>& r) {
  const geo_def_t& g = geo_def;
  r.assign(static_cast<std::size_t>(g.ncellsD) + 1, 1.0);
  bool cut = false;
  for (int i = 1; i <= g.ncells; ++i) {
    double out = 0.0;
    for (int m = 1; m <= g.ncface(i); ++m) out += std::max(static_cast<double>(q(i, m)), 0.0);
    if (!(out > 0.0)) continue;
    const double share = sed_give_share(room(i), out);
    if (share < 1.0) {
      r[static_cast<std::size_t>(i)] = share;
      cut = true;
    }
  }
  return cut;
}

// Cell i and every neighbour give all of their transport: the term's own sums stand.
inline bool sed_gives_whole(const std::vector<double>& r, int i) {
  const geo_def_t& g = geo_def;
  if (r[static_cast<std::size_t>(i)] != 1.0) return false;
  for (int m = 1; m <= g.ncface(i); ++m)
    if (r[static_cast<std::size_t>(g.cell2cell(m, i))] != 1.0) return false;
  return true;
}

// The net transport (kg/s) out of cell i through its faces as held: each face carries the share of the
// cell it leaves.
template <class Q>
double sed_held_outflow(Q q, const std::vector<double>& r, int i) {
  const geo_def_t& g = geo_def;
  double net = 0.0;
  for (int m = 1; m <= g.ncface(i); ++m) {
    const double t = static_cast<double>(q(i, m));
    net += t * r[static_cast<std::size_t>(t > 0.0 ? i : g.cell2cell(m, i))];
  }
  return net;
}

// The volume of water (m^3) whose load of class k is Ctk(i, k) V / btk(i, k): what the cell's water can
// give back to the bed.
using sed_water_volume = std::function<double(int)>;

// After the bed change of a step (after the structures' hook): every listed hard-bottom cell whose new bed
// would lie below its hard bottom is brought back to it, and the sand its bed gave beyond its hold is
// taken back from its water, class by class in proportion to what each class gave; with several classes
// the cell's mixing layer is sorted again with that change. What the water no longer holds (it has carried
// it on) is reported in a warning: the bed still holds, the budget shows the sand added. The implicit
// step's bed change is formed from the concentrations of the last outer iteration while the capacity
// limit took those of the one before: this closes the difference, a few hundredths of a micrometre.
void sed_hard_guard(const sed_water_volume& water);

// The explicit road: before its concentration step of an interval of dt seconds, the capacity of every
// listed hard-bottom cell is cut so that the exchange of the interval (made with the concentrations of its
// start, explicitly) takes no more than the bed holds above its hard bottom.
void sed_hard_capacity(double dt);

}  // namespace zefrin
