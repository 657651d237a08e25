/* Releases the description with RELEASE(pointer), which the test sets to free
 * and to another deallocator in turn. */
#include <stdio.h>
#include <stdlib.h>

#include "main/cpuinfo.h"

#ifndef RELEASE
#define RELEASE(pointer) free(pointer)
#endif

void release_description(void);

void release_description(void) {
    char *description = _zorv_get_cpu_string();
    RELEASE(description);
}
