// The test programs' main. Run with --every-case (as ctest runs them), a
// program fails unless every case it holds ran to a verdict, so that no
// GTEST_* variable in the caller's environment (a filter, shards, a repeat
// count of 0) can make it pass having checked less, or nothing. The cases
// are counted as they end: GoogleTest's own counts take a case it never ran
// for one that passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace {

class DecidedCases : public testing::EmptyTestEventListener {
  public:
    void OnTestEnd(const testing::TestInfo &test_info) override {
        if (test_info.result()->Passed() || test_info.result()->Failed()) {
            decided_.insert(&test_info);
        }
    }
    [[nodiscard]] int count() const {
        return static_cast<int>(decided_.size());
    }

  private:
    std::set<const testing::TestInfo *> decided_;
};

}  // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    bool every_case = false;
    for (int i = 1; i < argc; ++i) {
        every_case = every_case || std::strcmp(argv[i], "--every-case") == 0;
    }

    // GoogleTest owns its listeners and outlives the run.
    auto *decided = new DecidedCases;  // NOLINT(cppcoreguidelines-owning-memory)
    testing::UnitTest &unit = *testing::UnitTest::GetInstance();
    unit.listeners().Append(decided);
    const int status = RUN_ALL_TESTS();
    if (every_case &&
        (unit.total_test_count() == 0 || decided->count() != unit.total_test_count())) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the counts need formatting.
        static_cast<void>(std::fprintf(stderr,
                                       "%d of the %d cases ran to a verdict: a GTEST_* variable "
                                       "or flag left the rest out\n",
                                       decided->count(), unit.total_test_count()));
        return 1;
    }
    return status;
}
