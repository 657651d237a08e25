#include <cstdio>

extern "C" int zorv_description_length();

// Prints the length the parent gives, for the flow to compare.
int main() {
    const int length = zorv_description_length();
    static_cast<void>(std::printf("description of %d bytes through the parent\n", length));
    return length < 0 ? 1 : 0;
}
