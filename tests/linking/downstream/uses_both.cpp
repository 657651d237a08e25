#include <cstdlib>
#include <iostream>

#include "main/cpuinfo.h"

extern "C" int zorv_description_length();

// Prints what it gets from the module and from the parent, for the flow to
// compare.
int main() {
    char *description = _zorv_get_cpu_string();
    if (description == nullptr) {
        return 1;
    }
    const int length = zorv_description_length();
    std::cout << "description through the module: \"" << description << "\", of " << length
              << " bytes through the parent\n";
    std::free(description);
    return length < 0 ? 1 : 0;
}
