/*
 * Prints the program's own invocation name and returns 0.
 */
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  std::printf("%s\n", argv[0]);
  return 0;
}
