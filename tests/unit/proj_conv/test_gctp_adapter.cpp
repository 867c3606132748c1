// The GCTP binding: angles packed as GCTP reads them, and GCTP kept silent on success and on failure.
#include <gtest/gtest.h>

#include <string>

#include "gctp_adapter.h"
#include "test_close.h"

namespace zefrin {
namespace {

// Checks the packing of angles, then sends one point through gtpz0 twice, once from a descriptor
// it must refuse and once from a fitting one, with stdout and stderr captured.
TEST(gctp_adapter, packed_angles) {
  // Degrees times 1000000 plus minutes times 1000 plus seconds, the sign covering the whole: 24
  // degrees 20 minutes pack to 24020000.
  struct {
    double deg, packed;
  } cases[] = {{-81.0, -81000000.0},
               {24.0 + 20.0 / 60.0, 24020000.0},
               {-(133.0 + 40.0 / 60.0), -133040000.0},
               {36.0 + 52.0 / 60.0 + 11.6315 / 3600.0, 36052011.6315},
               {0.5 / 3600.0, 0.5}};
  for (const auto& c : cases) EXPECT_TRUE(test_close(proj_conv::pack_dms(c.deg), c.packed, 1e-6)) << c.deg;
}

TEST(gctp_adapter, prints_nothing) {
  proj_conv::gctp_desc geo_m, geo_deg, utm;
  ASSERT_TRUE(proj_conv::nad27_desc(0, 0, 2, false, geo_m));
  ASSERT_TRUE(proj_conv::nad27_desc(0, 0, 4, false, geo_deg));
  ASSERT_TRUE(proj_conv::nad27_desc(1, 17, 2, false, utm));
  const double in[2] = {-81.0, 30.0};
  double out[2] = {7.0, 7.0};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The failing call comes first, so the good one also shows that a failure leaves nothing behind
  // that spoils the next conversion.
  const long bad = proj_conv::gtpz0(in, geo_m, utm, out);  // geographic coordinates in meters
  const long good = proj_conv::gtpz0(in, geo_deg, utm, out);
  const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(bad, 0);
  EXPECT_EQ(good, 0);
  // Longitude -81 is the central meridian of zone 17 (6 * 17 - 183), so only the false easting
  // remains.
  EXPECT_TRUE(test_close(out[0], 500000.0, 1e-6));
  EXPECT_EQ(printed, "");
  EXPECT_FALSE(proj_conv::nad27_desc(2, 9999, 2, false, utm));
}

}  // namespace
}  // namespace zefrin
