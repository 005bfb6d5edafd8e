// The process floor: a program of the project's build that starts and exits.
// Everything a real run costs beyond this is the program's own work.
int main() { return 0; }
