/* SPDX-License-Identifier: MIT */
/* Processor information for the library's own modules.
 *
 * Both operations are library-internal: every module linked into the library
 * can call them, and the linked library does not export them. Neither needs
 * set-up or tear-down, and they may be called in any order, any number of
 * times, from any thread. Neither throws.
 *
 * Compiles as C89 and later and as C++98 and later. Attribute names are the
 * reserved spellings, so that no macro of the caller's can change them. */
#ifndef ZORV_MAIN_CPUINFO_H
#define ZORV_MAIN_CPUINFO_H

/* Size in bytes of every description buffer. The text it holds is always
 * shorter, so its terminating zero byte fits. */
/* NOLINTNEXTLINE(cppcoreguidelines-macro-usage): C callers need it too. */
#define MAX_STRING 50

/* Symbol visibility of the operations. Hidden by default so that they stay
 * inside the library; a build may define it (for instance empty) first. */
#ifndef ZORV_INTERNAL
#if defined(__GNUC__)
#define ZORV_INTERNAL __attribute__((__visibility__("hidden")))
#else
#define ZORV_INTERNAL
#endif
#endif

/* Marks a result that is a new block the caller must free: callers that drop
 * it get a warning, the compiler knows it aliases nothing, and where it can,
 * pairs it with free for -Wmismatched-dealloc and the analyzer. */
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 11
#define ZORV_RETURNS_OWNED \
    __attribute__((__malloc__, __malloc__(__builtin_free, 1), __warn_unused_result__))
#elif defined(__GNUC__)
#define ZORV_RETURNS_OWNED __attribute__((__malloc__, __warn_unused_result__))
#else
#define ZORV_RETURNS_OWNED
#endif

/* Tells C++ callers that an operation does not throw. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define ZORV_NOTHROW noexcept
#elif defined(__cplusplus)
#define ZORV_NOTHROW throw()
#else
#define ZORV_NOTHROW
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Probes the processor's features. On this target it detects nothing: it
 * reads and writes no data and returns at once. Thread-safe. */
/* NOLINTNEXTLINE(bugprone-reserved-identifier): fixed by the library's symbol interface. */
ZORV_INTERNAL void _zorv_get_cpu_features(void) ZORV_NOTHROW;

/* Returns a new buffer of exactly MAX_STRING bytes that starts with the
 * processor's description as a zero-terminated text (empty on this target).
 * The caller owns the buffer, may use all MAX_STRING bytes of it, and
 * releases it with free(). Returns NULL, owning nothing and with nothing
 * reported, when memory is exhausted. Every call returns a distinct buffer;
 * thread-safe. */
/* NOLINTNEXTLINE(bugprone-reserved-identifier): fixed by the library's symbol interface. */
ZORV_INTERNAL ZORV_RETURNS_OWNED char *_zorv_get_cpu_string(void) ZORV_NOTHROW;

#ifdef __cplusplus
}
#endif

#endif /* ZORV_MAIN_CPUINFO_H */
