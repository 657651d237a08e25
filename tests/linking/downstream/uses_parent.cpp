#include <cstdio>

extern "C" int zorv_description_length();

int main() {
    const int length = zorv_description_length();
    static_cast<void>(std::puts(length == 0 ? "empty description through the parent"
                                            : "wrong description through the parent"));
    return length == 0 ? 0 : 1;
}
