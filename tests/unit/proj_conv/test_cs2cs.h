// PROJ's cs2cs as the reference of the projection tests: a list of points goes through one cs2cs call at
// test time and comes back in the target's axis order (EPSG geographic systems are latitude first, the
// polar UPS grids northing first).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zefrin {

using test_pt = std::pair<double, double>;

inline std::vector<test_pt> test_cs2cs(const std::string& from, const std::string& to, const std::vector<test_pt>& pts) {
  const std::filesystem::path in =
      std::filesystem::temp_directory_path() / ("zefrin_cs2cs_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream f(in);
    f.precision(17);
    for (const test_pt& p : pts) f << p.first << ' ' << p.second << '\n';
  }
  const std::string cmd = "cs2cs -f %.10f " + from + " " + to + " < " + in.string() + " 2>&1";
  std::vector<test_pt> out;
  std::string all;
  if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) {
      all += buf;
      std::istringstream line(buf);
      double a = 0.0, b = 0.0;
      if (line >> a >> b) out.emplace_back(a, b);
    }
    ::pclose(pipe);
  }
  std::filesystem::remove(in);
  EXPECT_EQ(out.size(), pts.size()) << cmd << "\n" << all;
  out.resize(pts.size(), test_pt{0.0, 0.0});
  return out;
}

// US survey feet to meters.
inline constexpr double test_us_ft = 1200.0 / 3937.0;

}  // namespace zefrin
