// Steps of the wetting and drying shared by flow_wetdry() and its older variant flow_wetdry0().
#pragma once

namespace zefrin::wetdry_steps {

// Depth from the level of every cell, ghost cells included, floored at hmin; a cell below the drying depth
// dries, and with mode 0 every other cell is wet (other modes only dry cells).
void depth_test(int mode);
// Flags the wet cells with two or more dry neighbours (Cartesian and telescoping grids only).
void mark_wet_edge();
// Narrow channels allowed: isolated wet cells dry, sweep after sweep until none is left.
void dry_isolated_cells();
// Narrow channels not allowed: the dead-end, one-cell and two-cell rules, cell after cell in ascending
// order, sweep after sweep until a sweep dries no cell.
void dry_narrow_channels();
// Start velocity and eddy viscosity of the cells that have just become wet.
void start_newly_wetted();

}  // namespace zefrin::wetdry_steps
