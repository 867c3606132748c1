// The solver-failure dump of one cell. Lines are free-format lists: one leading blank, a label line naming
// the values, and a line with the values in that order (integers as they are, reals as 1PE15.7).
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "solvers/solv_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin::diag_lib {

namespace {

// Each number brings its own leading blank, so {3, -1} gives " 3 -1" and the line starts with the
// blank a free-format list needs. An empty vector gives an empty line, not a missing one.
std::string ints(const std::vector<int>& v) {
  std::string s;
  for (int x : v) s += " " + std::to_string(x);
  return s;
}
// The blanks between values come from the field width alone. A finite float needs at most 14
// characters in this form: 1.5 becomes "1.5000000E+00", 13 characters, and gets two blanks, while
// a negative value gets one. A wider precision without a wider field would run the values together
// or turn them into asterisks.
std::string reals(const std::vector<float>& v) {
  std::string s;
  for (float x : v) s += ffmt::es(x, 15, 7);
  return s;
}
// A value of an array at i (k, i), 0 where the array does not exist in this run: the dump may come from an
// equation of a run in which some of the flow state is never allocated.
template <class T>
T at(const array1<T>& a, int i) {
  // The order of the tests matters: the bounds are asked for only once the array is known to be
  // allocated. An index outside the bounds also gives 0, so a 0 in the dump can mean "no such
  // element" as well as a stored zero.
  return a.allocated() && i >= a.lbound() && i <= a.ubound() ? a(i) : T{};
}
template <class T>
T at(const array2<T>& a, int k, int i) {
  // The arguments follow the array's own index order, whatever they are called here: face arrays
  // are read as (k, i), while the sediment arrays pass the cell first and the class second.
  // Swapped arguments that stay within both bounds would print a wrong element without any sign of
  // it.
  return a.allocated() && k >= a.lbound(1) && k <= a.ubound(1) && i >= a.lbound(2) && i <= a.ubound(2) ? a(k, i) : T{};
}
template <class T>
T at(const array3<T>& a, int i, int k, int j) {
  // Serves pbk, whose indexes are cell, class and a third one that the dump fixes at 1 or 2.
  return a.allocated() && i >= a.lbound(1) && i <= a.ubound(1) && k >= a.lbound(2) && k <= a.ubound(2) &&
                 j >= a.lbound(3) && j <= a.ubound(3)
             ? a(i, k, j)
             : T{};
}

// The sediment state of cell i: the class-1 values with one grain size, every class with several.
std::vector<std::string> sediment_lines(int i, int iter) {
  const sed_def_t& s = sed_def;
  std::vector<std::string> out = {" Sediment Iteration:" + ints({iter})};
  // Adds a label and its values together, so that the two lines cannot get separated. The names in
  // the label have to match the values in number and order, as nothing checks this.
  auto pair = [&](const char* label, std::vector<float> v) {
    out.emplace_back(label);
    out.push_back(reals(v));
  };
  // The short form ends here. Arrays printed only further down, such as db, pbk and rsk, do not
  // appear in a dump with one grain size.
  if (s.singlesize) {
    pair(" alphat(i),dzb(i)", {at(s.alphat, i), at(s.dzb, i)});
    pair(" wsfall(1),varsigma(i,1),Sb(i,1)", {at(s.wsfall, 1), at(s.varsigma, i, 1), at(s.Sb, i, 1)});
    pair(" btk(i,1),btk1(i,1)", {at(s.btk, i, 1), at(s.btk1, i, 1)});
    pair(" CtstarP(i,1),Ctkstar(i,1)", {at(s.CtstarP, i, 1), at(s.Ctkstar, i, 1)});
    pair(" Ctk(i,1),Ctk1(i,1)", {at(s.Ctk, i, 1), at(s.Ctk1, i, 1)});
    return out;
  }
  // Gathers one value per class, from 1 to nsed, on a single line and hands it to pair. The
  // lambdas passed in choose the array and the cell; with nsed at 0 the label is followed by an
  // empty line.
  auto classes = [&](const char* label, auto value) {
    std::vector<float> v;
    for (int ks = 1; ks <= s.nsed; ++ks) v.push_back(value(ks));
    pair(label, v);
  };
  pair(" alphat(i)", {at(s.alphat, i)});
  classes(" (wsfall(ks),ks=1,nsed)", [&](int ks) { return at(s.wsfall, ks); });
  classes(" (Sb(i,ks),ks=1,nsed)", [&](int ks) { return at(s.Sb, i, ks); });
  classes(" (varsigma(i,ks),ks=1,nsed)", [&](int ks) { return at(s.varsigma, i, ks); });
  classes(" (CtstarP(i,ks),ks=1,nsed)", [&](int ks) { return at(s.CtstarP, i, ks); });
  classes(" (btk(i,ks),ks=1,nsed)", [&](int ks) { return at(s.btk, i, ks); });
  classes(" (btk1(i,ks),ks=1,nsed)", [&](int ks) { return at(s.btk1, i, ks); });
  classes(" (Ctk(i,ks),ks=1,nsed)", [&](int ks) { return at(s.Ctk, i, ks); });
  classes(" (Ctk1(i,ks),ks=1,nsed)", [&](int ks) { return at(s.Ctk1, i, ks); });
  pair(" dzb(i)", {at(s.dzb, i)});
  classes(" (dzbk(i,ks),ks=1,nsed)", [&](int ks) { return at(s.dzbk, i, ks); });
  classes(" (pbk(i,ks,1),ks=1,nsed)", [&](int ks) { return at(s.pbk, i, ks, 1); });
  classes(" (pbk(i,ks,2),ks=1,nsed)", [&](int ks) { return at(s.pbk, i, ks, 2); });
  classes(" (pbk1(i,ks),ks=1,nsed)", [&](int ks) { return at(s.pbk1, i, ks); });
  pair(" db(i,1),db1(i,1)", {at(s.db, i, 1), at(s.db1, i, 1)});
  pair(" db(i,2),db1(i,2)", {at(s.db, i, 2), at(s.db1, i, 2)});
  classes(" (rsk(i,ks),ks=1,nsed)", [&](int ks) { return at(s.rsk, i, ks); });
  return out;
}

// The position in this table is the equation number less one, so ieq = 4 picks the sediment text.
// A new entry also needs the upper limit of the range test in diag_print_var raised.
const char* const equation_lines[] = {
    "ERROR in solving the pressure equation",           "ERROR in solving the U-momentum equation",
    "ERROR in solving the V-momentum equation",         "ERROR in solving the sediment transport equation",
    "ERROR in solving the salinity transport equation", "ERROR in solving the temperature transfer equation"};

}  // namespace

// Writes the dump in separate blocks: the heading, the flow values, then the sediment and wave
// values where they apply. It reads the shared state through at, so it can be called before all
// arrays exist, and it changes none of that state itself.
void diag_print_var(int i, int ieq) {
  const geo_def_t& g = geo_def;
  const flow_def_t& fd = flow_def;
  const fric_def_t& fr = fric_def;

  std::vector<std::string> head;
  head.emplace_back("");
  // A number outside 1 to 6 only drops the error line; the rest of the dump is still printed.
  if (ieq >= 1 && ieq <= 6) head.push_back(std::string(" ") + equation_lines[ieq - 1]);
  head.push_back(" Flow Iteration:" + ints({fd.iter}));
  // The solver's cell number is turned into the full-grid number where the map covers it.
  // Otherwise the number is printed as it came in. The array reads below keep using i itself.
  const bool fullmap = g.active2full.allocated() && i >= g.active2full.lbound() && i <= g.active2full.ubound();
  head.push_back(" Cell ID:" + ints({fullmap ? g.active2full(i) : i}));
  if (g.igridtype == gridtype_cart) {
    head.push_back(" Global Coordinates: " + reals({at(g.xglob, i), at(g.yglob, i)}));
    head.push_back(" i: " + std::to_string(at(g.icell, i)) + ", j: " + std::to_string(at(g.jcell, i)));
  } else {
    head.push_back(" Global Coordinates: " + reals({at(g.x, i), at(g.y, i)}));
  }
  diag_print_lines(head);

  // When ncface does not cover cell i this is 0, the loop is skipped and each face label is
  // followed by an empty line.
  const int nf = at(g.ncface, i);
  std::vector<int> nbs, nbwet;
  std::vector<float> nbpp, nbh, nbp, flux, acoef, hk, dsxy, visk;
  for (int k = 1; k <= nf; ++k) {
    // Two kinds of index are in use here: values of the neighbour cell are read at nb, values of
    // the face at (k, i). A neighbour number outside an array's bounds gives 0 in the list, so
    // every list keeps nf entries and the columns stay aligned by face.
    const int nb = at(g.cell2cell, k, i);
    nbs.push_back(nb);
    nbwet.push_back(at(fd.iwet, nb));
    nbpp.push_back(at(fd.pp, nb));
    nbh.push_back(at(fd.h, nb));
    nbp.push_back(at(fd.p, nb));
    flux.push_back(at(fd.flux, k, i));
    acoef.push_back(at(fd.acoef, k, i));
    hk.push_back(at(fd.hk, k, i));
    dsxy.push_back(at(g.dsxy, k, i));
    visk.push_back(at(fd.visk, k, i));
  }
  // Labels and values alternate, so entries are added or removed in twos. The cell's own p is
  // printed times gravinv, as its label says, whereas the neighbours' p is printed as stored; the
  // two need the same scaling before they are compared.
  std::vector<std::string> body = {
      " iwet(i),iwet1(i)",
      ints({at(fd.iwet, i), at(fd.iwet1, i)}),
      " u(i),v(i),uv(i),u1(i),v1(i)",
      reals({at(fd.u, i), at(fd.v, i), at(fd.uv, i), at(fd.u1, i), at(fd.v1, i)}),
      " zb(i),p(i)*gravinv,pp(i),h(i),h1(i)",
      reals({at(g.zb, i), at(fd.p, i) * fd.gravinv, at(fd.pp, i), at(fd.h, i), at(fd.h1, i)}),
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
      reals({at(fd.su, i), at(fd.sp, i)}),
      " cfrict(i)",
      reals({at(fr.cfrict, i)}),
      " vis(i),uelwc(i)",
      reals({at(fd.vis, i), at(fr.uelwc, i)}),
      " dpx(i),dpy(i)",
      reals({at(fd.dpx, i), at(fd.dpy, i)}),
      " dppx(i),dppy(i)",
      reals({at(fd.dppx, i), at(fd.dppy, i)}),
      " dux(i),duy(i),dvx(i),dvy(i)",
      reals({at(fd.dux, i), at(fd.duy, i), at(fd.dvx, i), at(fd.dvy, i)}),
  };
  diag_print_lines(body);
  if (ieq == eq_sed) diag_print_lines(sediment_lines(i, fd.iter));

  // The wave values are printed only from this option set upwards. The last pair, us and vs, comes
  // from the flow state and not from the wave state.
  if (zefrin_def.noptset >= optset_inline_waves) {
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    diag_print_lines({" Whgt(i),Wper(i),Wlen(i)", reals({at(w.Whgt, i), at(w.Wper, i), at(w.Wlen, i)}),
                      " wavestrx(i),wavestry(i)", reals({at(w.wavestrx, i), at(w.wavestry, i)}),
                      " wunitx(i),wunity(i)", reals({at(w.wunitx, i), at(w.wunity, i)}),
                      " Worb(i),Worbrep(i)", reals({at(w.Worb, i), at(w.Worbrep, i)}),
                      " us(i),vs(i)", reals({at(fd.us, i), at(fd.vs, i)})});
  }
}

// Asking uses up one report, so call it once for each report about to be printed. With a limit of
// 3, the first three calls of a step return true and the fourth false. The count lives in diag_def
// and is shared by all callers, whichever check they belong to.
bool debug_report_due(int step) {
  diag_def_t& d = diag_def;
  // Any different step restarts the count, a lower one included.
  if (step != d.debug_step) {
    d.debug_step = step;
    d.debug_reports = 0;
  }
  // The count stops at the limit, so refused reports are not recorded here. A caller that wants to
  // announce them has to count them itself for debug_reports_left_out.
  if (d.debug_reports >= debug_reports_per_step) return false;
  ++d.debug_reports;
  return true;
}

void debug_reports_left_out(std::string_view check, int left_out) {
  if (left_out <= 0) return;
  // The step number is read from zefrin_def at the time of the call, so the call belongs before
  // ntime moves on. A count of 1 gives "1 more report", 2 gives "2 more reports".
  diag_print_message(std::string(check) + ": " + std::to_string(left_out) + " more report" + (left_out > 1 ? "s" : "") +
                     " of time step " + std::to_string(zefrin_def.ntime) + " left out (at most " +
                     std::to_string(debug_reports_per_step) + " are printed a step)");
}

}  // namespace zefrin::diag_lib
