/*
 * Counts the malloc, free and strlen calls that --wrap redirects here, per thread, and lets a test
 * alter their outcome. Malloc requests are used up by one call, whereas a strlen report stays in
 * force until it is changed.
 */
#include "tests/support/call_spy.h"

#include <cstdlib>
#include <cstring>

extern "C" {
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming): names fixed by ld
// --wrap.
void *__real_malloc(std::size_t size);
void __real_free(void *pointer);
std::size_t __real_strlen(const char *text);
void *__wrap_malloc(std::size_t size);
void __wrap_free(void *pointer);
std::size_t __wrap_strlen(const char *text);
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
}

namespace {

struct SpyState {
    CallCounts counts;
    bool fail_next_malloc;
    bool fill_next_malloc;
    unsigned char fill_pattern;
    std::size_t strlen_report;
};

// A wrapped malloc has no other place to keep what it saw; thread-local so
// concurrent tests and the framework's own threads stay apart.
thread_local SpyState state{};  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

CallCounts call_counts() {
    return state.counts;
}

void fail_next_malloc() {
    state.fail_next_malloc = true;
}

void fill_next_malloc(unsigned char pattern) {
    state.fill_next_malloc = true;
    state.fill_pattern = pattern;
}

void make_strlen_report(std::size_t length) {
    // Zero means no report, so passing 0 brings the real strlen back and a length of 0 cannot be
    // imposed. After a call with 60, strlen("ab") gives 60 for every text on this thread.
    state.strlen_report = length;
}

extern "C" void *__wrap_malloc(std::size_t size) {
    ++state.counts.mallocs;
    state.counts.last_malloc_size = size;
    // The call is already counted when it fails, but live_blocks is not raised, and a pending fill
    // waits for the next success.
    if (state.fail_next_malloc) {
        state.fail_next_malloc = false;
        return nullptr;
    }
    void *block = __real_malloc(size);
    if (block != nullptr) {
        ++state.counts.live_blocks;
        if (state.fill_next_malloc) {
            state.fill_next_malloc = false;
            std::memset(block, state.fill_pattern, size);
        }
    }
    return block;
}

extern "C" void __wrap_free(void *pointer) {
    if (pointer != nullptr) {
        ++state.counts.frees;
        // A block freed on another thread than the one that allocated it lowers the freeing
        // thread's balance, which can then go below zero.
        --state.counts.live_blocks;
    }
    __real_free(pointer);
}

extern "C" std::size_t __wrap_strlen(const char *text) {
    ++state.counts.strlens;
    return state.strlen_report != 0 ? state.strlen_report : __real_strlen(text);
}
