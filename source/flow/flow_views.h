// Read-only views of the flow state for the hot loops, as geo_views are of the grid: one struct at the top
// of a routine (`const flow_views fv;`, then `fv.iwet(i)`) instead of a preamble of one view per array. A
// routine still writes through views it names itself, so what it changes stands in its first lines. Made
// where it is used, not kept: the state is allocated again by set-up and the tests.
#pragma once

#include <utility>

#include "flow/flow_def.h"
#include "utilities/arrays.h"

namespace zefrin {

struct flow_views {
  view1<const int> iwet = std::as_const(flow_def.iwet).view();
  view1<const int> iwet1 = std::as_const(flow_def.iwet1).view();
  view2<const float> flux = std::as_const(flow_def.flux).view();
  view2<const float> flux1 = std::as_const(flow_def.flux1).view();
  view1<const float> p = std::as_const(flow_def.p).view();
  view1<const float> p1 = std::as_const(flow_def.p1).view();
  view1<const float> p2 = std::as_const(flow_def.p2).view();
  view1<const float> dpx = std::as_const(flow_def.dpx).view();
  view1<const float> dpy = std::as_const(flow_def.dpy).view();
  view1<const float> uv = std::as_const(flow_def.uv).view();
  view1<const float> h = std::as_const(flow_def.h).view();
  view1<const float> h1 = std::as_const(flow_def.h1).view();
  view1<const float> h2 = std::as_const(flow_def.h2).view();
  view2<const float> hk = std::as_const(flow_def.hk).view();
  view1<const float> u = std::as_const(flow_def.u).view();
  view1<const float> v = std::as_const(flow_def.v).view();
  view1<const float> u1 = std::as_const(flow_def.u1).view();
  view1<const float> v1 = std::as_const(flow_def.v1).view();
  view1<const float> u2 = std::as_const(flow_def.u2).view();
  view1<const float> v2 = std::as_const(flow_def.v2).view();
  view1<const float> dux = std::as_const(flow_def.dux).view();
  view1<const float> duy = std::as_const(flow_def.duy).view();
  view1<const float> dvx = std::as_const(flow_def.dvx).view();
  view1<const float> dvy = std::as_const(flow_def.dvy).view();
  view1<const float> vis = std::as_const(flow_def.vis).view();
  view2<const float> visk = std::as_const(flow_def.visk).view();
  view1<const float> us = std::as_const(flow_def.us).view();
  view1<const float> vs = std::as_const(flow_def.vs).view();
  view1<const float> pp = std::as_const(flow_def.pp).view();
  view1<const float> dppx = std::as_const(flow_def.dppx).view();
  view1<const float> dppy = std::as_const(flow_def.dppy).view();
  view1<const float> dcoef = std::as_const(flow_def.dcoef).view();
  view1<const float> uhat = std::as_const(flow_def.uhat).view();
  view1<const float> vhat = std::as_const(flow_def.vhat).view();
  view1<const float> fcor = std::as_const(flow_def.fcor).view();
};

}  // namespace zefrin
