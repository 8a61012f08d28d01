// Feeds arbitrary bytes to the video decoder's open-and-decode path (the
// clip bytes a bundle or a download hands the players): it must not crash
// or hang, and what it decodes keeps to the size cap (VideoFuzzCheck.h).
#include <cstddef>
#include <cstdint>

#include "tests/platform/video/VideoFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::InstallFfmpegVideoDecoder();  // and the libraries' own log off
    return true;
  }();
  (void)quiet;
  if (!video_fuzz::CheckVideoBytes(data, size).empty()) __builtin_trap();
  return 0;
}
