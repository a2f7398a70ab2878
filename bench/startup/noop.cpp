// The floor of a process start: a C++ program that does nothing, built with the
// program's own flags.
int main() { return 0; }
