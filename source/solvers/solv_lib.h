// The solver entry point and the matrix solvers of the shared cell system
//
//   ap(i)*phi(i) - sum_k acoef(k,i)*phi(cell2cell(k,i)) = su(i),   i = 1..ncells,
//
// where ghost-cell entries of phi (ncells+1..ncellsD) are boundary values that are only read.
// Every matrix solver takes (nit, acoef, ap, su, phi) (the over-relaxation solvers take omega after
// nit) and updates phi(1..ncells) in place; ap has ncells entries, su and phi ncellsD.
#pragma once

#include <string>
#include <vector>

#include "input/card_file.h"
#include "solvers/solv_def.h"
#include "utilities/arrays.h"

namespace zefrin {

// The storage of a vector of the cells as the hot loops index it: cell i at [i - 1].
template <class T>
T* cells_of(view1<T> v) {
  return v.data() + (1 - v.lbound());
}

// ---- Entry point and set-up
// Under-relaxes equation ieq (1..5), stores its normalised residual in res and the residual norm in
// solv_def.rnorm(ieq), sets solstat = 1 and solves with the solver type in force. dump_ieq names the
// equation in the failure dump when it differs from ieq (temperature solves as equation 5; 0: ieq).
void solve(const array2<float>& acoef, array1<float>& su, const array1<float>& sp, array1<float>& res,
           array1<float>& phi, int ieq, int dump_ieq = 0);
void solv_default();
// Marks every kept set of incomplete factors stale: the next Krylov solve of each equation factorises.
void solv_refactor();
// Refuses the solver type that solves nothing and prepares the Krylov solvers' storage (the type is
// checked against the grid by the flow set-up, flow_solver_init, before).
void solv_init();
// Reads a block of solver cards (at most 10 lines, up to "SOLVER_END" or "END") into a settings record.
void solv_block(card_file& f, solv_settings_type& settings);
// Type index of a solver name (0..8), or -1 when the name is none of them.
int solv_type_index(const std::string& name);
// The solver names a card may give (types 1..8; type 0 solves nothing and is refused).
std::vector<std::string> solv_type_words();
// Sets isolver from a solver name as the cards give it: an unknown name changes nothing; a type that
// solves nothing is refused with an error.
void solv_select(const std::string& name, int& isolver);
// True when the grid has the five-point Cartesian stencil and cell order that SIP5, ICCG5 and ICCGSTAB5
// need: four faces per active cell on sides 1..4, south and west active neighbours numbered before the
// cell, north and east ones after it.
bool solv_grid_is_cartesian5();

// ---- Gauss-Seidel family (fixed sweep counts, no convergence test)
void gauss_seidel(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
                  array1<float>& phi);
void gauss_seidel_sor(const int& nit, const float& wsor, const array2<float>& acoef, const array1<float>& ap,
                      const array1<float>& su, array1<float>& phi);
void solv_sgs(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
              array1<float>& phi);
void solv_ssor(const int& nit, const float& wsor, const array2<float>& acoef, const array1<float>& ap,
               const array1<float>& su, array1<float>& phi);
void solv_ssorac(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
                 array1<float>& phi);
void solv_gs(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
             array1<float>& phi);
void solv_sor(const int& nit, const float& wsor, const array2<float>& acoef, const array1<float>& ap,
              const array1<float>& su, array1<float>& phi);

// ---- Five-point solvers of Cartesian grids
void sip5(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
          array1<float>& phi);
void iccg5(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
           array1<float>& phi);
void iccgstab5(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
               array1<float>& phi);

// ---- Krylov solvers with the ILUTP preconditioner
void pgmres(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
            array1<float>& phi);
void pbicgstab(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
               array1<float>& phi);

// ---- Compressed rows and incomplete LU factorisations
void indexm();
void coef2csr(const array2<float>& acoef, const array1<float>& ap);
void ilu_cr(const array2<float>& acoef, const array1<float>& ap);
// Factorises the rows 1..n of the compressed-row matrix into lu_a, lu_ja, lu_ustart; it cannot fail (a zero
// pivot is replaced), so it reports nothing.
void ilutp(int n);
// The factors of the coefficients: coef2csr and ilutp, except that the ordered factorisation takes each
// part's rows from the coefficients as it comes to them (the compressed rows are then left as they were).
void ilutp_coef(int n, const array2<float>& acoef, const array1<float>& ap);
// Partial sort of a(first..first+n-1) by magnitude (largest ncut first), ind permuted alike.
void qsplit(array1<float>& a, array1<int>& ind, int first, int n, int ncut);
void lusol(int n, const array1<float>& y, array1<float>& x);
// y = c*y (zeros when c = 0), then x = M^-1 y, with y scaled on its way into the sweeps (one pass fewer).
void lusol_scaled(int n, float c, array1<float>& y, array1<float>& x);
// The ordering of the ordered factors (see solv_def.ilu_order_cells) for the grid in geo_def and the
// compressed rows made by indexm(): the parts, the separator, the reordered rows.
void ilu_order_make();
// Parts of the ordering for n cells of at least min_cells each: a power of two, 1 when min_cells < 1.
int ilu_order_parts(int n, int min_cells);
void ilu0(int n);
void ceaambk(int n, const array1<float>& a, const array1<int>& ja, const array1<int>& ia, const array1<float>& x,
             array1<float>& y);
// The columns of the compressed rows (csr_ja, csr_diag), made again from the entry positions when the
// ordering let them go.
void ensure_csr_columns();
void matrix_pointer_cr();
void diagonal_pointer_cr();
// Allocates the compressed-row and factor storage for the grid in geo_def and the fill in solv_def.
void solv_alloc_csr();

}  // namespace zefrin
