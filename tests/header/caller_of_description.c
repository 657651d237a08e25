/* A caller of the description, compiled as C or C++ with what the test sets:
 * RELEASE(pointer) releases it (free, or another deallocator); with
 * DROP_DESCRIPTION the result is dropped instead. */
#include <stdio.h>
#include <stdlib.h>

#include "main/cpuinfo.h"

#ifndef RELEASE
#define RELEASE(pointer) free(pointer)
#endif

void use_description(void);

void use_description(void) {
#ifdef DROP_DESCRIPTION
    _zorv_get_cpu_features();
    _zorv_get_cpu_string();
#else
    char *description = _zorv_get_cpu_string();
    _zorv_get_cpu_features();
    RELEASE(description);
#endif
}
