/* SPDX-License-Identifier: MIT */
/* Run by a cross build's emulator first, as every test program is: reads a
 * file of the build tree by its path there, writes one line to each stream
 * and exits with the status it is given. A runner that copies the program
 * to a board must keep the build tree visible at the same path and pass
 * back the status and both streams; where it cannot see the build tree,
 * this says what the runner must give. With --environment alone, it says
 * whether the variable ZORV_RUNNER_PROBE=passed, set where the runner is
 * started, reached the program: a runner may pass no environment, as ssh
 * does, which the tests that hand the program a variable must know. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv) {
    FILE *file = NULL;
    if (argc == 2 && strcmp(argv[1], "--environment") == 0) {
        /* NOLINTNEXTLINE(concurrency-mt-unsafe): one thread, and nothing sets the environment. */
        const char *seen = getenv("ZORV_RUNNER_PROBE");
        (void)puts(seen != NULL && strcmp(seen, "passed") == 0
                       ? "the environment reaches the program"
                       : "the environment does not reach the program");
        return 0;
    }
    if (argc != 3) {
        (void)fputs("usage: runner_contract <file of the build tree> <status>\n", stderr);
        return 2;
    }
    file = fopen(argv[1], "rb");
    if (file == NULL) {
        (void)fprintf(
            stderr,
            "the runner does not show the build tree: %s cannot be read where the program "
            "runs; CMAKE_CROSSCOMPILING_EMULATOR must run the program with its "
            "arguments, with the build tree visible at the same path (as over NFS or "
            "sshfs), and pass back its exit status and both streams\n",
            argv[1]);
        return 1;
    }
    (void)fclose(file);
    (void)fputs("the build tree is visible\n", stdout);
    (void)fputs("both streams are passed back\n", stderr);
    return (int)strtol(argv[2], NULL, 10);
}
