/* SPDX-License-Identifier: MIT */
/* Calls each operation a given number of times, for counting instructions
 * under callgrind. */
#include <stdio.h>
#include <stdlib.h>

#include "main/cpuinfo.h"

int main(int argc, char **argv) {
    const long calls = argc > 1 ? strtol(argv[1], NULL, 10) : 100000;
    for (long i = 0; i < calls; ++i) {
        _zorv_get_cpu_features();
        char *description = _zorv_get_cpu_string();
        if (description == NULL) {
            (void)fputs("count_driver: out of memory\n", stderr);
            return EXIT_FAILURE;
        }
        free(description);
    }
    return EXIT_SUCCESS;
}
