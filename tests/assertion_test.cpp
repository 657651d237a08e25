// The length check, driven to failure. Linked against a build of the module
// in which the optimiser cannot prove the check, with NDEBUG defined, and with
// strlen wrapped so that a test can make the text look too long.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "main/cpuinfo.h"
#include "platform/assert13.h"
#include "tests/support/call_spy.h"

namespace {

// NOLINTBEGIN(cppcoreguidelines-macro-usage): only the preprocessor turns a number into text.
#define STRINGIFY_(x) #x
#define STRINGIFY(x) STRINGIFY_(x)
// NOLINTEND(cppcoreguidelines-macro-usage)

#if ZORV_OWN_ASSERT13
// Our stand-in's line, to the letter.
const char *const kModuleCheckReport = "main/cpuinfo\\.cpp:" STRINGIFY(
    MODULE_CHECK_LINE) ": _zorv_get_cpu_string: Assertion `strlen\\(buffer\\) < MAX_STRING' failed\\.";
#else
// The platform's own words are its own: the four items, in order, each whole.
const char *const kModuleCheckReport = "main/cpuinfo\\.cpp[^0-9]+" STRINGIFY(
    MODULE_CHECK_LINE) "[^0-9].*[^A-Za-z0-9_]_zorv_get_cpu_string[^A-Za-z0-9_(].*"
                       "strlen\\(buffer\\) < MAX_STRING";
#endif

struct LengthCase {
    std::size_t reported_length;
    bool holds;
};

void PrintTo(const LengthCase &length_case, std::ostream *out) {
    *out << "strlen reports " << length_case.reported_length;
}

class LengthCheck : public testing::TestWithParam<LengthCase> {};

TEST_P(LengthCheck, HoldsOnlyBelowMaxStringAndComparesUnsigned) {
    const LengthCase length_case = GetParam();
    if (length_case.holds) {
        make_strlen_report(length_case.reported_length);
        char *description = _zorv_get_cpu_string();
        make_strlen_report(0);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description[0], '\0');
        std::free(description);
    } else {
        EXPECT_EXIT(
            {
                make_strlen_report(length_case.reported_length);
                std::free(_zorv_get_cpu_string());
            },
            testing::KilledBySignal(SIGABRT), kModuleCheckReport);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CpuStringDeathTest, LengthCheck,
    testing::Values(LengthCase{MAX_STRING - 1, true}, LengthCase{MAX_STRING, false},
                    LengthCase{MAX_STRING + 1, false},
                    // A signed comparison would take this for -1 and let it pass.
                    LengthCase{SIZE_MAX, false}));

#if ZORV_OWN_ASSERT13
TEST(Assert13DeathTest, WritesTheFourItemsInOrderOnOneLineAndAborts) {
    EXPECT_EXIT(__assert13("lib/some file.c", 4711, "some_function", "a < b"),
                testing::KilledBySignal(SIGABRT),
                "lib/some file\\.c:4711: some_function: Assertion `a < b' failed\\.\n");
}

TEST(Assert13DeathTest, SurvivesMissingTexts) {
    EXPECT_EXIT(__assert13(nullptr, 0, nullptr, nullptr), testing::KilledBySignal(SIGABRT),
                "\\?:0: \\?: Assertion `\\?' failed\\.");
}
#endif

}  // namespace
