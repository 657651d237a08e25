/* What a caller's optimiser may conclude from the declarations: each
 * function calls an undefined zorv_kept_* only where the compiler cannot
 * prove the call dead, so an object that still refers to it shows that the
 * attribute did nothing. The zorv_control_* twins are the same code against
 * the same declarations without the attribute: their calls must stay. */
#include "main/cpuinfo.h"
#include "platform/assert13.h"

void zorv_kept_after_fresh_store(void);
void zorv_kept_after_failed_check(void);
void zorv_control_kept_after_fresh_store(void);
void zorv_control_kept_after_failed_check(void);

/* The header's operation and routine, less __malloc__ and __noreturn__. */
char *zorv_control_get_cpu_string(void);
void zorv_control_assert13(const char *file, int line, const char *function,
                           const char *expression);

int stores_through_a_fresh_description(int *counter);
int control_stores_through_a_fresh_description(int *counter);
void reports_a_failed_check(unsigned long length);
void control_reports_a_failed_check(unsigned long length);

/* __malloc__: the new buffer aliases nothing, so a store through it leaves
 * *counter as it was. */
int stores_through_a_fresh_description(int *counter) {
    char *description = _zorv_get_cpu_string();
    if (description == 0) {
        return 0;
    }
    *counter = 1;
    description[1] = 'x';
    if (*counter != 1) {
        zorv_kept_after_fresh_store();
    }
    return description[1];
}

int control_stores_through_a_fresh_description(int *counter) {
    char *description = zorv_control_get_cpu_string();
    if (description == 0) {
        return 0;
    }
    *counter = 1;
    description[1] = 'x';
    if (*counter != 1) {
        zorv_control_kept_after_fresh_store();
    }
    return description[1];
}

/* __noreturn__: nothing after a failed check runs. */
void reports_a_failed_check(unsigned long length) {
    if (length >= MAX_STRING) {
        __assert13("caller.c", 1, "reports_a_failed_check", "length < MAX_STRING");
    }
    if (length >= MAX_STRING) {
        zorv_kept_after_failed_check();
    }
}

void control_reports_a_failed_check(unsigned long length) {
    if (length >= MAX_STRING) {
        zorv_control_assert13("caller.c", 1, "control_reports_a_failed_check",
                              "length < MAX_STRING");
    }
    if (length >= MAX_STRING) {
        zorv_control_kept_after_failed_check();
    }
}
