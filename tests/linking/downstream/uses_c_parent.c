#include <stdio.h>

int zorv_c_description_length(void);

/* Prints the length the C parent gives, for the flow to compare. */
int main(void) {
    const int length = zorv_c_description_length();
    (void)printf("description of %d bytes through the C parent\n", length);
    return length < 0 ? 1 : 0;
}
