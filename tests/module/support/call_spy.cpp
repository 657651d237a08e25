#include "tests/module/support/call_spy.h"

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
    bool force_next_block;
    std::size_t forced_length;
    const void *forced_block;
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

void force_strlen_of_next_block(std::size_t length) {
    state.force_next_block = true;
    state.forced_length = length;
    // Drops a block matched by an earlier request whose strlen never came, so that only the coming
    // block can match.
    state.forced_block = nullptr;
}

extern "C" void *__wrap_malloc(std::size_t size) {
    ++state.counts.mallocs;
    state.counts.malloc_bytes += size;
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
        if (state.force_next_block) {
            state.force_next_block = false;
            state.forced_block = block;
        }
    }
    return block;
}

extern "C" void __wrap_free(void *pointer) {
    if (pointer != nullptr) {
        ++state.counts.frees;
        --state.counts.live_blocks;
    }
    __real_free(pointer);
}

extern "C" std::size_t __wrap_strlen(const char *text) {
    ++state.counts.strlens;
    // The forced block is null while nothing is armed, so without the null test a null text would
    // match it. Clearing it on a match makes the answer good for one call.
    if (text != nullptr && text == state.forced_block) {
        state.forced_block = nullptr;
        return state.forced_length;
    }
    return __real_strlen(text);
}
