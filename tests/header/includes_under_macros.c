/* Compiled as C and as C++ in every standard. A caller's configure may have
 * defined any of these before including the module's headers; none may change
 * what the headers declare. */
#define malloc rpl_malloc
#define free rpl_free
#define visibility broken_visibility
#define hidden broken_hidden
#define warn_unused_result broken_warn_unused_result
#define noreturn broken_noreturn

#include "main/cpuinfo.h"
#include "platform/assert13.h"

/* A macro, so that the preprocessor can test it, and usable where C needs a
 * constant expression. */
#ifndef MAX_STRING
#error "MAX_STRING is not a macro"
#endif
#if MAX_STRING != 50
#error "MAX_STRING is not 50 to the preprocessor"
#endif
typedef char max_string_is_fifty[MAX_STRING == 50 ? 1 : -1];

/* C++ callers may rely on it: neither operation throws. */
#if defined(__cplusplus) && __cplusplus >= 201103L
static_assert(noexcept(_zorv_get_cpu_features()), "the probe is noexcept");
static_assert(noexcept(_zorv_get_cpu_string()), "the description is noexcept");
#elif defined(__cplusplus)
/* Before C++11: a redeclaration whose exception specifier differs is an
 * error, so these hold only if the header says throw(). */
extern "C" void _zorv_get_cpu_features(void) throw();
extern "C" char *_zorv_get_cpu_string(void) throw();
#endif

char *header_caller_description(void);
void header_caller_fail(void);

char *header_caller_description(void) {
    _zorv_get_cpu_features();
    return _zorv_get_cpu_string();
}

void header_caller_fail(void) {
    __assert13("file", 1, "function", "expression");
}
