// The content tool's command line; see CobaltPack.h.
#include <iostream>
#include <string>
#include <vector>

#include "tools/CobaltPack.h"

int main(int argc, char** argv) {
  return cobaltpack::Main(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
