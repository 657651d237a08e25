#include <cstdio>
#include <cstdlib>

#include "main/cpuinfo.h"

extern "C" int zorv_description_length();

int main() {
    char *description = _zorv_get_cpu_string();
    const bool empty = description != nullptr && description[0] == '\0';
    std::free(description);
    const bool ok = empty && zorv_description_length() == 0;
    static_cast<void>(std::puts(ok ? "empty description through the module and the parent"
                                   : "wrong description through the module or the parent"));
    return ok ? 0 : 1;
}
