#include <cstdlib>
#include <cstring>
#include <new>

#include "main/cpuinfo.h"

extern "C" __attribute__((visibility("default"))) int zorv_description_length();

namespace {

// The parent's own code, as a parent may write it: it throws and catches,
// and converts implicitly, which the module's -fno-exceptions and its
// -Wconversion would reject. Neither is the module's to pass on.
int measured_length(const char *description) {
    if (description == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t measured = std::strlen(description);
    // Meant to trip the module's warnings, which stay the module's:
    // NOLINTNEXTLINE(*-narrowing-conversions,clang-diagnostic-shorten-64-to-32)
    int length = measured;
    return length;
}

}  // namespace

// The length of the description, or -1 without memory: a public entry of the
// parent that reaches both of the module's operations.
extern "C" int zorv_description_length() {
    _zorv_get_cpu_features();
    char *description = _zorv_get_cpu_string();
    try {
        const int length = measured_length(description);
        std::free(description);
        return length;
    } catch (const std::bad_alloc &) {
        return -1;
    }
}
