/* The tests' own finding on __assert13, apart from the module's decision: a
 * C program that calls the routine, linked and then run, so that it answers
 * "yes" only where the C library it runs on defines it. Exits 0 there; where
 * the C library lacks it, the link fails. */
/* NOLINTNEXTLINE(bugprone-reserved-identifier): the platform's own symbol name. */
void __assert13(const char *file, int line, const char *function, const char *expression);

int main(int argc, char **argv) {
    /* Never taken, yet not provably so: the call stays, and so does the reference. */
    if (argc > 1 && argv[1][0] == '!') {
        __assert13(__FILE__, __LINE__, "main", "argc <= 1");
    }
    return 0;
}
