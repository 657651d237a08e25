/* The platform's assertion routine, as the module calls it. */
#ifndef ZORV_PLATFORM_ASSERT13_H
#define ZORV_PLATFORM_ASSERT13_H

#ifdef __cplusplus
extern "C" {
#endif

/* Reports a failed check: the source file's path, the line, the function's
 * name and the expression's text. Does not return. Where the C library lacks
 * it, the build supplies one with hidden visibility. */
/* NOLINTNEXTLINE(bugprone-reserved-identifier): the platform's own symbol name. */
__attribute__((noreturn)) void __assert13(const char *file, int line, const char *function,
                                          const char *expression);

#ifdef __cplusplus
}
#endif

#endif /* ZORV_PLATFORM_ASSERT13_H */
