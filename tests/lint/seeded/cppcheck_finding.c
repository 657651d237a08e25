/* Returns a variable that was never set, which cppcheck rejects. */
int main(void) {
    int value;
    return value;
}
