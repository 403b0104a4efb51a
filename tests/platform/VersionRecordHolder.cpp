// The whole program of the small executables that carry a version record for the lookup tests
// to read; they are never run.
int main() {
    return 0;
}
