/* A program of the C library's project that calls the module itself. */
#include <stdio.h>
#include <stdlib.h>

#include "main/cpuinfo.h"

int main(void) {
    char *description = _zorv_get_cpu_string();
    if (description == NULL) {
        return 1;
    }
    (void)printf("description: \"%s\"\n", description);
    free(description);
    return 0;
}
