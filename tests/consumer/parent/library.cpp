#include <cstdlib>
#include <cstring>

#include "main/cpuinfo.h"

extern "C" __attribute__((visibility("default"))) int zorv_description_length();

// The length of the description, or -1 without memory: a public entry of the
// parent that reaches both of the module's operations.
extern "C" int zorv_description_length() {
    _zorv_get_cpu_features();
    char *description = _zorv_get_cpu_string();
    if (description == nullptr) {
        return -1;
    }
    const auto length = static_cast<int>(std::strlen(description));
    std::free(description);
    return length;
}
