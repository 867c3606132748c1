// GEO_DEF: the run-long record of the computational grid. The grid readers and geometry builders fill it
// during run set-up; every numerical component indexes its own arrays by the cell ids and face slots
// defined here and reads the record directly.
//
// Indexing: cells 1..ncells are active, ncells+1..ncellsD are ghost cells; id 0 means no cell. Per-face
// arrays are (face slot k = 1..nmaxfaces, cell 1..ncellsD) with k fastest. Side codes of Cartesian and
// telescoping faces: 1 north (+y), 2 east (+x), 3 south (-y), 4 west (-x).
// Local grid frame: a point (x, y) lies at (x cos a - y sin a + xorigin, x sin a + y cos a + yorigin) in the
// projection, a = gridangle (stored as 360 minus the angle of the cards and ".cart" files).
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>

#include "geospatial/projection_type.h"
#include "utilities/arrays.h"

namespace zefrin {

namespace geo_def_detail {

template <class T>
array1<T> table(const char* label, int lb, std::initializer_list<T> v) {
  return array1_of<T>(label, lb, v);
}

inline array1<std::string> names(const char* label, int lb, std::initializer_list<const char*> v) {
  return array1_of<std::string, const char*>(label, lb, v);
}

inline array1<int> oppdir_table() { return table<int>("geo_def.oppdir", 1, {3, 4, 1, 2}); }
inline array1<float> signdir_table() { return table<float>("geo_def.signdir", 1, {1.0f, 1.0f, -1.0f, -1.0f}); }

inline array1<std::string> hdatumnames_table() { return names("geo_def.hdatumnames", 0, {"NAD27", "NAD83", "LOCAL"}); }
inline array1<std::string> hsystemnames_table() {
  return names("geo_def.hsystemnames", 0,
               {"GEOGRAPHIC",
                "UTM",
                "STATE_PLANE",
                "ALBERS_CONICAL_EQUAL-AREA",
                "LAMBERT_CONFORMAL_CONIC",
                "MERCATOR",
                "POLAR_STEREOGRAPHIC",
                "POLYCONIC",
                "EQUIDISTANT_CONIC",
                "TRANSVERSE_MERCATOR",
                "STEREOGRAPHIC",
                "LAMBERT_AZIMUTHAL_EQUAL-AREA",
                "AZIMUTHAL_EQUIDISTANT",
                "GNOMONIC",
                "ORTHOGRAPHIC",
                "GENERAL_VERTICAL_NEAR-SIDE_PERSPECTIVE",
                "SINUSOIDAL",
                "EQUIRECTANGULAR",
                "MILLER_CYLINDRICAL",
                "VAN_DER_GRINTEN_I",
                "OBLIQUE_MERCATOR",
                "SPACE_OBLIQUE_MERCATOR",
                "LOCAL"});
}
inline array1<std::string> hunitsnames_table() {
  return names("geo_def.hunitsnames", 0, {"RADIANS", "FEET", "METERS", "SECONDS", "DEGREES", "US_FEET", "INTL_FEET"});
}
inline array1<std::string> vdatumnames_table() {
  return names("geo_def.vdatumnames", 0,
               {"SWL", "MSL", "MTL", "MLLW", "MLW", "MHHW", "MHW", "NAVD88", "NGVD29", "LOCAL"});
}
// Six-character table: the last two are US_FEET and INTL_FEET cut to the width.
inline array1<std::string> vunitsnames_table() {
  return names("geo_def.vunitsnames", 1, {"FEET", "METERS", "US_FEE", "INTL_F"});
}

}  // namespace geo_def_detail

// One mesh node string: a chain of nodes along the mesh edge, used by the boundaries.
struct nodestr_type {
  int nsegs = 0;                          // segments, nnd - 1
  int nnd = 0;                            // nodes
  array1<int> nodes{"nodestr.nodes"};     // node ids in file order, all positive
};

// Widths of the fixed-width texts of the record (values are held trimmed).
inline constexpr int geo_name_len = 200;
inline constexpr int hdatumnames_len = 5;
inline constexpr int hsystemnames_len = 40;
inline constexpr int hunitsnames_len = 9;
inline constexpr int vdatumnames_len = 6;
inline constexpr int vunitsnames_len = 6;

// Grid types (igridtype)
inline constexpr int gridtype_cart = 0;  // Cartesian; before the grid is read, chosen by the grid file's extension
inline constexpr int gridtype_tel = 1;   // telescoping
inline constexpr int gridtype_mesh = 2;  // polygon mesh

struct geo_def_t {
  // ---- Counts and capacities
  int ncellsfull = 0;     // grid-file cells, active and inactive (mesh: nodes)
  int ncells = 0;         // active cells 1..ncells
  int ncellsD = 0;        // active + ghost cells; first dimension of every per-cell array
  int nsimplecells = 0;   // active cells that are not joint
  int njointcells = 0;    // active cells with a face size ratio above 1.2 or below 0.8
  int npolycells = 0;     // polygon cells of a mesh; non-zero means a mesh
  int nnodes = 0;         // mesh nodes
  int ni = 0;             // Cartesian columns (local x)
  int nj = 0;             // Cartesian rows (local y)
  int nmaxfaces = 4;      // first dimension of every per-face array
  int nmaxdirfaces = 2;   // first dimension of kxface, kyface
  int nmaxnodecells = 4;  // first dimension of node2cell
  int nmaxextcells = 0;   // capacity of a cell's extended stencil

  // ---- Grid kind and placement
  int igridtype = gridtype_cart;  // gridtype_*
  float gridangle = 0.0f;  // degrees, 360 minus the given angle
  float xorigin = 0.0f;    // m
  float yorigin = 0.0f;    // m
  float avglat = 0.0f;     // degrees
  int gridmodnum = 0;
  float areamin = 0.0f;  // m2, over the active cells
  float areaavg = 0.0f;
  float areamax = 0.0f;
  bool bathyupdate = false;  // a time-varying bathymetry dataset is given

  // ---- File and dataset names (trimmed; 200-character fields)
  std::string grdfile;        // "GRID_FILE"
  std::string deppath;        // depth dataset path in the ORVID grid file
  std::string celltypespath;  // "CellTypes" property path in the ORVID grid file
  std::string gridgrouppath;  // celltypespath up to and including its last "/"
  std::string depgrouppath;   // deppath up to and including its first "/"
  std::string telfile;        // telescoping grid file
  std::string bathyfile, bathypath;
  std::string latfile, latpath;
  std::string lonfile, lonpath;
  std::string hprojtext, vprojtext;  // printable projection texts

  // ---- Per-cell arrays (ncellsD)
  array1<float> x{"geo_def.x"};
  array1<float> y{"geo_def.y"};
  array1<float> dx{"geo_def.dx"};
  array1<float> dy{"geo_def.dy"};
  array1<float> zb{"geo_def.zb"};
  array1<float> areap{"geo_def.areap"};
  array1<float> dzbx{"geo_def.dzbx"};
  array1<float> dzby{"geo_def.dzby"};
  array1<float> xglob{"geo_def.xglob"};
  array1<float> yglob{"geo_def.yglob"};
  array1<int> icell{"geo_def.icell"};
  array1<int> jcell{"geo_def.jcell"};
  array1<int> ncface{"geo_def.ncface"};
  array1<int> nxyface{"geo_def.nxyface"};
  array1<int> nxface{"geo_def.nxface"};
  array1<int> nyface{"geo_def.nyface"};
  array1<float> zb0{"geo_def.zb0"};
  // Time-varying bathymetry: the earlier and later records of the dataset (depths, positive down; ghost
  // entries are copies of zb from set-up), their times in hours after the first record, the first record's
  // time in hours, the step of bathy2, and the time of the last record once the dataset's end has been met
  // (the largest float until then). Stored times are divided by bathyunits (units per hour: 3600 for
  // seconds, the dataset's "TimeUnits" choosing it).
  array1<float> bathy1{"geo_def.bathy1"};
  array1<float> bathy2{"geo_def.bathy2"};
  float bathyt1 = 0.0f;
  float bathyt2 = 0.0f;
  float bathyref = 0.0f;
  int ibathy = 0;
  float bathytlast = 0.0f;
  float bathyunits = 3600.0f;

  // ---- Per-face arrays (nmaxfaces, ncellsD)
  array2<int> cell2cell{"geo_def.cell2cell"};
  array2<int> facedir{"geo_def.facedir"};
  array2<int> face2face{"geo_def.face2face"};
  array2<float> ds{"geo_def.ds"};
  array2<float> fnx{"geo_def.fnx"};
  array2<float> fny{"geo_def.fny"};
  array2<float> dsx{"geo_def.dsx"};
  array2<float> dsy{"geo_def.dsy"};
  array2<float> dn{"geo_def.dn"};
  array2<float> dnx{"geo_def.dnx"};
  array2<float> dny{"geo_def.dny"};
  array2<float> dsxy{"geo_def.dsxy"};
  array2<float> dc{"geo_def.dc"};
  array2<float> rx{"geo_def.rx"};
  array2<float> ry{"geo_def.ry"};
  array2<float> rnx{"geo_def.rnx"};
  array2<float> rny{"geo_def.rny"};
  array2<float> rpx{"geo_def.rpx"};
  array2<float> rpy{"geo_def.rpy"};
  array2<float> zbk{"geo_def.zbk"};
  array2<int> kxyface{"geo_def.kxyface"};
  array2<int> kxface{"geo_def.kxface"};  // (nmaxdirfaces, ncellsD)
  array2<int> kyface{"geo_def.kyface"};  // (nmaxdirfaces, ncellsD)
  // A mesh keeps dsx, dsy, dnx, dny, dc, rnx and rny (formed in 8 bytes, so not the products of the 4-byte
  // arrays). A grid of rectangular cells keeps none of them: they are the products fnx ds, fny ds, fnx dn,
  // fny dn and the centre distance, formed here with the same bits as they were when stored (rnx and rny
  // serve only the set-up of a mesh). Read them through these.
  float face_dsx(int k, int i) const { return dsx.allocated() ? dsx(k, i) : fnx(k, i) * ds(k, i); }
  float face_dsy(int k, int i) const { return dsy.allocated() ? dsy(k, i) : fny(k, i) * ds(k, i); }
  float face_dnx(int k, int i) const { return dnx.allocated() ? dnx(k, i) : fnx(k, i) * dn(k, i); }
  float face_dny(int k, int i) const { return dny.allocated() ? dny(k, i) : fny(k, i) * dn(k, i); }
  // Distance between the centres of cell i and of the cell across its face k (i an active cell).
  float centre_distance(int k, int i) const {
    if (dc.allocated()) return dc(k, i);
    const int nb = cell2cell(k, i);
    const float ddx = x(i) - x(nb);
    const float ddy = y(i) - y(nb);
    return std::sqrt(ddx * ddx + ddy * ddy);
  }

  // ---- Simple and joint active cells, increasing ids
  array1<int> isimple{"geo_def.isimple"};
  array1<int> ijoint{"geo_def.ijoint"};

  // ---- Full and active maps
  array1<int> full2active{"geo_def.full2active"};  // 1..ncellsfull (telescoping: 0..ncellsfull)
  array1<int> active2full{"geo_def.active2full"};  // entries 1..ncells are meaningful

  // ---- Mesh arrays
  array2<int> cell2node{"geo_def.cell2node"};
  array1<float> xnode{"geo_def.xnode"};
  array1<float> ynode{"geo_def.ynode"};
  array1<float> zbnode{"geo_def.zbnode"};
  // Node coordinates as the mesh file gives them, in 8 bytes: projected coordinates of millions of metres
  // lose their decimetres in 4 bytes, so the mesh geometry is computed from these.
  array1<double> xnoded{"geo_def.xnoded"};
  array1<double> ynoded{"geo_def.ynoded"};
  array2<int> node2cell{"geo_def.node2cell"};
  array1<int> nncell{"geo_def.nncell"};
  array2<int> cell2ext{"geo_def.cell2ext"};
  array1<int> ncext{"geo_def.ncext"};

  // ---- Mesh dump switches, copied by geo_read_grid() from the output cards ("GEOMETRY_OUTPUT",
  // "NODE_TO_CELL_OUTPUT", "CELL_TO_NODE_OUTPUT", "CELL_TO_CELL_OUTPUT" and synonyms)
  bool dump_geometry = false;
  bool dump_node2cell = false;
  bool dump_cell2node = false;
  bool dump_cell2cell = false;

  // ---- Node strings of a mesh file, in file order (string number = position); read by the boundaries
  int nnodestr = 0;
  array1<nodestr_type> nodestr{"geo_def.nodestr"};

  // ---- Grid-file input arrays (Cartesian): celltypes and griddepth live only until the active cells
  // are built; coordsi/coordsj (far edge of each column/row from the grid origin) stay for the run.
  array1<int> celltypes{"geo_def.celltypes"};
  array1<float> griddepth{"geo_def.griddepth"};
  array1<float> coordsi{"geo_def.coordsi"};
  array1<float> coordsj{"geo_def.coordsj"};

  // ---- Projection of the grid and the name tables (indexed by code)
  projection_type gridproj{2, 22, 0, 2, 9, 2, 0.0f};
  array1<std::string> hdatumnames = geo_def_detail::hdatumnames_table();    // 0..2
  array1<std::string> hsystemnames = geo_def_detail::hsystemnames_table();  // 0..22
  array1<std::string> hunitsnames = geo_def_detail::hunitsnames_table();    // 0..6
  array1<std::string> vdatumnames = geo_def_detail::vdatumnames_table();    // 0..9
  array1<std::string> vunitsnames = geo_def_detail::vunitsnames_table();    // 1..4

  // ---- Side tables
  array1<int> oppdir = geo_def_detail::oppdir_table();      // (3, 4, 1, 2)
  array1<float> signdir = geo_def_detail::signdir_table();  // (1, 1, -1, -1)
};

inline geo_def_t geo_def;

}  // namespace zefrin
