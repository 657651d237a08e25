// A null pointer spelled 0, which modernize-use-nullptr rejects.
int main() {
    const int *pointer = 0;
    return pointer == nullptr ? 0 : 1;
}
