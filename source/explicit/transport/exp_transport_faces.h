// The boundary faces of flux strings that belong to ghost cells, shared by the salinity step, the
// sediment-library driver and the cohesive model of the legacy sediment step. On the north and east sides
// a string's face cells are the ghosts beyond the boundary, and the boundary face is the ghost's own south
// or west face: the per-cell loops over the active cells never see it, so its discharge sum, its mean and
// its upwind flux are kept here. Faces of south and west strings are faces of active cells and need
// nothing. The records keep their own precision (double for salinity and the cohesive model, float for
// sediment): T is the type of their sums. W, when given, is the type in which a product is formed before
// it meets a sum or a flux (the cohesive records sum 4-byte products in 8 bytes).
#pragma once

#include <type_traits>

#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "geospatial/geo_def.h"
#include "utilities/arrays.h"

namespace zefrin::exp_faces {

// visit(d, t) for every ghost face cell t of every flux string, d its string's direction record.
template <class F>
void each_ghost_face(F visit) {
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const int nc = geo_def.ncells;
  for (int s = 1; s <= x.nflux; ++s) {
    const exp_fluxdir_type& d = x.fluxdir(s);
    for (int j = 1; j <= d.nfaces; ++j)
      if (d.faces(j) > nc) visit(d, d.faces(j));
  }
}

// The working type: W, or T when W is void.
template <class W, class T>
using work_t = std::conditional_t<std::is_void_v<W>, T, W>;

// Adds the face's unit discharge (qx or qy of the cell, by the string's direction) times dt to its sum.
template <class W = void, class Rec>
void sum_ghost_faces(view1<Rec> rec, const array1<float>& qx, const array1<float>& qy, decltype(Rec::fqx) dt) {
  using T = decltype(Rec::fqx);
  using P = work_t<W, T>;
  const P dtw = static_cast<P>(dt);
  each_ghost_face([&](const exp_fluxdir_type& d, int t) {
    if (d.ydir)
      rec(t).fqy += static_cast<T>(static_cast<P>(qy(t)) * dtw);
    else
      rec(t).fqx += static_cast<T>(static_cast<P>(qx(t)) * dtw);
  });
}

// The sums become the mean discharges of the elapsed time acc.
template <class Rec>
void mean_ghost_faces(view1<Rec> rec, decltype(Rec::fqx) acc) {
  each_ghost_face([&](const exp_fluxdir_type& d, int t) {
    if (d.ydir)
      rec(t).fqy /= acc;
    else
      rec(t).fqx /= acc;
  });
}

template <class Rec>
void reset_ghost_faces(view1<Rec> rec) {
  each_ghost_face([&](const exp_fluxdir_type&, int t) {
    rec(t).fqx = 0;
    rec(t).fqy = 0;
  });
}

// The upwind advective flux through each ghost face from its mean discharge: conc(c) of the active cell
// behind the face at outflow (mean > 0: towards north or east), of the ghost itself otherwise; times the
// face width, formed in T (or W) and stored in 4 bytes.
// The flux of one ghost face t (its record r, the active cell back behind it), as ghost_face_fluxes
// makes it: for a pass that has the concentration of the cell behind at hand.
template <class W = void, class Rec, class Conc>
float ghost_face_flux(const Rec& r, Conc conc, int t, int back, bool ydir) {
  using T = work_t<W, decltype(Rec::fqx)>;
  const geo_def_t& g = geo_def;
  const T u = static_cast<T>(ydir ? r.fqy : r.fqx);
  return static_cast<float>(static_cast<T>(conc(u > 0 ? back : t)) * u * static_cast<T>(ydir ? g.dx(t) : g.dy(t)));
}

template <class W = void, class Rec, class Conc>
void ghost_face_fluxes(view1<const Rec> rec, Conc conc, view1<float> fluxx, view1<float> fluxy) {
  const int nc = geo_def.ncells;
  const auto& src = exp_global_def.ghostsrc;
  each_ghost_face([&](const exp_fluxdir_type& d, int t) {
    (d.ydir ? fluxy(t) : fluxx(t)) = ghost_face_flux<W>(rec(t), conc, t, src(t - nc), d.ydir);
  });
}

}  // namespace zefrin::exp_faces
