// The meteorological summary against golden texts, one per kind of forcing.
#include <cstdlib>
#include <fstream>

#include "test_met_fixture.h"

namespace zefrin {
namespace {

// Each case puts a control text through the card loop, lets met_print log its summary of met_def,
// and compares that log with a golden file byte for byte. met_def is shared by the cases, so
// met_default comes first in each round and keeps one case's forcing out of the next.
TEST_F(test_met, summary_golden_texts) {
  test_write("pres.pre", "Oceanweather pressure\n");
  struct test_case {
    const char* golden;
    std::string cards;
    void (*more)() = nullptr;  // settings a card would give with a path of this machine
  } cases[] = {
      {"print_none.txt", ""},
      {"print_curve.txt", "WIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\nWIND_DRAG_SCALE_FACTOR 2\n"},
      {"print_field.txt",
       "OCEANWEATHER_BEGIN\n WIND_FILE storm/wind.win\n PRESSURE_FILE " + dir_.string() +
           "/pres.pre\nOCEANWEATHER_END\nANEMOMETER_HEIGHT 2\nAMBIENT_ATM_PRESSURE 1013\n"},
      {"print_stations.txt",
       "WIND_REFERENCE_FRAME LAGRANGIAN\nMET_STATION_BEGIN\n NAME 8761724\n PATH met/\n COORDINATES 1050.5 -20\n"
       " POWER_PARAMETER 2\n WIND_FACTOR 1.1\nEND\nMET_STATION_BEGIN\n NAME B\n FILE b.tsd\nEND\n"},
      {"print_pressure_curve.txt", "",
       [] {
         met_def.prescurve = true;
         met_def.presfile = "baro.xys";
       }},
      {"print_rain.txt", "RAIN_VALUE 0.01\n"},
  };
  for (test_case& c : cases) {
    met_default();
    test_cards(c.cards);
    if (c.more) c.more();
    // Drops what the cards logged, so out holds the summary alone.
    test_take_log();
    met_print();
    const std::string out = test_take_log();
    const std::string path = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/meteorological/golden/" + c.golden;
    // The temporary stream closes at the end of this statement, so the comparison below already
    // reads the rewritten file.
    if (std::getenv("ZEFRIN_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << out;
    EXPECT_EQ(out, test_read(path)) << c.golden;
  }
}

}  // namespace
}  // namespace zefrin
