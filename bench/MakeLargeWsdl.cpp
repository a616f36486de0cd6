// Writes the large WSDL: make_large_wsdl FILE ADDRESS [OPERATIONS]

#include <cstdio>
#include <fstream>
#include <string>

#include "LargeWsdl.h"

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fputs("usage: make_large_wsdl FILE ADDRESS [OPERATIONS]\n", stderr);
    return 2;
  }
  // Without a count, 2000 operations are written: Operation0 to Operation1998, then UserAuth.
  const int operations = argc > 3 ? std::stoi(argv[3]) : 2000;
  // Binary mode keeps the generated line ends unchanged.
  std::ofstream(argv[1], std::ios::binary) << bench::LargeWsdl(operations, argv[2]);
  return 0;
}
