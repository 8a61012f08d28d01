// The content tool's command line; see CobaltPack.h.
#include <iostream>
#include <string>
#include <vector>

#include "tools/CobaltPack.h"
#include "tools/VideoClipMaker.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  // The clip maker links the video libraries, so it stays out of the library the tests link.
  if (args.size() > 1 && args[1] == "video-clip") {
    return cobaltpack::VideoClipCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  return cobaltpack::Main(args, std::cout, std::cerr);
}
