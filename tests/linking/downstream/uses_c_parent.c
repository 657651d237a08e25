#include <stdio.h>

int zorv_c_description_length(void);

int main(void) {
    const int length = zorv_c_description_length();
    (void)puts(length == 0 ? "empty description through the C parent"
                           : "wrong description through the C parent");
    return length == 0 ? 0 : 1;
}
