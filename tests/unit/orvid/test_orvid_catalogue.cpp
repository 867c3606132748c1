// The binding catalogue: every procedure of the list exists under its name (its address is taken, so a
// missing or misspelt one fails to build) and the list holds each of them once.
#include <set>
#include <string>
#include <vector>

#include "orvid_catalogue.h"
#include "test_orvid.h"

TEST(orvid_catalogue, every_binding_procedure_exists_once) {
  struct entry {
    const char* name;
    const void* address;
  };
  const std::vector<entry> procs = {
#define TEST_CATALOGUE_ENTRY(n) {#n, reinterpret_cast<const void*>(&orvid::n)},
      OV_BINDING_CATALOGUE(TEST_CATALOGUE_ENTRY)
#undef TEST_CATALOGUE_ENTRY
  };
  EXPECT_EQ(procs.size(), 301u);
  std::set<std::string> names;
  std::set<const void*> addresses;
  for (const auto& p : procs) {
    EXPECT_TRUE(names.insert(p.name).second) << p.name << " listed twice";
    EXPECT_TRUE(addresses.insert(p.address).second) << p.name << " shares its procedure";
    EXPECT_NE(p.address, nullptr) << p.name;
  }
}
