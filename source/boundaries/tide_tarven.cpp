// TARVEN-format tidal databases: a triangle mesh and a ".tdb" file of constituents at every mesh node.
// Only the mesh around the points is kept and only its nodes' values are read; the file is streamed line
// by line, so a large database is never held whole. Errors go to the console alone and stop the run.
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "boundaries/tide_lib.h"
#include "boundaries/tide_stream.h"
#include "geospatial/geo_lib.h"
#include "input/card_file.h"
#include "interpolation/interp_lib_grids.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"

namespace zefrin::tide_lib {

namespace {

// Upper limit on the constituent count a file may declare; a larger count stops the run before any
// per-constituent storage is sized.
constexpr int max_tdb_con = 38;

// Reads n amplitude-phase pairs after `skip` leading integers of a record; a short or malformed record is
// an error (a column the file lacks never reads as 0).
void read_pairs(tdb_stream& f, const std::string& rec, int skip, int n, std::vector<float>& a,
                std::vector<float>& p) {
  // The leading integers are read only to move the reader past them, so the pairs start at the
  // right column. For the record "12 0.5 30 0.2 110" with skip 1 and n 2, a becomes {0.5, 0.2} and
  // p becomes {30, 110}.
  list_reader r(rec);
  for (int i = 0; i < skip; ++i) {
    int dummy = 0;
    r.read(dummy);
  }
  a.assign(static_cast<std::size_t>(n), 0.0f);
  p.assign(static_cast<std::size_t>(n), 0.0f);
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) r >> a[k] >> p[k];
  if (!r.ok() || r.last_null()) f.fail("expected " + std::to_string(n) + " amplitude-phase pairs");
}

}  // namespace

// Merges the ascending node list want(1..nwant) with the node blocks of the file in a single
// forward pass, so want must be ascending and the file as well. Row n of each output belongs to
// node want(n), column c to the c-th delivered constituent. ncon is in-out: 0 on entry asks for
// every constituent in the file, any other value for those in reqnames; on return it holds the
// number delivered. The velocity arrays are allocated and filled only when with_vel is set.
void tdb_tarven_read(const std::string& filename, int nwant, const array1<int>& want, int nreq,
                     const array1<std::string>& reqnames, int& ncon, array1<std::string>& names,
                     array1<float>& speeds, array2<float>& amp, array2<float>& pha, bool with_vel,
                     array2<float>& uamp, array2<float>& upha, array2<float>& vamp, array2<float>& vpha) {
  tdb_stream f(filename);
  if (!f.is_open()) diag_lib::diag_print_error("Could not find tidal database file: " + filename);

  int nfile = 0;
  if (list_read_text(f.next(), nfile) != io_ok) f.fail("expected the number of constituents");
  if (nfile > max_tdb_con)
    diag_lib::diag_print_error("Maximum number of constituents exceeded in", "Tidal Database File: " + filename);
  // Must come before the vectors are sized: a negative count cast to std::size_t would become an
  // enormous length.
  if (nfile < 0) f.fail("negative number of constituents");
  std::vector<std::string> fnames(static_cast<std::size_t>(nfile));
  std::vector<float> fspeeds(static_cast<std::size_t>(nfile));
  for (std::size_t k = 0; k < fnames.size(); ++k) {
    float freq = 0.0f, d1 = 0.0f, d2 = 0.0f;
    std::string nm;
    list_reader r(f.next());
    // d1 and d2 are read only to reach the name behind them; their values are not used.
    r >> freq >> d1 >> d2 >> text_item{nm, 6};
    if (!r.ok() || nm.empty()) f.fail("expected frequency, two values and a constituent name");
    fnames[k] = nm;
    // Radians per second to degrees per hour: 1.405189e-4 becomes about 28.984.
    fspeeds[k] = freq * 3600.0f * rad2deg_f;
  }
  int nblocks = 0;
  if (list_read_text(f.next(), nblocks) != io_ok || nblocks < 0) f.fail("expected the number of nodes");

  // Constituent selection: file positions (0-based) of the delivered constituents.
  std::vector<std::size_t> pick;
  // This test needs the caller's value of ncon, which is overwritten with the delivered count
  // below.
  if (ncon == 0) {
    for (std::size_t k = 0; k < fnames.size(); ++k) pick.push_back(k);
  } else {
    // Picks follow the order of the request, not of the file. found equal to fnames.size() means
    // "no match yet", and the search ends at the first match. A name that is missing gets no
    // column, so later constituents move up and ncon can end below nreq, even at 0; a name
    // requested twice gets two columns.
    for (int n = 1; n <= nreq; ++n) {
      std::size_t found = fnames.size();
      for (std::size_t k = 0; k < fnames.size() && found == fnames.size(); ++k)
        if (fnames[k] == reqnames(n)) found = k;
      if (found < fnames.size()) {
        pick.push_back(found);
      } else {
        diag_lib::diag_console_line("WARNING: Constituent " + reqnames(n) + " missing");
        diag_lib::diag_console_line("  Skipping constinutent");
      }
    }
  }
  ncon = static_cast<int>(pick.size());
  names.allocate(ncon);
  speeds.allocate(ncon);
  for (int c = 1; c <= ncon; ++c) {
    names(c) = fnames[pick[static_cast<std::size_t>(c - 1)]];
    speeds(c) = fspeeds[pick[static_cast<std::size_t>(c - 1)]];
  }
  amp.allocate(nwant, ncon);
  pha.allocate(nwant, ncon);
  if (with_vel) {
    uamp.allocate(nwant, ncon);
    upha.allocate(nwant, ncon);
    vamp.allocate(nwant, ncon);
    vpha.allocate(nwant, ncon);
  }

  // Rows 1..next-1 of the outputs are complete at any time. With want = {5, 9} and file nodes 1,
  // 5, 7, 9, blocks 1 and 7 are skipped and 5 and 9 fill rows 1 and 2.
  int next = 1;  // the next wanted node
  // Zero for fewer than four blocks, hence the every > 0 guard before the modulo. With 1000 blocks
  // the progress lines come at 250, 500, 750 and 1000, unless the loop ends sooner because the
  // last wanted node was found.
  const int every = nblocks / 4;
  std::vector<float> a, p;
  for (int blk = 1; blk <= nblocks && next <= nwant; ++blk) {
    // rec refers to the stream's own line buffer, which the following f.next() overwrites, so
    // everything needed from this record must be taken before the stream advances.
    const std::string& rec = f.next();
    int node = 0;
    {
      list_reader r(rec);
      r >> node;
      if (!r.ok()) f.fail("expected a node number");
    }
    if (every > 0 && blk % every == 0)
      diag_lib::diag_console_line("Percent Read: " +
                                  ffmt::f(100.0 * static_cast<double>(blk) / static_cast<double>(nblocks), 0, 1));
    if (node > want(next)) {
      // The wanted node was passed over: missing from the file, or the file is not in ascending order.
      diag_lib::diag_print_error("Node " + std::to_string(want(next)) + " not found in Tidal Database File: " +
                                 filename);
    }
    if (node != want(next)) {
      // A node's block is three records: the node number with its elevation pairs, then two
      // velocity records. The remaining two must be consumed so that the next pass starts on a
      // node number.
      f.next();
      f.next();
      continue;
    }
    // All nfile pairs are read, not just the delivered ones, because pick holds positions in the
    // file's order.
    read_pairs(f, rec, 1, nfile, a, p);
    for (int c = 1; c <= ncon; ++c) {
      amp(next, c) = a[pick[static_cast<std::size_t>(c - 1)]];
      pha(next, c) = p[pick[static_cast<std::size_t>(c - 1)]];
    }
    if (with_vel) {
      // The velocity records carry no node number, so nothing is skipped ahead of the pairs.
      read_pairs(f, f.next(), 0, nfile, a, p);
      for (int c = 1; c <= ncon; ++c) {
        uamp(next, c) = a[pick[static_cast<std::size_t>(c - 1)]];
        upha(next, c) = p[pick[static_cast<std::size_t>(c - 1)]];
      }
      read_pairs(f, f.next(), 0, nfile, a, p);
      for (int c = 1; c <= ncon; ++c) {
        vamp(next, c) = a[pick[static_cast<std::size_t>(c - 1)]];
        vpha(next, c) = p[pick[static_cast<std::size_t>(c - 1)]];
      }
    } else {
      f.next();
      f.next();
    }
    ++next;
  }
  // The blocks ran out before the list did; want(next) is the first node left without values.
  if (next <= nwant)
    diag_lib::diag_print_error("Node " + std::to_string(want(next)) + " not found in Tidal Database File: " +
                               filename);
}

namespace {

void interp_pairs(int npts, const array2<int>& index, const array2<float>& weight, int ncon,
                    const array2<float>& amp, const array2<float>& pha, array2<float>& pamp, array2<float>& ppha) {
  for (int i = 1; i <= npts; ++i)
    for (int c = 1; c <= ncon; ++c) {
      float re = 0.0f, im = 0.0f;
      // index(1, i) is the number of nodes for point i and the node ids follow from row 2, so
      // weight row k pairs with index row k + 1. A count of 0 leaves both sums at zero.
      for (int k = 1; k <= index(1, i); ++k) {
        const int node = index(k + 1, i);
        const float w = weight(k, i);
        const float phi = pha(node, c) * deg2rad_f;
        re += w * amp(node, c) * std::cos(phi);
        im += w * amp(node, c) * std::sin(phi);
      }
      tide_polar_k(re, im, pamp(i, c), ppha(i, c));
    }
}

}  // namespace

void tdb_interp_tri(int npts, const array2<int>& index, const array2<float>& weight, int ncon,
                    const array2<float>& amp, const array2<float>& pha, array2<float>& pamp, array2<float>& ppha,
                    const tdb_vel_t* vel) {
  interp_pairs(npts, index, weight, ncon, amp, pha, pamp, ppha);
  // pvpha alone decides whether velocities are handled; when it is set, the other seven pointers
  // are dereferenced too and must be valid.
  if (vel == nullptr || vel->pvpha == nullptr) return;
  interp_pairs(npts, index, weight, ncon, *vel->uamp, *vel->upha, *vel->puamp, *vel->pupha);
  interp_pairs(npts, index, weight, ncon, *vel->vamp, *vel->vpha, *vel->pvamp, *vel->pvpha);
}

// Cuts the database mesh down to the surroundings of the points, reads constituents for the nodes
// kept, and interpolates them to the points. ncon is passed through to the reader with the same
// in-out meaning, and a null vel means elevations only.
void tide_tarven(const std::string& dbname, const std::string& dbpath, int npts, const array1<float>& x,
                 const array1<float>& y, int nreq, const array1<std::string>& reqnames, int& ncon,
                 array1<std::string>& names, array1<float>& speeds, array2<float>& amp, array2<float>& pha,
                 tarven_vel_t* vel) {
  std::string base;
  // Only the leading characters are compared, so a name with a suffix after the prefix is accepted
  // and maps to the same files.
  if (dbname.compare(0, 6, "TALVIK") == 0)
    base = "talvik";
  else if (dbname.compare(0, 9, "HESSMORA7") == 0)
    base = "hessmora7";
  else
    diag_lib::diag_print_error("Invalid tidal database name: " + dbname);
  std::string path = dbpath;
  while (!path.empty() && path.back() == ' ') path.pop_back();
  // An empty path stays empty, which leaves the file names relative to the working directory.
  if (!path.empty() && path.back() != '/') path += '/';
  const std::string grdfile = path + base + ".grd";
  const std::string tdbfile = path + base + ".tdb";

  diag_lib::diag_console_line(" Reading Tidal Database Grid ...");
  int ne = 0, np = 0;
  array1<float> xn("tide_tarven.x"), yn("tide_tarven.y"), dep("tide_tarven.dep");
  array2<int> conn("tide_tarven.conn");
  geo_lib::read_grid14(grdfile, ne, np, xn, yn, dep, conn);
  diag_lib::diag_console_line("   Elements: " + std::to_string(ne) + " Nodes: " + std::to_string(np));

  float xmin = std::numeric_limits<float>::max(), ymin = xmin;
  float xmax = -xmin, ymax = -xmin;
  for (int i = 1; i <= npts; ++i) {
    xmin = std::fmin(xmin, x(i));
    xmax = std::fmax(xmax, x(i));
    ymin = std::fmin(ymin, y(i));
    ymax = std::fmax(ymax, y(i));
  }
  // A margin of one element: the rectangle grows to every element that overlaps it, so a point inside a
  // triangle larger than the points' spread (no node among the points) keeps its triangle.
  {
    // The growth goes into separate copies so that the overlap test below keeps using the points'
    // own rectangle. With points over x = 0..1, a triangle over -5..3 widens the range to -5..3,
    // but one over 2..8 is still rejected; testing against the grown range would let the rectangle
    // spread from element to element across the mesh.
    float gx0 = xmin, gx1 = xmax, gy0 = ymin, gy1 = ymax;
    for (int e = 1; e <= ne; ++e) {
      float ex0 = xn(conn(1, e)), ex1 = ex0, ey0 = yn(conn(1, e)), ey1 = ey0;
      for (int c = 2; c <= 3; ++c) {
        ex0 = std::fmin(ex0, xn(conn(c, e)));
        ex1 = std::fmax(ex1, xn(conn(c, e)));
        ey0 = std::fmin(ey0, yn(conn(c, e)));
        ey1 = std::fmax(ey1, yn(conn(c, e)));
      }
      if (ex1 < xmin || ex0 > xmax || ey1 < ymin || ey0 > ymax) continue;
      gx0 = std::fmin(gx0, ex0);
      gx1 = std::fmax(gx1, ex1);
      gy0 = std::fmin(gy0, ey0);
      gy1 = std::fmax(gy1, ey1);
    }
    xmin = gx0;
    xmax = gx1;
    ymin = gy0;
    ymax = gy1;
  }
  diag_lib::diag_console_line(" Extracting Subgrid ...");
  int sne = 0, snp = 0;
  array1<float> sx("tide_tarven.sub_x"), sy("tide_tarven.sub_y"), sdep("tide_tarven.sub_dep");
  array2<int> sconn("tide_tarven.sub_conn");
  array1<int> nodemap("tide_tarven.nodemap");
  geo_lib::trisubrect(ne, np, xn, yn, dep, conn, xmin, xmax, ymin, ymax, sne, snp, sx, sy, sdep, sconn, nodemap);
  diag_lib::diag_console_line("   Elements: " + std::to_string(sne) + " Nodes: " + std::to_string(snp));

  diag_lib::diag_console_line(" Reading Tidal Database: " + tdbfile);
  const bool with_vel = vel != nullptr;
  array2<float> namp("tide_tarven.amp"), npha("tide_tarven.pha");
  array2<float> nuamp("tide_tarven.uamp"), nupha("tide_tarven.upha"), nvamp("tide_tarven.vamp"),
      nvpha("tide_tarven.vpha");
  // nodemap lists the full-mesh number of each subgrid node, the numbering used in the file. Row n
  // of namp therefore belongs to subgrid node n, which is how the interpolation index addresses
  // it.
  tdb_tarven_read(tdbfile, snp, nodemap, nreq, reqnames, ncon, names, speeds, namp, npha, with_vel, nuamp, nupha,
                  nvamp, nvpha);

  diag_lib::diag_console_line(" Calculating Interpolation Coefficients ...");
  array2<int> index("tide_tarven.index");
  array2<float> weight("tide_tarven.weight");
  // Four rows for the node count and up to three triangle nodes, three rows for their weights.
  index.allocate(4, npts);
  weight.allocate(3, npts);
  interp_lib::interp_coef_tri2pts(sne, snp, sx, sy, sconn, npts, x, y, 1.0e20f, index, weight);

  // Sized only now because the reader has settled ncon.
  amp.allocate(npts, ncon);
  pha.allocate(npts, ncon);
  diag_lib::diag_console_line(" Interpolating Tidal Constituents ...");
  if (with_vel) {
    vel->uamp.allocate(npts, ncon);
    vel->upha.allocate(npts, ncon);
    vel->vamp.allocate(npts, ncon);
    vel->vpha.allocate(npts, ncon);
    tdb_vel_t v{&nuamp, &nupha, &nvamp, &nvpha, &vel->uamp, &vel->upha, &vel->vamp, &vel->vpha};
    tdb_interp_tri(npts, index, weight, ncon, namp, npha, amp, pha, &v);
  } else {
    tdb_interp_tri(npts, index, weight, ncon, namp, npha, amp, pha);
  }
}

}  // namespace zefrin::tide_lib
