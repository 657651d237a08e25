/* A small shared library standing for a C library that has __assert13 of its
 * own: every program and library of a build links it, as it would a C
 * library. Its report puts the expression first, and it ends the process by
 * an exit of its own rather than by abort(), so that nothing in the suite can
 * lean on how our stand-in does it. */
#include <stdio.h>
#include <unistd.h>

#include "fixture_libc.h"

/* NOLINTNEXTLINE(bugprone-reserved-identifier): the routine this library stands for. */
__attribute__((__visibility__("default"), __noreturn__)) void __assert13(const char *file, int line,
                                                                         const char *function,
                                                                         const char *expression);

/* NOLINTNEXTLINE(bugprone-reserved-identifier): the routine this library stands for. */
void __assert13(const char *file, int line, const char *function, const char *expression) {
    (void)fprintf(stderr, "assertion \"%s\" failed: file \"%s\", line %d, function %s (%s)\n",
                  expression, file, line, function, ZORV_PLATFORM_FIXTURE_TAG);
    _exit(ZORV_PLATFORM_FIXTURE_EXIT_CODE);
}
