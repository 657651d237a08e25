/* SPDX-License-Identifier: MIT */
/* The platform's assertion routine, as the module calls it. */
#ifndef ZORV_PLATFORM_ASSERT13_H
#define ZORV_PLATFORM_ASSERT13_H

#if defined(__GNUC__)
#define ZORV_NORETURN __attribute__((__noreturn__))
#else
#define ZORV_NORETURN
#endif

/* A C routine: it cannot throw, and a caller that is noexcept needs no
 * handler for it. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define ZORV_PLATFORM_NOTHROW noexcept
#elif defined(__cplusplus)
#define ZORV_PLATFORM_NOTHROW throw()
#else
#define ZORV_PLATFORM_NOTHROW
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reports a failed check: the source file's path, the line, the function's
 * name and the expression's text. Does not return. Where the C library lacks
 * it, the build supplies one with hidden visibility. */
/* NOLINTNEXTLINE(bugprone-reserved-identifier): the platform's own symbol name. */
ZORV_NORETURN void __assert13(const char *file, int line, const char *function,
                              const char *expression) ZORV_PLATFORM_NOTHROW;

#ifdef __cplusplus
}
#endif

#endif /* ZORV_PLATFORM_ASSERT13_H */
