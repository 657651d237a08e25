/* Processor information for the library's own modules.
 *
 * Both operations are library-internal: every module linked into the library
 * can call them, and the linked library does not export them. Neither needs
 * set-up or tear-down, and they may be called in any order, any number of
 * times, from any thread. */
#ifndef ZORV_MAIN_CPUINFO_H
#define ZORV_MAIN_CPUINFO_H

/* Size in bytes of every description buffer. The text it holds is always
 * shorter, so its terminating zero byte fits. */
/* NOLINTNEXTLINE(cppcoreguidelines-macro-usage): C callers need it too. */
#define MAX_STRING 50

/* Symbol visibility of the operations. Hidden by default so that they stay
 * inside the library; a build may define it (for instance empty) first. */
#ifndef ZORV_INTERNAL
#if defined(__GNUC__) || defined(__clang__)
#define ZORV_INTERNAL __attribute__((visibility("hidden")))
#else
#define ZORV_INTERNAL
#endif
#endif

/* Marks a result that is a new block the caller must free: callers that drop
 * it get a warning, and the compiler knows it aliases nothing. */
#if defined(__GNUC__) || defined(__clang__)
#define ZORV_RETURNS_OWNED __attribute__((malloc, warn_unused_result))
#else
#define ZORV_RETURNS_OWNED
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Probes the processor's features. On this target it detects nothing: it
 * touches no data and returns at once. Thread-safe. */
/* NOLINTNEXTLINE(bugprone-reserved-identifier): fixed by the library's symbol interface. */
ZORV_INTERNAL void _zorv_get_cpu_features(void);

/* Returns a new buffer of exactly MAX_STRING bytes that starts with the
 * processor's description as a zero-terminated text (empty on this target).
 * The caller owns the buffer, may use all MAX_STRING bytes of it, and
 * releases it with free(). Returns NULL, owning nothing, when memory is
 * exhausted. Every call returns a distinct buffer; thread-safe. */
/* NOLINTNEXTLINE(bugprone-reserved-identifier): fixed by the library's symbol interface. */
ZORV_INTERNAL ZORV_RETURNS_OWNED char *_zorv_get_cpu_string(void);

#ifdef __cplusplus
}
#endif

#endif /* ZORV_MAIN_CPUINFO_H */
