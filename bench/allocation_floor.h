/* SPDX-License-Identifier: MIT */
// What no implementation of the module can undercut, kept out of line in a
// translation unit of its own, as the module's operations are.
#ifndef ZORV_BENCH_ALLOCATION_FLOOR_H
#define ZORV_BENCH_ALLOCATION_FLOOR_H

// malloc(MAX_STRING) and a zero in the first byte: the description's floor.
char *floor_allocate_description();

// The floor and the description's length check as well: strlen of the
// buffer, the unsigned compare with MAX_STRING, and a call that does not
// return on failure. What the description costs where the compiler cannot
// prove the check, as clang++ cannot.
char *floor_allocate_checked_description();

// An empty call: the probe's floor.
void floor_empty_call();

#endif  // ZORV_BENCH_ALLOCATION_FLOOR_H
