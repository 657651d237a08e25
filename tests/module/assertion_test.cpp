// The length check, driven to failure. Linked against a build of the module
// in which the optimiser cannot prove the check, with NDEBUG defined, with
// strlen wrapped so that a test can make the text look too long, and with
// __assert13 wrapped so that a test sees what the module passes to it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "expected_description.h"
#include "main/cpuinfo.h"
#include "platform/assert13.h"
#include "tests/module/support/assert13_recorder.h"
#include "tests/module/support/call_spy.h"
#if ZORV_PLATFORM_FIXTURE
#include "tests/platform_fixture/fixture_libc.h"
#endif

namespace {

// NOLINTBEGIN(cppcoreguidelines-macro-usage): only the preprocessor turns a number into text.
#define STRINGIFY_(x) #x
#define STRINGIFY(x) STRINGIFY_(x)
// NOLINTEND(cppcoreguidelines-macro-usage)

// The four items in order, each whole: the path as the build records it,
// ending in the module's source; the check's line; the plain function name.
const char *const kModuleCheckCall =
    ASSERT13_RECORD_PREFIX "\\(\"([^\"]*/)?main/cpuinfo\\.cpp\", " STRINGIFY(
        MODULE_CHECK_LINE) ", \"_zorv_get_cpu_string\", \"strlen\\(buffer\\) < MAX_STRING\"\\)\n";

void request_with_reported_length(std::size_t length) {
    force_strlen_of_next_block(length);
    std::free(_zorv_get_cpu_string());
}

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
        const CallCounts before = call_counts();
        force_strlen_of_next_block(length_case.reported_length);
        char *description = _zorv_get_cpu_string();
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(call_counts().strlens - before.strlens, 1) << "the check measured the buffer";
        EXPECT_STREQ(description, kExpectedDescription) << kExpectedDescriptionKept;
        std::free(description);
    } else {
        // How the routine ends the process is the platform's; that it does is the contract.
        EXPECT_DEATH(request_with_reported_length(length_case.reported_length), kModuleCheckCall);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CpuStringDeathTest, LengthCheck,
    testing::Values(LengthCase{MAX_STRING - 1, true}, LengthCase{MAX_STRING, false},
                    LengthCase{MAX_STRING + 1, false},
                    // A signed comparison would take this for -1 and let it pass.
                    LengthCase{SIZE_MAX, false}));

#if ZORV_STAND_IN_ASSERT13
// The build supplied the routine: it is ours that the check reaches.
TEST(ReportingRoutineDeathTest, IsTheStandInWhichWritesItsLineAndAborts) {
    EXPECT_EXIT(request_with_reported_length(MAX_STRING), testing::KilledBySignal(SIGABRT),
                "\n[^\n]*main/cpuinfo\\.cpp:" STRINGIFY(
                    MODULE_CHECK_LINE) ": _zorv_get_cpu_string: Assertion `strlen\\(buffer\\) < "
                                       "MAX_STRING' failed\\.\n");
}

TEST(ReportingRoutineDeathTest, StandInWritesTheFourItemsInOrderOnOneLine) {
    EXPECT_EXIT(__assert13("lib/some file.c", 4711, "some_function", "a < b"),
                testing::KilledBySignal(SIGABRT),
                "\nlib/some file\\.c:4711: some_function: Assertion `a < b' failed\\.\n");
}

TEST(ReportingRoutineDeathTest, StandInSurvivesMissingTexts) {
    EXPECT_EXIT(__assert13(nullptr, 0, nullptr, nullptr), testing::KilledBySignal(SIGABRT),
                "\n\\?:0: \\?: Assertion `\\?' failed\\.\n");
}
#elif ZORV_PLATFORM_FIXTURE
// The emulated C library has the routine: it is the platform's that the check
// reaches, and it ends the process its own way.
TEST(ReportingRoutineDeathTest, IsThePlatformsOwn) {
    EXPECT_EXIT(request_with_reported_length(MAX_STRING),
                testing::ExitedWithCode(ZORV_PLATFORM_FIXTURE_EXIT_CODE),
                "\nassertion \"strlen\\(buffer\\) < MAX_STRING\" failed: "
                "[^\n]*\\(" ZORV_PLATFORM_FIXTURE_TAG "\\)\n");
}
#endif

}  // namespace
