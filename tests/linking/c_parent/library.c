#include <stdlib.h>
#include <string.h>

#include "main/cpuinfo.h"

__attribute__((visibility("default"))) int zorv_c_description_length(void);

/* The length of the description, or -1 without memory: a public entry of the
 * C library that reaches both of the module's operations. */
int zorv_c_description_length(void) {
    _zorv_get_cpu_features();
    char *description = _zorv_get_cpu_string();
    if (description == NULL) {
        return -1;
    }
    const int length = (int)strlen(description);
    free(description);
    return length;
}
