#include "bench/allocation_floor.h"

#include <cstdlib>

#include "main/cpuinfo.h"

char *floor_allocate_description() {
    char *buffer = static_cast<char *>(std::malloc(MAX_STRING));
    if (buffer != nullptr) {
        buffer[0] = '\0';
    }
    return buffer;
}

void floor_empty_call() {}
