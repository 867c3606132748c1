// Interpolation between cells, faces and mesh nodes (see interp_lib.h).
#include "interpolation/interp_lib.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "interpolation/interp_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::interp_lib {

namespace {

constexpr float null_value = -999.0f;

float clamp_between(float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

// Face values of one mode: a loop body per mode, chosen once per call.
template <int MODE>
void face_values(const array1<float>& phi_a, array2<float>& out_a, const array1<float>* gx,
                 const array1<float>* gy) {
  const geo_def_t& g = geo_def;
  const auto iwet = std::as_const(flow_def.iwet).view();
  const auto nxyface = std::as_const(g.nxyface).view();
  const auto phi = phi_a.view();
  // The face arrays at one place per face (face_at), shared by all of them.
  const face_shape fs;
  const face_table wf(std::as_const(interp_def.wface), fs);
  const face_table kxyface(g.kxyface, fs), cell2cell(g.cell2cell, fs), face2face(g.face2face, fs);
  const face_table out(out_a, fs);
  const int nc = g.ncells;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    // The cell's own value, read once for its faces (the face stores cannot change it).
    const float pi = phi(i);
    // The modes that read wet flags (set-up interpolates before the flags exist).
    const bool wi = (MODE == 1 || MODE == 3 || MODE == -1) && iwet(i) == 1;
    for (int j = 1; j <= nxyface(i); ++j) {
      const int k = kxyface[fs(j, i)];
      const face_at o = fs(k, i);
      const int nb = cell2cell[o];
      const int kk = face2face[o];
      const float w = wf[o];
      const float pn = phi(nb);
      const float vp = w * pn + (1.0f - w) * pi;
      float v = vp;
      if constexpr (MODE == 1) {
        const bool wn = iwet(nb) == 1;
        v = (wi && wn) ? vp : wi ? pi : wn ? pn : (pi + pn) / 2.0f;
      } else if constexpr (MODE == 2) {
        if (nb > nc && iwet(nb) != 1) v = pi;
      } else if constexpr (MODE == 3) {
        v = (wi && iwet(nb) == 1) ? vp : 0.0f;
      } else if constexpr (MODE == -1) {
        const bool wn = iwet(nb) == 1;
        float ri = pi, rn = pn;
        if (gx && gy) {
          ri = pi + g.rx(k, i) * (*gx)(i) + g.ry(k, i) * (*gy)(i);
          rn = pn + g.rx(kk, nb) * (*gx)(nb) + g.ry(kk, nb) * (*gy)(nb);
        }
        if (wi && wn)
          v = clamp_between(w * rn + (1.0f - w) * ri, pi, pn);
        else if (wi)
          v = ri;
        else if (wn)
          v = rn;
        else
          v = (pi + pn) / 2.0f;
      }
      out[o] = v;
      out[fs(kk, nb)] = v;
    }
  }
}

// In-face gradient correction of the faces that joint and polygon cells own.
void skewness_correction(const array1<float>& phi, array2<float>& out, const array1<float>& gx,
                         const array1<float>& gy) {
  const geo_def_t& g = geo_def;
  const array2<float>& wf = interp_def.wface;
  const array1<int>& iwet = flow_def.iwet;

  const int nj = g.njointcells;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nj)))
  for (int jj = 1; jj <= nj; ++jj) {
    const int i = g.ijoint(jj);
    for (int j = 1; j <= g.nxyface(i); ++j) {
      const int k = g.kxyface(j, i);
      const int nb = g.cell2cell(k, i);
      const int kk = g.face2face(k, i);
      const float w = wf(k, i);
      float corr = 0.0f;
      if (std::fabs(g.fnx(k, i)) > 0.999f)  // east or west face: the in-face direction is y
        corr = w * g.rpy(kk, nb) * gy(nb) + (1.0f - w) * g.rpy(k, i) * gy(i);
      else
        corr = w * g.rpx(kk, nb) * gx(nb) + (1.0f - w) * g.rpx(k, i) * gx(i);
      const float v = clamp_between(out(k, i) + corr, phi(i), phi(nb));
      out(k, i) = v;
      out(kk, nb) = v;
    }
  }

  const int np = g.npolycells;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(np)))
  for (int i = 1; i <= np; ++i) {
    for (int j = 1; j <= g.nxyface(i); ++j) {
      const int k = g.kxyface(j, i);
      const int nb = g.cell2cell(k, i);
      const int kk = g.face2face(k, i);
      const float w = wf(k, i);
      const bool wi = iwet(i) == 1, wn = iwet(nb) == 1;
      float v = out(k, i);
      if (wi && wn) {
        // Bounded by the two cells and their wet neighbours, not by the two cells alone: where the centres
        // lie off the face's normal, a smooth field's value at the face centre lies outside the two cells'
        // values (on a face nearly along the gradient they are almost equal), and cutting it there made
        // the pressure gradient wrong by a share that does not shrink with the cells (a seiche on a mesh
        // of triangles lost 1.4 % of its height a period more than on squares). The wider bound still
        // keeps the face value within what the cells around it hold.
        float lo = std::min(phi(i), phi(nb));
        float hi = std::max(phi(i), phi(nb));
        for (const int c : {i, nb}) {
          if (c > g.ncells) continue;
          for (int m = 1; m <= g.ncface(c); ++m) {
            const int o = g.cell2cell(m, c);
            if (iwet(o) != 1) continue;
            lo = std::min(lo, phi(o));
            hi = std::max(hi, phi(o));
          }
        }
        v = std::clamp(v + w * (g.rpx(kk, nb) * gx(nb) + g.rpy(kk, nb) * gy(nb)) +
                           (1.0f - w) * (g.rpx(k, i) * gx(i) + g.rpy(k, i) * gy(i)),
                       lo, hi);
      } else if (wi) {
        v = v + g.rx(k, i) * gx(i) + g.ry(k, i) * gy(i);
      } else if (wn) {
        v = v + g.rx(kk, nb) * gx(nb) + g.ry(kk, nb) * gy(nb);
      }
      out(k, i) = v;
      out(kk, nb) = v;
    }
  }
}

void cell2face(const array1<float>& phi, int mode, array2<float>& out, const array1<float>* gx,
               const array1<float>* gy) {
  switch (mode) {
    case -1: face_values<-1>(phi, out, gx, gy); break;
    case 0: face_values<0>(phi, out, gx, gy); break;
    case 1: face_values<1>(phi, out, gx, gy); break;
    case 2: face_values<2>(phi, out, gx, gy); break;
    case 3: face_values<3>(phi, out, gx, gy); break;
    default: break;
  }
  if (flow_def.skewcor && gx && gy) skewness_correction(phi, out, *gx, *gy);
}

// Normalises the weights of node j to sum 1 (a node without weight keeps zeros).
void normalise_node(int j, int nmaxnodecells, array2<float>& w) {
  float s = 0.0f;
  for (int k = 1; k <= nmaxnodecells; ++k) s += w(k, j);
  if (s > 0.0f)
    for (int k = 1; k <= nmaxnodecells; ++k) w(k, j) /= s;
}

}  // namespace

void interp_coef_cell2face() {
  const geo_def_t& g = geo_def;
  array2<float>& wf = interp_def.wface;
  wf.deallocate();
  wf.allocate(g.nmaxfaces, g.ncellsD);

  // Linear interpolation to a face half a cell size from each centre.
  for (int n = 1; n <= g.nsimplecells; ++n) {
    const int i = g.isimple(n);
    wf(1, i) = g.dy(i) / (g.dy(i) + g.dy(g.cell2cell(1, i)));
    wf(2, i) = g.dx(i) / (g.dx(i) + g.dx(g.cell2cell(2, i)));
    wf(3, i) = g.dy(i) / (g.dy(i) + g.dy(g.cell2cell(3, i)));
    wf(4, i) = g.dx(i) / (g.dx(i) + g.dx(g.cell2cell(4, i)));
  }
  for (int n = 1; n <= g.njointcells; ++n) {
    const int i = g.ijoint(n);
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      const int d = g.facedir(k, i);
      wf(k, i) = (d == 2 || d == 4) ? g.dx(i) / (g.dx(i) + g.dx(nb)) : g.dy(i) / (g.dy(i) + g.dy(nb));
    }
  }
  // Polygons: by the normal distances of the two centres from the face.
  for (int i = 1; i <= g.npolycells; ++i)
    for (int j = 1; j <= g.nxyface(i); ++j) {
      const int k = g.kxyface(j, i);
      const int nb = g.cell2cell(k, i);
      const int kk = g.face2face(k, i);
      const float a = std::sqrt(g.rnx(k, i) * g.rnx(k, i) + g.rny(k, i) * g.rny(k, i));
      const float b = std::sqrt(g.rnx(kk, nb) * g.rnx(kk, nb) + g.rny(kk, nb) * g.rny(kk, nb));
      wf(k, i) = a / (b + a);
      wf(kk, nb) = 1.0f - wf(k, i);
    }
}

void interp_scal_cell2face(const array1<float>& phi, int mode, array2<float>& phik) {
  cell2face(phi, mode, phik, nullptr, nullptr);
}

void interp_scal_cell2face(const array1<float>& phi, int mode, array2<float>& phik, const array1<float>& gx,
                           const array1<float>& gy) {
  cell2face(phi, mode, phik, &gx, &gy);
}

void interp_coef_cell2node_invarea(int nnodes, const array1<int>& nncell, int nmaxnodecells,
                                   const array2<int>& node2cell, int ncells, int /*ncellsD*/,
                                   const array1<float>& areap, array2<float>& w) {
  for (int j = 1; j <= nnodes; ++j) {
    for (int k = 1; k <= nmaxnodecells; ++k) w(k, j) = 0.0f;
    for (int k = 1; k <= nncell(j); ++k) {
      const int m = node2cell(k, j);
      if (m >= 1 && m <= ncells) w(k, j) = 1.0f / areap(m);
    }
    normalise_node(j, nmaxnodecells, w);
  }
}

void interp_coef_cell2node_invdist(int nnodes, const array1<int>& nncell, int nmaxnodecells,
                                   const array2<int>& node2cell, const array1<float>& xnode,
                                   const array1<float>& ynode, int ncells, int /*ncellsD*/, const array1<float>& x,
                                   const array1<float>& y, float power, array2<float>& w) {
  for (int j = 1; j <= nnodes; ++j) {
    for (int k = 1; k <= nmaxnodecells; ++k) w(k, j) = 0.0f;
    bool on_centre = false;
    for (int k = 1; k <= nncell(j); ++k) {
      const int m = node2cell(k, j);
      if (m < 1 || m > ncells) continue;
      const float ddx = xnode(j) - x(m), ddy = ynode(j) - y(m);
      const float d = std::sqrt(ddx * ddx + ddy * ddy);
      if (d == 0.0f) {
        // A centre on the node: that cell alone gives the value.
        if (!on_centre)
          for (int kk = 1; kk <= nmaxnodecells; ++kk) w(kk, j) = 0.0f;
        on_centre = true;
        w(k, j) = 1.0f;
      } else if (!on_centre) {
        w(k, j) = std::pow(d, -power);
      }
    }
    normalise_node(j, nmaxnodecells, w);
  }
}

void interp_coef_cell2node_lstsqrs(int nnodes, const array1<int>& nncell, int nmaxnodecells,
                                   const array2<int>& node2cell, const array1<float>& xnode,
                                   const array1<float>& ynode, int ncells, int /*ncellsD*/, const array1<float>& x,
                                   const array1<float>& y, array2<float>& w) {
  for (int j = 1; j <= nnodes; ++j) {
    for (int k = 1; k <= nmaxnodecells; ++k) w(k, j) = 0.0f;
    // Moments of the active cells' centres about the node, in 8 bytes.
    auto delta = [&](int m, double& ddx, double& ddy) {
      ddx = static_cast<double>(x(m)) - static_cast<double>(xnode(j));
      ddy = static_cast<double>(y(m)) - static_cast<double>(ynode(j));
    };
    int count = 0;
    double rx = 0.0, ry = 0.0, ixx = 0.0, iyy = 0.0, ixy = 0.0;
    for (int k = 1; k <= nncell(j); ++k) {
      const int m = node2cell(k, j);
      if (m < 1 || m > ncells) continue;
      double ddx = 0.0, ddy = 0.0;
      delta(m, ddx, ddy);
      ++count;
      rx += ddx;
      ry += ddy;
      ixx += ddx * ddx;
      iyy += ddy * ddy;
      ixy += ddx * ddy;
    }
    if (count == 0) continue;
    // Fewer than three centres, or centres in a line, fix no plane: equal weights then.
    const double d = ixx * iyy - ixy * ixy;
    double lx = 0.0, ly = 0.0;
    if (count >= 3 && d > 1.0e-12 * ixx * iyy) {
      lx = (ixy * ry - iyy * rx) / d;
      ly = (ixy * rx - ixx * ry) / d;
    }
    for (int pass = 1; pass <= 2; ++pass) {
      double s = 0.0;
      for (int k = 1; k <= nncell(j); ++k) {
        const int m = node2cell(k, j);
        if (m < 1 || m > ncells) continue;
        double ddx = 0.0, ddy = 0.0;
        delta(m, ddx, ddy);
        s += 1.0 + lx * ddx + ly * ddy;
      }
      if (s > 1.0e-6 * count) {
        for (int k = 1; k <= nncell(j); ++k) {
          const int m = node2cell(k, j);
          if (m < 1 || m > ncells) continue;
          double ddx = 0.0, ddy = 0.0;
          delta(m, ddx, ddy);
          w(k, j) = static_cast<float>((1.0 + lx * ddx + ly * ddy) / s);
        }
        break;
      }
      lx = ly = 0.0;  // the weights cancel out (node outside its centres' spread): equal weights
    }
  }
}

void interp_scal_cell2node(const array1<float>& phi, array1<float>& node, int mode) {
  const geo_def_t& g = geo_def;
  const array2<float>& wn = interp_def.wnode;
  for (int j = 1; j <= g.nnodes; ++j) {
    float v = 0.0f;
    if (mode == 1) {
      for (int k = 1; k <= g.nncell(j); ++k) v += wn(k, j) * phi(g.node2cell(k, j));
      node(j) = v;
      continue;
    }
    float s = 0.0f;
    for (int k = 1; k <= g.nncell(j); ++k) {
      const int m = g.node2cell(k, j);
      if (m <= g.ncells && flow_def.iwet(m) == 1) {
        v += wn(k, j) * phi(m);
        s += wn(k, j);
      }
    }
    node(j) = s > 1.0e-5f ? v / s : null_value;
  }
}

void interp_vec_cell2node(const array1<float>& u, const array1<float>& v, array2<float>& node, int mode) {
  const geo_def_t& g = geo_def;
  const array2<float>& wn = interp_def.wnode;
  for (int j = 1; j <= g.nnodes; ++j) {
    float su = 0.0f, sv = 0.0f;
    if (mode == 1) {
      for (int k = 1; k <= g.nncell(j); ++k) {
        const int m = g.node2cell(k, j);
        su += wn(k, j) * u(m);
        sv += wn(k, j) * v(m);
      }
      node(1, j) = su;
      node(2, j) = sv;
      continue;
    }
    float s = 0.0f;
    for (int k = 1; k <= g.nncell(j); ++k) {
      const int m = g.node2cell(k, j);
      if (m <= g.ncells && flow_def.iwet(m) == 1) {
        su += wn(k, j) * u(m);
        sv += wn(k, j) * v(m);
        s += wn(k, j);
      }
    }
    node(1, j) = s > 1.0e-5f ? su / s : null_value;
    node(2, j) = s > 1.0e-5f ? sv / s : null_value;
  }
}

void interp_scal_node2cell(const array1<float>& node, array1<float>& phi) {
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) {
    const int n = g.ncface(i);
    float s = 0.0f;
    for (int k = 1; k <= n; ++k) s += node(g.cell2node(k, i));
    phi(i) = s / static_cast<float>(n);
  }
}

void interp_vec_node2cell(const array2<float>& node, array1<float>& u, array1<float>& v) {
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) {
    const int n = g.ncface(i);
    float su = 0.0f, sv = 0.0f;
    for (int k = 1; k <= n; ++k) {
      su += node(1, g.cell2node(k, i));
      sv += node(2, g.cell2node(k, i));
    }
    u(i) = su / static_cast<float>(n);
    v(i) = sv / static_cast<float>(n);
  }
}

void interp_scal_node2face(const array1<float>& node, array2<float>& phik) {
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) {
    const int n = g.ncface(i);
    for (int k = 1; k <= n; ++k) {
      const int a = g.cell2node(k, i);
      const int b = g.cell2node(k == n ? 1 : k + 1, i);
      phik(k, i) = (node(a) + node(b)) / 2.0f;
    }
  }
}

}  // namespace zefrin::interp_lib
