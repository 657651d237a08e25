#include <cstdio>
#include <cstdlib>

#include "main/cpuinfo.h"

// Prints the description it gets, for the flow to compare.
int main() {
    char *description = _zorv_get_cpu_string();
    if (description == nullptr) {
        return 1;
    }
    static_cast<void>(
        std::printf("description through the installed module: \"%s\"\n", description));
    std::free(description);
    return 0;
}
