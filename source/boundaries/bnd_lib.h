// Readers of the boundary library: boundary strings (".bid" files, mesh node strings, ORVID cell
// strings) turned into (cell, face) entries, and the forcing series of the driven strings (ORVID groups,
// xy-series and ".tsd" files). Every failure ends the run naming the file (and the string or dataset).
#pragma once

#include <array>
#include <string>

#include "utilities/arrays.h"

namespace zefrin::bnd_lib {

// The id by which messages and per-cell dataset names name active cell i: its grid-file id where the
// grid has grid-file numbering, i itself otherwise.
int bnd_cell_id(int i);

// ---- Boundary strings ----------------------------------------------------------------------------------

// Cells and outward faces of one string record. idnum is read from bidpath when it is 0 for a ".bid" or
// ".2dm" reference. Extensions are compared in lower case.
void read_bndstr(const std::string& bidfile, const std::string& bidpath, int strtype, int& idnum, int& ncells,
                 array1<int>& cells, array1<int>& faces);
// The same for a boundary record holding those fields (any string kind).
template <class R>
void read_bndstr(R& r) {
  read_bndstr(r.bidfile, r.bidpath, r.strtype, r.idnum, r.ncells, r.cells, r.faces);
}
// A set-up array of n values, all zero.
inline void zeroed(array1<float>& a, int n) {
  a.allocate(n);
  a.fill(0.0f);
}
// String id of a ".bid" file: n ids (grid-file cell ids or mesh node ids).
// first_line, when given, receives the line on which the string's cells begin.
void bnd_read_str_bid(const std::string& file, int id, int& n, array1<int>& ids, int* first_line = nullptr);
// The "Cells" dataset of the ORVID group at path.
void read_cellstr_h5(const std::string& file, const std::string& path, int& n, array1<int>& ids);
// Entries of a mesh node string: one per segment, the active cell whose face joins the segment's nodes.
// A segment that no face of an active cell joins ends the run naming file and id.
void nodestr_bnd(int nnode, const array1<int>& nodes, int& ncells, array1<int>& cells, array1<int>& faces,
                 const std::string& file, int id);
// Entries of a cell string of active cells (Cartesian and telescoping grids). Middle cells take their own
// ghost faces; an end cell takes the sides of its neighbour's ghost faces, but only faces of its own that
// lead to a ghost; a one-cell string takes its own ghost faces. A string without entries ends the run.
void cellstr_bnd(int& ncells, array1<int>& cells, array1<int>& faces, const std::string& file, int id);
// Not called during a run (read_bndstr takes the node list itself): the node list of mesh node string id;
// an id the mesh has not ends the run ("Boundary ID does not exist").
void bnd_read_nodestr_2dm(int id, int& nnode, array1<int>& nodes);
// Not called during a run: the earlier cell-string rule. An end cell takes the face numbers (not the
// sides) of its neighbour's ghost faces, those it has; middle cells take their ghost faces; a one-cell
// string its own; an empty result is returned as it is (ncells 0).
void cellstr_bnd_old(int& ncells, array1<int>& cells, array1<int>& faces);

// ---- Forcing series ------------------------------------------------------------------------------------

// One curve ("Flow" for fluxes, "WaterLevel" for water levels in an ORVID group; column 1 of a ".tsd"
// file; an xy-series file). x in hours after the start (for a stage-flux curve the water levels).
// stage_flux refuses a ".tsd" file, whose abscissa would be converted as times.
void read_fluxdata(const std::string& file, const std::string& path, int& n, array1<float>& x, array1<float>& y,
                   bool stage_flux = false);
void read_snglwsedata(const std::string& file, const std::string& path, int& n, array1<float>& x,
                      array1<float>& y);
// One water-level curve per cell: values(ntimes, ncells) in the order of cells.
void read_multiwsedata(const std::string& file, const std::string& path, int ncells, const array1<int>& cells,
                       int& ntimes, array1<float>& times, array2<float>& values);
// One velocity curve pair per cell: u, v (ntimes, ncells).
void read_multiveldata(const std::string& file, const std::string& path, int ncells, const array1<int>& cells,
                       int& ntimes, array1<float>& times, array2<float>& u, array2<float>& v);
// Not called during a run: the ORVID parts of the two readers above on their own, whatever the file's
// extension.
void read_multiwseh5(const std::string& file, const std::string& path, int ncells, const array1<int>& cells,
                     int& ntimes, array1<float>& times, array2<float>& values);
void read_multivelh5(const std::string& file, const std::string& path, int ncells, const array1<int>& cells,
                     int& ntimes, array1<float>& times, array2<float>& u, array2<float>& v);
// Not called during a run: levels and velocities of one ORVID group (the levels' time dataset, group "WSE"
// and the four face groups) in wsevel(ntimes, ncells, 3): 1 the water level, 2 u, 3 v.
void read_multiwsevelh5(const std::string& file, const std::string& path, int ncells, const array1<int>& cells,
                        int& ntimes, array1<float>& times, array3<float>& wsevel);

// Hours after the start of the run of a ".tsd" time (seconds after the file's reference date), with the
// reference-minus-start offset taken from the calendar fields in 8-byte arithmetic.
float tsd_hours(float tsec, const std::array<int, 6>& ref);

[[noreturn]] void error_invalid_dataset(const std::string& file, const std::string& path, const std::string& name);

}  // namespace zefrin::bnd_lib
