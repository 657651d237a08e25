#include "main/cpuinfo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "expected_description.h"
#include "tests/module/support/call_spy.h"

extern "C" char *c_caller_get_description(void);

namespace {

// What the module describes the processor as, on this target (the suite's
// one expectation), and how many bytes of the buffer that takes.
constexpr const char *kDescription = kExpectedDescription;
// The length leaves out the terminating zero, hence the 1. A text of "abc" would give 4, making
// byte 4 the first one the module must not touch.
constexpr std::size_t kWritten = std::char_traits<char>::length(kDescription) + 1;
static_assert(kWritten <= MAX_STRING, "the description fits the buffer");

// Counts of what `action` did on this thread.
template <typename Action>
CallCounts calls_made_by(Action action) {
    const CallCounts before = call_counts();
    action();
    const CallCounts after = call_counts();
    return CallCounts{after.mallocs - before.mallocs, after.frees - before.frees,
                      after.strlens - before.strlens, after.malloc_bytes - before.malloc_bytes,
                      after.live_blocks - before.live_blocks};
}

// What `action` writes to standard output and standard error, caught at the
// descriptors, so that a write by any means is seen.
template <typename Action>
std::string output_of(Action action) {
    std::FILE *capture = std::tmpfile();
    if (capture == nullptr) {
        ADD_FAILURE() << "no temporary file to capture output in";
        return "(not captured)";
    }
    // Text already buffered must go out to the real streams first, or the later flush would push
    // it into the capture.
    static_cast<void>(std::fflush(nullptr));
    const int saved_out = dup(STDOUT_FILENO);
    const int saved_err = dup(STDERR_FILENO);
    // Both descriptors now share one open file and so one offset, which makes their writes follow
    // each other instead of overwriting.
    dup2(fileno(capture), STDOUT_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    action();
    // The streams may still hold what the action printed. It has to be flushed before the
    // descriptors are restored, or it would reach the real output and be missing from the capture.
    static_cast<void>(std::fflush(nullptr));
    dup2(saved_out, STDOUT_FILENO);
    dup2(saved_err, STDERR_FILENO);
    close(saved_out);
    close(saved_err);

    std::string written;
    // The writes moved the offset that the capture shares with the duplicated descriptors, so
    // reading has to start over from the beginning.
    std::rewind(capture);
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) {
        written.push_back(static_cast<char>(c));
    }
    static_cast<void>(std::fclose(capture));
    return written;
}

// The counts below prove something only if the spy sees each wrapped call.
TEST(CallSpy, CountsEachCallItWraps) {
    std::size_t length = 0;
    const CallCounts calls = calls_made_by([&] {
        char *block = static_cast<char *>(std::malloc(3));
        if (block != nullptr) {
            std::memcpy(block, "ab", 3);
            length = std::strlen(block);
        }
        std::free(block);
    });
    EXPECT_EQ(length, 2U) << "the block was not allocated";
    EXPECT_EQ(calls.mallocs, 1);
    EXPECT_EQ(calls.malloc_bytes, 3U);
    EXPECT_EQ(calls.frees, 1);
    EXPECT_EQ(calls.strlens, 1);
    EXPECT_EQ(calls.live_blocks, 0);
}

// What the spy forces lasts one call: a case that makes a malloc fail or a
// length lie leaves the calls after it, and the cases after it, real.
TEST(CallSpy, ForcesOnlyTheNextCall) {
    fail_next_malloc();
    void *refused = std::malloc(4);
    void *given = std::malloc(4);
    const bool refused_none = refused == nullptr;
    const bool given_none = given == nullptr;
    std::free(refused);
    std::free(given);
    EXPECT_TRUE(refused_none);
    EXPECT_FALSE(given_none);

    force_strlen_of_next_block(MAX_STRING);
    char *block = static_cast<char *>(std::malloc(3));
    const bool allocated = block != nullptr;
    std::size_t forced = 0;
    std::size_t real = 0;
    if (allocated) {
        std::memcpy(block, "ab", 3);
        // Called through a pointer the optimiser cannot see through: strlen
        // is declared pure, so two calls on one block may otherwise be one.
        std::size_t (*volatile length_of)(const char *) = std::strlen;
        forced = length_of(block);
        real = length_of(block);
    }
    std::free(block);
    EXPECT_TRUE(allocated) << "the block was not allocated";
    EXPECT_EQ(forced, std::size_t{MAX_STRING});
    EXPECT_EQ(real, 2U);
}

// Nor is an empty capture evidence unless a write to either stream shows.
TEST(OutputCapture, SeesWritesToStandardOutputAndError) {
    EXPECT_EQ(output_of([] { static_cast<void>(std::fputs("to stdout", stdout)); }), "to stdout");
    EXPECT_EQ(output_of([] { static_cast<void>(std::fputs("to stderr", stderr)); }), "to stderr");
}

TEST(CpuString, IsTheDescriptionInOneAllocationOfMaxStringBytes) {
    char *description = nullptr;
    const CallCounts calls = calls_made_by([&] {
        fill_next_malloc(0xA5);
        description = _zorv_get_cpu_string();
    });

    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description, kDescription) << kExpectedDescriptionKept;
    // The bytes below are read only from a block known to hold them all.
    ASSERT_EQ(calls.mallocs, 1);
    ASSERT_EQ(calls.malloc_bytes, std::size_t{50});
    EXPECT_EQ(calls.frees, 0);
    EXPECT_EQ(calls.live_blocks, 1);
    // Only the text and its terminating zero are written; the rest is left
    // as the allocator gave it.
    for (std::size_t i = kWritten; i < MAX_STRING; ++i) {
        EXPECT_EQ(static_cast<unsigned char>(description[i]), 0xA5) << "byte " << i << " written";
    }
    std::free(description);
}

TEST(CpuString, CallerMayUseAllMaxStringBytes) {
    static_assert(MAX_STRING == 50, "the buffer size is part of the interface");
    char *description = _zorv_get_cpu_string();
    ASSERT_NE(description, nullptr);

    // A sanitizer or valgrind build reports any byte of this beyond the block.
    std::memset(description, 'x', MAX_STRING - 1);
    // With a size of 50, the fill covers bytes 0 to 48 and the zero goes into byte 49, so strlen
    // gives 49.
    description[MAX_STRING - 1] = '\0';
    EXPECT_EQ(std::strlen(description), std::size_t{MAX_STRING - 1});
    std::free(description);
}

TEST(CpuString, ExhaustedMemoryGivesNullSilentlyWithoutCheckOrLeak) {
    char *description = nullptr;
    CallCounts calls{};
    // The capture is the outer layer, so allocations made by tmpfile or the returned string are
    // not counted and cannot use up the failure armed inside.
    const std::string written = output_of([&] {
        calls = calls_made_by([&] {
            fail_next_malloc();
            description = _zorv_get_cpu_string();
        });
    });

    EXPECT_EQ(written, "") << "nothing is reported or logged";
    EXPECT_EQ(description, nullptr);
    EXPECT_EQ(calls.mallocs, 1) << "no retry";
    EXPECT_EQ(calls.strlens, 0) << "no check runs on a buffer that does not exist";
    EXPECT_EQ(calls.live_blocks, 0);

    // The armed failure was spent by the one malloc above, so this request gets a real block.
    char *next = _zorv_get_cpu_string();
    ASSERT_NE(next, nullptr) << "the next request works again";
    EXPECT_STREQ(next, kDescription) << kExpectedDescriptionKept;
    std::free(next);
}

TEST(CpuString, HeldBuffersAreDistinctAndIndependent) {
    char *first = _zorv_get_cpu_string();
    char *second = _zorv_get_cpu_string();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    // Writing through one, then releasing it, must leave the other as it was.
    std::memset(first, 'x', MAX_STRING);
    std::free(first);
    EXPECT_STREQ(second, kDescription) << kExpectedDescriptionKept;
    std::free(second);
}

TEST(CpuFeatures, ProbeLeavesErrnoAsItWas) {
    // Zero and two nonzero values are tried, so a probe that clears errno is caught as well as one
    // that sets it.
    for (const int before : {0, EINTR, ENOMEM}) {
        errno = before;
        _zorv_get_cpu_features();
        EXPECT_EQ(errno, before);
    }
}

TEST(CpuFeatures, ProbeAllocatesNothingAndChangesNoDescription) {
    char *held = nullptr;
    const CallCounts calls = calls_made_by([&] {
        for (int i = 0; i < 100; ++i) {
            _zorv_get_cpu_features();
        }
        held = _zorv_get_cpu_string();
        if (held != nullptr) {  // asserted below, outside the counted calls
            // Marks the bytes after the terminating zero, so that the probes that follow would be
            // caught writing anywhere in the held buffer, not just in its text.
            std::memset(held + kWritten, 'y', MAX_STRING - kWritten);
        }
        for (int i = 0; i < 100; ++i) {
            _zorv_get_cpu_features();
        }
    });
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(calls.mallocs, 1) << "only the description allocates";
    EXPECT_STREQ(held, kDescription) << kExpectedDescriptionKept;
    for (std::size_t i = kWritten; i < MAX_STRING; ++i) {
        EXPECT_EQ(held[i], 'y') << "byte " << i << " of a held buffer changed";
    }

    char *after = _zorv_get_cpu_string();
    ASSERT_NE(after, nullptr);
    EXPECT_STREQ(after, kDescription) << kExpectedDescriptionKept;
    std::free(after);
    std::free(held);
}

TEST(CpuString, ConcurrentCallersEachGetTheirOwnBuffers) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    constexpr int kHeld = 8;
    // Each thread writes only its own element, so no lock is needed, and the main thread reads
    // them after the joins. Workers count failures here and leave the expectations to the main
    // thread.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&failures, t] {
            // The spy counts per thread, so the measuring has to happen inside the worker; a
            // reading taken on the main thread would see none of these calls.
            const CallCounts calls = calls_made_by([&] {
                for (int round = 0; round < kRounds; ++round) {
                    char *held[kHeld] = {};
                    for (char *&buffer : held) {
                        _zorv_get_cpu_features();
                        buffer = _zorv_get_cpu_string();
                        if (buffer == nullptr || std::strcmp(buffer, kDescription) != 0) {
                            ++failures[static_cast<std::size_t>(t)];
                            continue;
                        }
                        // Mark it as ours; another thread's buffer would carry its mark.
                        std::memset(buffer + kWritten, 'a' + t, MAX_STRING - kWritten);
                    }
                    for (char *buffer : held) {
                        // All eight buffers are held before any is checked, giving other threads
                        // time to disturb them. Thread 2 marks with 'c', so a different last byte
                        // means the buffer was shared. A null was already counted when it was
                        // returned.
                        if (buffer != nullptr && (std::strcmp(buffer, kDescription) != 0 ||
                                                  buffer[MAX_STRING - 1] != 'a' + t)) {
                            ++failures[static_cast<std::size_t>(t)];
                        }
                        std::free(buffer);
                    }
                }
            });
            // Each thread must have made exactly 2000 * 8 = 16000 mallocs and released every
            // block. One extra allocation inside the module would break the first figure.
            if (calls.mallocs != kRounds * kHeld || calls.live_blocks != 0) {
                ++failures[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[static_cast<std::size_t>(t)], 0) << "thread " << t;
    }
}

TEST(CCaller, ReachesBothOperationsThroughTheCHeader) {
    // The buffer that comes back through the C code is still the caller's to free.
    char *description = c_caller_get_description();
    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description, kDescription) << kExpectedDescriptionKept;
    std::free(description);
}

}  // namespace
