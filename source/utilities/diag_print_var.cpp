// The solver-failure dump of one cell. Lines are free-format lists: one leading blank, a label line naming
// the values, and a line with the values in that order (integers as they are, reals as 1PE15.7).
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin::diag_lib {

namespace {

std::string ints(const std::vector<int>& v) {
  std::string s;
  for (int x : v) s += " " + std::to_string(x);
  return s;
}
std::string reals(const std::vector<float>& v) {
  std::string s;
  for (float x : v) s += ffmt::es(x, 15, 7);
  return s;
}
// A real array's value at i, 0 where the array does not exist in this run.
float at(const array1<float>& a, int i) { return a.allocated() ? a(i) : 0.0f; }

const char* const equation_lines[] = {
    "ERROR in solving the pressure equation",           "ERROR in solving the U-momentum equation",
    "ERROR in solving the V-momentum equation",         "ERROR in solving the sediment transport equation",
    "ERROR in solving the salinity transport equation", "ERROR in solving the temperature transfer equation"};

}  // namespace

void diag_print_var(int i, int ieq) {
  const geo_def_t& g = geo_def;
  const flow_def_t& fd = flow_def;
  const fric_def_t& fr = fric_def;

  std::vector<std::string> head;
  head.emplace_back("");
  if (ieq >= 1 && ieq <= 6) head.push_back(std::string(" ") + equation_lines[ieq - 1]);
  head.push_back(" Flow Iteration:" + ints({fd.iter}));
  const bool fullmap = g.active2full.allocated() && i >= g.active2full.lbound() && i <= g.active2full.ubound();
  head.push_back(" Cell ID:" + ints({fullmap ? g.active2full(i) : i}));
  if (g.igridtype == 0) {
    head.push_back(" Global Coordinates: " + reals({at(g.xglob, i), at(g.yglob, i)}));
    head.push_back(" i: " + std::to_string(g.icell(i)) + ", j: " + std::to_string(g.jcell(i)));
  } else {
    head.push_back(" Global Coordinates: " + reals({g.x(i), g.y(i)}));
  }
  diag_print_lines(head);

  const int nf = g.ncface(i);
  std::vector<int> nbs, nbwet;
  std::vector<float> nbpp, nbh, nbp, flux, acoef, hk, dsxy, visk;
  for (int k = 1; k <= nf; ++k) {
    const int nb = g.cell2cell(k, i);
    nbs.push_back(nb);
    nbwet.push_back(nb >= 1 ? fd.iwet(nb) : 0);
    nbpp.push_back(nb >= 1 ? at(fd.pp, nb) : 0.0f);
    nbh.push_back(nb >= 1 ? fd.h(nb) : 0.0f);
    nbp.push_back(nb >= 1 ? fd.p(nb) : 0.0f);
    flux.push_back(fd.flux(k, i));
    acoef.push_back(fd.acoef.allocated() ? fd.acoef(k, i) : 0.0f);
    hk.push_back(fd.hk(k, i));
    dsxy.push_back(g.dsxy(k, i));
    visk.push_back(fd.visk(k, i));
  }
  std::vector<std::string> body = {
      " iwet(i),iwet1(i)",
      ints({fd.iwet(i), fd.iwet1(i)}),
      " u(i),v(i),uv(i),u1(i),v1(i)",
      reals({fd.u(i), fd.v(i), fd.uv(i), fd.u1(i), fd.v1(i)}),
      " zb(i),p(i)*gravinv,pp(i),h(i),h1(i)",
      reals({g.zb(i), fd.p(i) * fd.gravinv, at(fd.pp, i), fd.h(i), fd.h1(i)}),
      " cell2cell(1:ncface(i),i)",
      ints(nbs),
      " iwet(cell2cell(1:ncface(i),i))",
      ints(nbwet),
      " pp(cell2cell(1:ncface(i),i)",
      reals(nbpp),
      " h(cell2cell(1:ncface(i),i)",
      reals(nbh),
      " p(cell2cell(1:ncface(i),i)",
      reals(nbp),
      " (flux(k,i),k=1,ncface(i))",
      reals(flux),
      " (acoef(k,i),k=1,ncface(i))",
      reals(acoef),
      " (hk(k,i),k=1,ncface(i))",
      reals(hk),
      " (dsxy(k,i),k=1,ncface(i))",
      reals(dsxy),
      " (visk(k,i),k=1,ncface(i))",
      reals(visk),
      " su(i),sp(i)",
      reals({fd.su(i), fd.sp(i)}),
      " cfrict(i)",
      reals({at(fr.cfrict, i)}),
      " vis(i),uelwc(i)",
      reals({fd.vis(i), at(fr.uelwc, i)}),
      " dpx(i),dpy(i)",
      reals({fd.dpx(i), fd.dpy(i)}),
      " dppx(i),dppy(i)",
      reals({at(fd.dppx, i), at(fd.dppy, i)}),
      " dux(i),duy(i),dvx(i),dvy(i)",
      reals({fd.dux(i), fd.duy(i), fd.dvx(i), fd.dvy(i)}),
  };
  // The sediment section (equation 4) and the wave section come with those components.
  diag_print_lines(body);
}

}  // namespace zefrin::diag_lib
