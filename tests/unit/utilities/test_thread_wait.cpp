#include <gtest/gtest.h>

#include <string>

#include "utilities/thread_wait.h"

using namespace zefrin;

// The user's own choice stands whenever either variable is set, even to nothing; only with neither does the
// program choose.
TEST(thread_wait, program_sets_spin_only_where_user_chose_nothing) {
  const std::string own = std::string("GOMP_SPINCOUNT=") + program_spin_count;
  struct row {
    const char* policy;
    const char* spin;
    std::string expected;
  };
  const row rows[] = {
      {nullptr, nullptr, own},   {"passive", nullptr, ""}, {"active", nullptr, ""},
      {nullptr, "300000", ""},   {"", nullptr, ""},        {nullptr, "", ""},
      {"passive", "1000", ""},
  };
  for (const row& r : rows)
    EXPECT_EQ(thread_wait_setting(r.policy, r.spin), r.expected)
        << (r.policy ? r.policy : "(unset)") << " / " << (r.spin ? r.spin : "(unset)");
}
