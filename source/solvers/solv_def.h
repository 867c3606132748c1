// SOLV_DEF: settings of the matrix solvers, the per-equation iteration limits, relaxation factors and
// residual norms, the run-wide solution status, and the storage of the compressed-row matrix and its
// incomplete LU factors used by the Krylov solvers.
//
// Equation index ieq: 1 pressure correction, 2 U-momentum, 3 V-momentum, 4 sediment, 5 salinity and
// temperature. Solver types (isolver, a flow setting): 0 ADI, 1 GAUSS-SEIDEL, 2 GAUSS-SEIDEL-SOR,
// 3 BICGSTAB, 4 GMRES, 5 HYBRID, 6 SIP, 7 ICCG, 8 ICCGSTAB.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "utilities/arrays.h"

namespace zefrin {

inline constexpr int solvname_len = 32;
inline constexpr int nsolvtypes = 9;  // types 0..8

// Solver types (isolver), positions in solvname
inline constexpr int solver_adi = 0;  // refused
inline constexpr int solver_gs = 1;
inline constexpr int solver_gssor = 2;
inline constexpr int solver_bicgstab = 3;
inline constexpr int solver_gmres = 4;
inline constexpr int solver_hybrid = 5;  // BiCGSTAB far from convergence, then the sweeps
inline constexpr int solver_sip = 6;
inline constexpr int solver_iccg = 7;
inline constexpr int solver_iccgstab = 8;

// Equation indices (ieq)
inline constexpr int eq_pp = 1;  // pressure correction
inline constexpr int eq_u = 2;
inline constexpr int eq_v = 3;
inline constexpr int eq_sed = 4;
inline constexpr int eq_scalar = 5;  // salinity and temperature
// The failure dump names temperature apart: it solves as eq_scalar but dumps as eq_heat.
inline constexpr int eq_heat = 6;

// Solution status values of solstat.
inline constexpr int solstat_failed = 0;
inline constexpr int solstat_ok = 1;
inline constexpr int solstat_converged = 2;
inline constexpr int solstat_slow = 3;

// One solver-settings record as read by a block of solver cards.
struct solv_settings_type {
  int isolver = 0;
  float wsor = 0.0f;
  int nitsolv = 0;
  int nitsolv0 = 0;
  float relax = 0.0f;
};

namespace solv_def_detail {

template <class T>
array1<T> table(const char* label, int lb, std::initializer_list<T> v) {
  return array1_of<T>(label, lb, v);
}

inline array1<std::string> solvname_table() {
  return table<std::string>("solv_def.solvname", 0,
                            {"ADI", "GAUSS-SEIDEL", "GAUSS-SEIDEL-SOR", "BICGSTAB", "GMRES", "HYBRID", "SIP",
                             "ICCG", "ICCGSTAB"});
}

}  // namespace solv_def_detail

struct solv_def_t {
  // Solver names by type 0..8 (held trimmed; the field is 32 characters wide).
  array1<std::string> solvname = solv_def_detail::solvname_table();

  // Per equation 1..8 (only 1..5 are used by the solvers).
  array1<int> nitsolv = solv_def_detail::table<int>("solv_def.nitsolv", 1, {0, 0, 0, 0, 0, 0, 0, 0});
  array1<int> nitsolv0 = solv_def_detail::table<int>("solv_def.nitsolv0", 1, {0, 0, 0, 0, 0, 0, 0, 0});
  array1<float> rnorm =
      solv_def_detail::table<float>("solv_def.rnorm", 1, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  // Reference norms of the convergence test; the flow initialisation sets elements 1-5 to 1e10.
  array1<float> rnorm0 =
      solv_def_detail::table<float>("solv_def.rnorm0", 1, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  // Norms at the last stagnation test of the convergence test (elements 1-5 are copied).
  array1<float> rnormold =
      solv_def_detail::table<float>("solv_def.rnormold", 1, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  // relax(1..5) are applied by solve(); relax(8) is the pressure-correction update's relaxation.
  array1<float> relax =
      solv_def_detail::table<float>("solv_def.relax", 1, {1.0f, 0.8f, 0.8f, 0.8f, 0.8f, 0.6f, 0.6f, 1.0f});

  // Incomplete LU factorisation (ILUTP) settings.
  float ilu_droptol = 0.001f;
  float ilu_permtol = 0.5f;
  int ilu_fill = 8;

  // Run-wide solution status: 1 no failure, 0 failure, 2 converged, 3 converging too slowly.
  int solstat = solstat_ok;

  // Five solver-settings records filled by solv_block().
  array1<solv_settings_type> solvset = solv_def_detail::table<solv_settings_type>(
      "solv_def.solvset", 1, {{}, {}, {}, {}, {}});

  // Compressed-row matrix of the cell system (made by solv_init for the Krylov types 3, 4 and 5).
  array1<float> csr_a{"solv_def.csr_a"};        // entry values, row layout order
  array1<float> lu_a{"solv_def.lu_a"};          // factor values: reciprocal pivots, then L and U rows
  array1<int> csr_ia{"solv_def.csr_ia"};        // row starts (ncells+1)
  // Columns and diagonal positions are freed once the ordered factors' rows are made from them
  // (ilu_order_make; ensure_csr_columns makes them again for the other forms).
  array1<int> csr_ja{"solv_def.csr_ja"};        // column (cell number) of each entry
  array1<int> csr_diag{"solv_def.csr_diag"};    // position of each row's diagonal entry
  // Face numbers and their counts fit a byte (solv_alloc_csr refuses more than 255 faces a cell): 20 bytes
  // a cell less than four-byte integers on a grid of four faces.
  // lowerface, upperface, nlower and nupper lay out csr_pos in indexm and are freed there.
  array2<std::uint8_t> lowerface{"solv_def.lowerface"};  // (ncells, nmaxfaces): faces to lower neighbours, in order
  array2<std::uint8_t> upperface{"solv_def.upperface"};  // (ncells, nmaxfaces): faces to upper neighbours, in order
  array2<int> csr_pos{"solv_def.csr_pos"};      // (ncells, 0:nmaxfaces): entry position of each face, 0 diagonal
  array1<std::uint8_t> nupper{"solv_def.nupper"};
  array1<std::uint8_t> nlower{"solv_def.nlower"};
  array1<int> lu_ja{"solv_def.lu_ja"};          // factor row starts (1..ncells+1), then factor columns
  array1<int> lu_ustart{"solv_def.lu_ustart"};  // first U entry of each factor row
  array1<int> lu_uend{"solv_def.lu_uend"};      // ordered factors: the position after each row's last U entry

  // Column permutation of the factors: the factors stand for the matrix with its columns permuted by
  // the pivoting, so lusol() maps its result back to cell order. lu_iperm(k), k = 1..ncells, is the
  // cell whose column sits at position k; lu_permuted tells whether any pivot moved a column.
  array1<int> lu_iperm{"solv_def.lu_iperm"};
  bool lu_permuted = false;
  // Factors without a moved pivot keep no lu_iperm (ilutp hands it here); the next factorisation takes it
  // back as its work, so the kept sets hold a permutation only where one is read.
  array1<int> ilu_iperm_spare{"solv_def.ilu_iperm_spare"};

  // Blocks of the factorisation: with ilu_block_cells > 0 the cells are cut into ilu_nblocks ranges of
  // consecutive numbers of about ilu_block_cells each, factorised and solved each on its own (couplings
  // between blocks stay out of the preconditioner, not out of the system), so the blocks run in
  // parallel; 0 factorises the whole matrix at once. The count follows from the grid size alone, so
  // results do not depend on the thread count. Blocks weaken the preconditioner (on the 10^6-cell
  // seiche, eight blocks take 1.7 times the matrix-vector products), so they pay only where the
  // threads have cores to themselves. ilu_blockstart(b) is the first cell of block b,
  // ilu_blockstart(ilu_nblocks + 1) = ncells + 1.
  int ilu_block_cells = 0;
  int ilu_nblocks = 1;
  array1<int> ilu_blockstart{"solv_def.ilu_blockstart"};
  // Each block's factors before they are laid end to end in lu_a and lu_ja (kept between calls).
  std::vector<array1<float>> ilu_blk_a;
  std::vector<array1<int>> ilu_blk_ja;

  // Ordered factors (the default; 0 factorises in cell order): with ilu_order_cells > 0 the cells are
  // renumbered from the grid alone before the factorisation (ilu_order_make): the grid is cut by
  // recursive coordinate bisection into ord_nparts parts of at least ilu_order_cells cells each (a grid
  // of fewer than twice as many is one part, factorised in cell order); a cell with a face to a part numbered before its own is
  // a separator cell. The interiors of the parts come first, part by part, and the separator cells last.
  // Interiors of different parts never couple, so their rows are factorised, and both triangular sweeps
  // run over them, side by side; only the separator rows (about one cell in seventy on a square grid of
  // 10^6 cells) go one after another, and they keep their couplings to the interiors. The parts follow
  // from the grid, never from the thread count, so every thread count gives the same bits.
  // ord_perm(k): the cell numbered k in the new order; ord_inv its inverse; ord_start(p): the first new
  // number of part p's interior, ord_start(ord_nparts + 1) the first separator cell, ord_start(ord_nparts
  // + 2) = ncells + 1. The reordered matrix in compressed rows: ord_ia, ord_ja, row k holding
  // the entries of cell ord_perm(k)'s compressed row in their order; an interior row's columns are numbered in its part's own space (the
  // interior 1..m, then the separator cells m+1..), a separator row's in the new order.
  int ilu_order_cells = 8192;
  int ord_n = 0;
  int ord_nparts = 0;
  int ord_maxlocal = 0;  // largest interior plus separator count: the size of a part's work space
  array1<int> ord_perm{"solv_def.ord_perm"};
  array1<int> ord_inv{"solv_def.ord_inv"};
  array1<int> ord_start{"solv_def.ord_start"};
  array1<int> ord_ia{"solv_def.ord_ia"};
  array1<int> ord_ja{"solv_def.ord_ja"};
  // The values of the reordered rows exist only while a factorisation reads them: each thread takes a
  // part's rows into its own buffer (ord_rows, room for the longest part), the separator rows into
  // ord_sep_rows.
  std::vector<array1<float>> ord_rows;
  array1<float> ord_sep_rows{"solv_def.ord_sep_rows"};
  array1<float> ord_t{"solv_def.ord_t"};  // the sweeps' vector in the new order
  // Work of each thread's part factorisation (values, columns and markers, permutation).
  std::vector<array1<float>> ord_w;
  std::vector<array1<int>> ord_jw;
  std::vector<array1<int>> ord_ip;
  // The length of each part's segment of lu_a and lu_ja in the ordered factorisation, the separator's
  // last (what the part kept when these factors were made before, with some to spare), so the parts
  // write side by side; a kept set of factors has its own.
  std::vector<long long> ord_seg;
  // The form of the factors in lu_a...: 0 whole or blocks of consecutive cells, 1 ordered.
  int lu_form = 0;

  // Reuse of the factors. With ilu_reuse, solve() keeps the factors of each equation 1..5 made by a
  // Krylov solve, and the next solve of that equation preconditions with them instead of factorising
  // again, until solv_refactor() marks every set stale (the flow step does so at the start of each
  // attempt at a step) or a solve with kept factors needs more than twice the matrix-vector products of
  // the solve that made them, plus one. The system solved is always the current one: only the
  // preconditioner is older, so the solution still meets the solver's tolerance.
  struct ilu_factor_set {
    array1<float> lu_a{"solv_def.ilu_saved.lu_a"};
    array1<int> lu_ja{"solv_def.ilu_saved.lu_ja"};
    array1<int> lu_ustart{"solv_def.ilu_saved.lu_ustart"};
    array1<int> lu_uend{"solv_def.ilu_saved.lu_uend"};
    array1<int> lu_iperm{"solv_def.ilu_saved.lu_iperm"};
    std::vector<long long> ord_seg;
    bool lu_permuted = false;
    bool valid = false;
    int nmatvec_fresh = 0;
  };
  bool ilu_reuse = true;
  std::array<ilu_factor_set, 5> ilu_saved;
  // Set by solve() while the factors in lu_a... are those kept for the system being solved (the Krylov
  // solvers then make none); set by a Krylov solver when it made new ones.
  bool ilu_have = false;
  bool ilu_made = false;

  // Work vectors of the solves, kept between calls so the outer iterations allocate nothing: the relaxed
  // diagonal of solve() (ncells), the preconditioned vector of the Krylov solvers (ncellsD, its ghost
  // entries never written, so zero) and their other vectors (ncells each).
  array1<float> solve_ap{"solv_def.solve_ap"};
  array1<float> kry_z{"solv_def.kry_z"};
  // GMRES: the preconditioned basis vectors of its second and third Arnoldi steps (kry_z the first's).
  std::array<array1<float>, 2> kry_zs{array1<float>("solv_def.kry_zs1"), array1<float>("solv_def.kry_zs2")};
  std::array<array1<float>, 5> kry_v{array1<float>("solv_def.kry_v1"), array1<float>("solv_def.kry_v2"),
                                     array1<float>("solv_def.kry_v3"), array1<float>("solv_def.kry_v4"),
                                     array1<float>("solv_def.kry_v5")};

  // The residual of the system as solve() relaxed it, su + sum acoef phi(nb) - ap phi, left in kry_v[0]
  // with its sum for the Krylov solver that follows (GMRES: of squares; BiCGSTAB: of |r + 1e-15|), so
  // the solver's first residual costs no pass of its own. Set by solve() just before the solver and
  // taken (cleared) by the solver's first residual.
  bool kry_r0_ready = false;
  double kry_r0_sum = 0.0;

  // Work storage of the factorisation and of the permutation, kept between calls (lu_work only where the
  // factors of the whole matrix or of blocks were made: the ordered sweeps undo the pivoting on the way out).
  array1<float> ilu_w{"solv_def.ilu_w"};
  array1<int> ilu_jw{"solv_def.ilu_jw"};
  array1<float> lu_work{"solv_def.lu_work"};

  // Work done by the last Krylov solve: iterations (GMRES: restart cycles) and matrix-vector products.
  // Kept for benchmarks and tests; the solvers themselves report nothing.
  int nitlast = 0;
  int nmatvec = 0;
  // Seconds spent in solve() and, within it, in building the incomplete factorisation; accumulated over
  // the run for benchmarks.
  double tsolve = 0.0;
  double tfactor = 0.0;
  long long nsolves = 0;   // calls of solve()
  long long nmatvecs = 0;  // matrix-vector products of the Krylov solves within them
};

inline solv_def_t solv_def;

}  // namespace zefrin
