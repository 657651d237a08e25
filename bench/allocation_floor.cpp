// SPDX-License-Identifier: MIT
#include "bench/allocation_floor.h"

#include <cstdlib>
#include <cstring>

#include "main/cpuinfo.h"

char *floor_allocate_description() {
    char *buffer = static_cast<char *>(std::malloc(MAX_STRING));
    if (buffer != nullptr) {
        buffer[0] = '\0';
    }
    return buffer;
}

char *floor_allocate_checked_description() {
    char *buffer = static_cast<char *>(std::malloc(MAX_STRING));
    if (buffer != nullptr) {
        buffer[0] = '\0';
        // The zero just stored makes strlen return 0, below 50.
        if (std::strlen(buffer) >= MAX_STRING) {
            std::abort();
        }
    }
    return buffer;
}

void floor_empty_call() {}
