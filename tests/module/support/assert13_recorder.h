// Stands between the module and whichever __assert13 the link resolves (the
// C library's or our stand-in), through -Wl,--wrap=__assert13: it writes the
// four items as received to standard error, then hands them on. A routine that
// returns makes the process exit cleanly, which no death test accepts.
#ifndef ZORV_TESTS_SUPPORT_ASSERT13_RECORDER_H
#define ZORV_TESTS_SUPPORT_ASSERT13_RECORDER_H

// The start of the line the recorder writes, followed by
// ("file", line, "function", "expression"); a null text is written as (null).
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): spliced into regular expressions.
#define ASSERT13_RECORD_PREFIX "__assert13 received "

#endif  // ZORV_TESTS_SUPPORT_ASSERT13_RECORDER_H
