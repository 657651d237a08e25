/* SPDX-License-Identifier: MIT */
/* Asks the module what it knows of the processor, as a C module of the
 * library would, and prints it. */
#include <stdio.h>
#include <stdlib.h>

#include "main/cpuinfo.h"

int main(void) {
    _zorv_get_cpu_features();

    char *description = _zorv_get_cpu_string();
    if (description == NULL) {
        (void)fputs("print_cpu_string: out of memory: no processor description\n", stderr);
        return EXIT_FAILURE;
    }
    printf("processor description: \"%s\" (buffer of %d bytes)\n", description, MAX_STRING);
    free(description);
    return EXIT_SUCCESS;
}
