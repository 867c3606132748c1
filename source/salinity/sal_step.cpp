// Set-up and time step of the salinity component, on the shared scalar-transport core.
#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "salinity/scalar_transport.h"
#include "solvers/solv_def.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

// Describes salinity to the shared core as pointers into sal_def plus copies of the settings. It
// is built anew for each use, so a changed tolerance or Schmidt number counts from the next call,
// while the pointers stay good because sal_def lives as long as the run.
scalar_equation sal_equation() {
  sal_def_t& s = sal_def;
  scalar_equation e;
  e.name = "salinity";
  e.dump_ieq = eq_scalar;
  e.phi = &s.sal;
  e.phi1 = &s.sal1;
  e.phi2 = &s.sal2;
  e.src = &s.susal;
  e.res = &s.rssal;
  e.dphix = &s.dsalx;
  e.dphiy = &s.dsaly;
  e.phid = &s.sald;
  e.phid1 = &s.sald1;
  e.schmidt = s.schmidtsal;
  e.tol = s.tolsal;
  e.maxit = s.maxitsal;
  // Makes scalar_assemble multiply the storage by the wet flag, so a dry cell has none.
  e.wet_storage = true;
  e.header = " Salinity: iteration     residual";
  e.avg_label = "   salavg=";
  e.max_label = ", salmax(";
  e.min_label = ", salmin(";
  return e;
}

// The two member pointers tell the shared string routines which fields of this record hold the
// current boundary value and the start value.
scalar_strings<sal_bnd_type> sal_strings() {
  return {sal_def.salstr, sal_def.nsalstr, &sal_bnd_type::salbnd, &sal_bnd_type::sal0};
}

// The two numbers are the lowest and highest value scalar_read_bnd_series accepts, ends included:
// 1000 ppt passes, 1000.5 stops the run.
constexpr scalar_setup_texts sal_setup_texts{"Sal_Times", "Salinity",
                                             "Salinity must be specified at multi-wse boundary conditions",
                                             "salinity", 0.0f, 1000.0f, "ppt"};

constexpr scalar_init_texts sal_init_texts{
    "Check path for salinity initial concentration dataset",
    "Salinity initial condition scatterset not found: ",
    "  Check ZEFRIN-Flow card: SALINITY_IC_ASCII",
    "Found salinity initial condition measurement point outside of computational grid",
    "Salinity Initial Condition",
    "          Iteration    Residual",
    "SALINITY_IC",
};

}  // namespace

void sal_bc_init() { scalar_bc_init(sal_strings(), sal_setup_texts, "salinity"); }

std::vector<std::string> sal_boundary_summary() {
  return scalar_strings_summary(sal_strings(), "  Boundary Salinity:", "ppt");
}

void bndsaleval() { scalar_bnd_eval(sal_strings()); }

void sal_start_values() { scalar_set_start(sal_strings(), sal_def.sal); }
void sal_start_pack(std::vector<int>& cells, std::vector<float>& values) {
  scalar_start_pack(sal_strings(), cells, values);
}
bool sal_start_unpack(const std::vector<int>& cells, const std::vector<float>& values) {
  return scalar_start_unpack(sal_strings(), cells, values);
}

// The strings come first because the scatter-set solve takes them as input, and the arrays must
// exist before any of the three ways fills them. The old levels and the start values are copies of
// the finished field, so they come last.
void sal_init() {
  sal_def_t& s = sal_def;
  const scalar_equation e = sal_equation();
  sal_bc_init();
  scalar_allocate(e);
  if (s.isalic == 1) {
    s.sal.fill(s.salic);
  } else if (s.isalic == 2) {
    scalar_read_dataset(e, s.salicfile, s.salicpath, sal_init_texts);
  } else {
    scalar_read_scatter(s.salscatfile, sal_init_texts, s.nsalscat, s.salscat);
    scalar_laplace(e, sal_strings(), s.nsalscat, s.salscat, sal_init_texts);
  }
  scalar_old_levels(e);
  scalar_set_start(sal_strings(), s.sal);
}

// One step: boundary values at the current time, matrix and storage, dry cells, strings,
// structures, then the solve. Each part changes rows the earlier ones wrote in the shared flow
// arrays, so no other equation may be assembled in between.
void sal_imp() {
  const diag_lib::where doing = diag_lib::where::doing("the salinity transport");
  sal_def_t& s = sal_def;
  const scalar_equation e = sal_equation();
  bndsaleval();
  scalar_assemble(e, comp_lib::advection_coef(flow_def.iadvsch, comp_lib::advected::scalar));
  scalar_bound_dry(e);
  scalar_bound_strings(sal_strings(), e);
  // Last: the structures' transfers replace the links across them that the terms above set. They add
  // their inflows in the form of the field, turned into the change's form after them.
  array1<float> sp0("sal_imp.sp0");
  // The diagonal before the structures is kept so that scalar_change_form can tell their share
  // from the rest by subtraction.
  sp0 = flow_def.sp;
  struct_sal(s.sal, s.susal, flow_def.sp, flow_def.acoef);
  scalar_change_form(e, sp0);
  // Reads the links as they finally stand, so it has to follow every routine that changes acoef.
  scalar_face_source(e);
  scalar_iterate(e);
}

void sal_rain_scale(int i, float r) {
  kept_field<1> level = sal_level();
  // With r as old depth over new depth the salt stays the same: 35 ppt in 2.0 m deepened to 2.1 m
  // becomes 35 * 2.0 / 2.1 = 33.33 ppt, and both products are 70.
  level.set(i, level.value(i) * static_cast<double>(r));
}

void sal_restore() {
  kept_field<1> field = sal_field();
  field.restore(sal_level());
}

void sal_update_levels() {
  // With salinity transport off the fields are unallocated, and the call then does nothing.
  if (sal_def.sal1.allocated()) scalar_update_levels(sal_equation());
}

}  // namespace zefrin
