/*
 * Prints the parent's description length and exits 0 only for 0, so its out-of-memory -1 exits 1.
 */
#include <cstdio>

extern "C" int zorv_description_length();

int main() {
    const int length = zorv_description_length();
    std::printf("description length through the parent: %d\n", length);
    return length == 0 ? 0 : 1;
}
