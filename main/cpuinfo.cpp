// SPDX-License-Identifier: MIT
#include "main/cpuinfo.h"

#include <cstdlib>
#include <cstring>

#include "platform/assert13.h"

// Active whatever NDEBUG says: callers rely on the bound to size their copies.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): only a macro can take the expression's text.
#define ZORV_CHECK(expression)                                                \
    ((expression) ? static_cast<void>(0)                                      \
                  : __assert13(static_cast<const char *>(__FILE__), __LINE__, \
                               static_cast<const char *>(__func__), #expression))

extern "C" void _zorv_get_cpu_features(void) noexcept {
    // Nothing to detect on this target.
}

extern "C" char *_zorv_get_cpu_string(void) noexcept {
    // The full size always, so callers may compose into the buffer themselves.
    char *buffer = static_cast<char *>(std::malloc(MAX_STRING));
    if (buffer == nullptr) {
        return nullptr;
    }
    buffer[0] = '\0';
    using std::strlen;  // unqualified, so the check's text reads as written
    ZORV_CHECK(strlen(buffer) < MAX_STRING);
    return buffer;
}
