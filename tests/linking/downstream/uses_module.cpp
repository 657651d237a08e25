#include <cstdio>
#include <cstdlib>

#include "main/cpuinfo.h"

int main() {
    char *description = _zorv_get_cpu_string();
    if (description == nullptr) {
        return 1;
    }
    const bool empty = description[0] == '\0';
    std::free(description);
    static_cast<void>(std::puts(empty ? "empty description through the installed module"
                                      : "wrong description through the installed module"));
    return empty ? 0 : 1;
}
