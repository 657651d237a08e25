// Watches the C library calls a test binary makes through -Wl,--wrap, so the
// module itself stays plain. Counts are per thread: each thread sees only its
// own calls, whatever the test framework does elsewhere. Built outside link-
// time optimisation, so that no counter read is folded across a wrapped call.
#ifndef ZORV_TESTS_SUPPORT_CALL_SPY_H
#define ZORV_TESTS_SUPPORT_CALL_SPY_H

#include <cstddef>

struct CallCounts {
    int mallocs;  // calls, failed ones included
    int frees;    // calls with a non-null pointer
    int strlens;
    std::size_t malloc_bytes;  // asked for in all, failed calls included
    long live_blocks;          // successful mallocs minus frees of non-null pointers
};

// What this thread's calls have been so far.
CallCounts call_counts();

// Makes this thread's next malloc fail, as exhausted memory does.
void fail_next_malloc();

// Fills the block of this thread's next successful malloc with `pattern`, so
// that a test can see which bytes the caller wrote.
void fill_next_malloc(unsigned char pattern);

// Makes strlen report `length` once, for the block of this thread's next
// successful malloc: the C library's own strlen calls, which a static link
// wraps too, keep the real answer.
void force_strlen_of_next_block(std::size_t length);

#endif  // ZORV_TESTS_SUPPORT_CALL_SPY_H
