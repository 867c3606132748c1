// PROJ's cs2cs as the reference of the projection tests: lists of points go through cs2cs at test time and
// come back in the target's axis order (EPSG geographic systems are latitude first, the polar UPS grids
// northing first).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zefrin {

using test_pt = std::pair<double, double>;

struct test_cs2cs_job {
  std::string from, to;  // the systems as cs2cs takes them, fixed by the tests
  std::vector<test_pt> pts;
};

// Runs every job, four cs2cs processes at a time (each spends most of its time opening its database).
inline std::vector<std::vector<test_pt>> test_cs2cs_batch(const std::vector<test_cs2cs_job>& jobs) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zefrin_cs2cs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream script(dir / "run.sh");
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    std::ofstream f(dir / ("in" + std::to_string(j)));
    f.precision(17);
    for (const test_pt& p : jobs[j].pts) f << p.first << ' ' << p.second << '\n';
    script << "cs2cs -f %.10f " << jobs[j].from << ' ' << jobs[j].to << " < in" << j << " > out" << j << " 2>&1 &\n";
    if (j % 4 == 3) script << "wait\n";
  }
  script << "wait\n";
  script.close();
  const std::string cmd = "cd '" + dir.string() + "' && sh run.sh";
  EXPECT_EQ(std::system(cmd.c_str()), 0);

  std::vector<std::vector<test_pt>> out(jobs.size());
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    std::ifstream f(dir / ("out" + std::to_string(j)));
    std::string line, all;
    while (std::getline(f, line)) {
      all += line + "\n";
      std::istringstream s(line);
      double a = 0.0, b = 0.0;
      if (s >> a >> b) out[j].emplace_back(a, b);
    }
    EXPECT_EQ(out[j].size(), jobs[j].pts.size()) << "cs2cs " << jobs[j].from << " " << jobs[j].to << "\n" << all;
    out[j].resize(jobs[j].pts.size(), test_pt{0.0, 0.0});
  }
  std::filesystem::remove_all(dir);
  return out;
}

inline std::vector<test_pt> test_cs2cs(const std::string& from, const std::string& to, const std::vector<test_pt>& pts) {
  return test_cs2cs_batch({{from, to, pts}})[0];
}

// US survey feet to meters.
inline constexpr double test_us_ft = 1200.0 / 3937.0;

}  // namespace zefrin
