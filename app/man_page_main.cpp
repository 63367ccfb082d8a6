// Writes the manual page, made from the command-line table, to the file named on its command line (a build step).
#include <cstdio>
#include <fstream>

#include "command_line.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tendrils_man_page OUTPUT\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << app::manPage();
  out.close();
  if (!out) {
    std::fprintf(stderr, "tendrils_man_page: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
