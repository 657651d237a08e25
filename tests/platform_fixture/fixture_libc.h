/* What the emulated C library's __assert13 does, for the tests that check it
 * was reached: it words its report its own way and exits with its own code. */
#ifndef ZORV_TESTS_PLATFORM_FIXTURE_FIXTURE_LIBC_H
#define ZORV_TESTS_PLATFORM_FIXTURE_FIXTURE_LIBC_H

/* NOLINTBEGIN(cppcoreguidelines-macro-usage): shared by C and C++. */
#define ZORV_PLATFORM_FIXTURE_EXIT_CODE 70
#define ZORV_PLATFORM_FIXTURE_TAG "the emulated C library's __assert13"
/* NOLINTEND(cppcoreguidelines-macro-usage) */

#endif /* ZORV_TESTS_PLATFORM_FIXTURE_FIXTURE_LIBC_H */
