// Output on a mesh: the datasets hold node values, and the debug dump adds its ASCII files.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/flow_settings.h"
#include "flow/flow_state.h"
#include "interpolation/test_interp_fixture.h"
#include "main/zefrin_def.h"
#include "output/out_def.h"
#include "output/out_lib.h"
#include "output/output.h"
#include "output/test_h5_read.h"

namespace zefrin {
namespace {

using test_out_mesh = test_interp;

TEST_F(test_out_mesh, datasets_hold_node_values) {
  test_mesh_grid(test_mixed_2dm);
  const geo_def_t& g = geo_def;
  ASSERT_EQ(g.ncellsfull, 6);  // the nodes
  array1<float> phi("phi");
  phi.allocate(g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) phi(i) = 10.0f * static_cast<float>(i);
  flow_def.iwet(3) = 0;
  const std::string file = test_path("mesh.h5");
  out_lib::writescalh5(file, "Simulation/", "all", phi, "m", 0.0f, 1);
  out_lib::writescalh5(file, "Simulation/", "wet", phi, "m", 0.0f, 0);
  const test_dataset all = test_read_h5(file, "Simulation/all");
  const test_dataset wet = test_read_h5(file, "Simulation/wet");
  ASSERT_EQ(all.values.size(), 6u);
  // Node 3 lies on the three cells (weights 3/7, 3/7, 1/7); node 5 only on the quadrilateral.
  EXPECT_FLOAT_EQ(all.values[2], (3.0f * 10 + 3.0f * 20 + 30) / 7.0f);
  EXPECT_FLOAT_EQ(all.values[4], 30.0f);
  EXPECT_FLOAT_EQ(wet.values[2], 15.0f);
  EXPECT_EQ(wet.values[4], -999.0f);
}

TEST_F(test_out_mesh, debug_dump_adds_the_ascii_files_with_super_files_on) {
  test_mesh_grid(test_mixed_2dm);
  flow_default();
  flow_def.gravinv = 1.0f / flow_def.grav;
  flow_alloc();
  zefrin_def.flowpath = dir_.string() + "/";
  zefrin_def.casename = "mesh";
  zefrin_def.ctlfile = test_path("mesh.zfcards");
  zefrin_def.input_version = 5.0f;
  out_default();
  out_def.out_super = true;
  out_init();
  write_debug();
  // "Depth_Debug" and "Total_Depth_Debug" share the file of their short name.
  for (const char* f : {"mesh_pres.dat", "mesh_depth.dat", "mesh_vel.dat", "mesh_rsp.dat", "mesh_diag.h5"})
    EXPECT_TRUE(std::filesystem::exists(test_path(f))) << f;
  EXPECT_EQ(test_read_h5(test_path("mesh_diag.h5"), "Simulation_diag/Depth_Debug").nsteps, 1);
}

}  // namespace
}  // namespace zefrin
