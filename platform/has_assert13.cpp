// SPDX-License-Identifier: MIT
// Links only where the C library has __assert13 of its own: then the module
// uses it, and otherwise it needs the stand-in, assert13.cpp. The build's
// check, with the compiler and flags the library links with.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the platform's own symbol name.
extern "C" void __assert13(const char *, int, const char *, const char *);

int main() {
    // Taken by address, so that no optimiser drops the reference.
    void (*volatile routine)(const char *, int, const char *, const char *) = __assert13;
    return routine == nullptr ? 1 : 0;
}
