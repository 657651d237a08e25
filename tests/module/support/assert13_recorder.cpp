#include "tests/module/support/assert13_recorder.h"

#include <cstdio>
#include <cstdlib>

extern "C" {
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming): names fixed by ld
// --wrap.
// Not declared noreturn: a routine that breaks its contract must be seen to.
void __real___assert13(const char *file, int line, const char *function, const char *expression);
[[noreturn]] void __wrap___assert13(const char *file, int line, const char *function,
                                    const char *expression) noexcept;
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
}

namespace {

const char *or_null(const char *text) {
    return text != nullptr ? text : "(null)";
}

}  // namespace

extern "C" void __wrap___assert13(const char *file, int line, const char *function,
                                  const char *expression) noexcept {
    // The death test's parent sees only what the child writes, so the record
    // is written, and flushed, before the routine can end the process.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the line number needs formatting.
    static_cast<void>(std::fprintf(stderr, ASSERT13_RECORD_PREFIX "(\"%s\", %d, \"%s\", \"%s\")\n",
                                   or_null(file), line, or_null(function), or_null(expression)));
    static_cast<void>(std::fflush(stderr));
    __real___assert13(file, line, function, expression);
    static_cast<void>(std::fputs("__assert13 returned to its caller\n", stderr));
    std::_Exit(EXIT_SUCCESS);
}
