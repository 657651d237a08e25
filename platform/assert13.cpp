// SPDX-License-Identifier: MIT
// Stand-in for C libraries without __assert13: same signature and contract.
#include "platform/assert13.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char *or_unknown(const char *text) {
    return text != nullptr ? text : "?";
}

}  // namespace

// Hidden so that a library linking the module exports nothing new.
extern "C" __attribute__((__visibility__("hidden"))) void __assert13(
    const char *file, int line, const char *function, const char *expression) noexcept {
    // One call writes the whole line, so that it cannot interleave with another
    // thread's; a failed write is ignored, as there is nothing left to do but abort.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the line number needs formatting.
    static_cast<void>(std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", or_unknown(file),
                                   line, or_unknown(function), or_unknown(expression)));
    std::abort();
}
