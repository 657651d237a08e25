#include <cstdlib>
#include <iostream>

#include "main/cpuinfo.h"

// Prints the description it gets, for the flow to compare.
int main() {
    char *description = _zorv_get_cpu_string();
    if (description == nullptr) {
        return 1;
    }
    std::cout << "description through the installed module: \"" << description << "\"\n";
    std::free(description);
    return 0;
}
