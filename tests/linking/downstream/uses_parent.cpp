#include <iostream>

extern "C" int zorv_description_length();

// Prints the length the parent gives, for the flow to compare.
int main() {
    const int length = zorv_description_length();
    std::cout << "description of " << length << " bytes through the parent\n";
    return length < 0 ? 1 : 0;
}
