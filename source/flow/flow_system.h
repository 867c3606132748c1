// The assembled equations of an outer iteration as the routines that complete them receive them: views of
// flow_def's shared linear system and of the unknowns those routines set. A routine that takes one shows
// at its call what it may change; it changes nothing else of the system.
#pragma once

#include "flow/flow_def.h"
#include "utilities/arrays.h"

namespace zefrin {

// The momentum equations: row i of u is (sum_k acoef(k, i) - spu(i)) u(i) - sum_k acoef(k, i) u(nb) = su(i),
// v alike with sv and spv; sp is the implicit source both share before the side-wall friction. Boundary
// conditions move face coefficients into the sources and set ghost values of u and v.
// su0u, su0v and sp0uv are the step's time-derivative and static sources, from which each iteration's su,
// sv and sp start.
struct uv_system {
  view2<float> acoef;
  view1<float> su, sv, sp, spu, spv;
  view1<float> u, v;
  view1<float> su0u, su0v, sp0uv;
  // The wet cells with a face toward a dry cell, wallcells(1..nwallcells), in increasing order, when the
  // caller listed them for the wet flags in force (the flow step does, once per attempt); -1: not listed,
  // the side-wall friction looks at every wet cell.
  view1<const int> wallcells{};
  int nwallcells = -1;
};

// The pressure-correction equation: acoef, su and sp; boundary conditions set ghost values of pp.
struct pp_system {
  view2<float> acoef;
  view1<float> su, sp;
  view1<float> pp;
};

// Views of flow_def's arrays, valid while they are not reallocated (within a step).
inline uv_system flow_uv_system() {
  flow_def_t& f = flow_def;
  return {f.acoef.view(), f.su.view(), f.sv.view(), f.sp.view(), f.spu.view(), f.spv.view(), f.u.view(),
          f.v.view(), f.su0u.view(), f.su0v.view(), f.sp0uv.view()};
}
inline pp_system flow_pp_system() {
  flow_def_t& f = flow_def;
  return {f.acoef.view(), f.su.view(), f.sp.view(), f.pp.view()};
}

}  // namespace zefrin
