// The converter of voice messages: a WAV image to AMR-WB bytes through the native library
// "audio-convert" (libaudio-convert.so, loaded once from the executable's "../lib" folder like
// the security library). Without the library nothing converts. Any thread: the recorder
// converts on an RPC worker.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace com::tdnn::rtm {

class AudioConvert {
 public:
  static constexpr const char* kLibraryName = "audio-convert";
  static constexpr const char* kLibraryFile = "libaudio-convert.so";

  // The library's two functions, as resolved from it (or installed by a test).
  struct NativeApi {
    uint8_t* (*convert_wav_to_amrwb)(const uint8_t* wav, int32_t wavSize, int32_t* status, int32_t* amrSize) = nullptr;
    void (*free_memory)(void* memory) = nullptr;
  };

  // The AMR-WB bytes; none when the status is not 0 or the library cannot be loaded (that is
  // reported once to the RPC engine's error recorder). What the library returned is freed in
  // every case.
  static std::optional<std::vector<uint8_t>> ConvertToAmrwb(std::span<const uint8_t> wav);

  // For tests: forget the load and load `libraryFile` on the next call.
  static void Reset(std::string libraryFile = kLibraryFile);
  // For tests: use these functions as the loaded library.
  static void InstallNativeApi(const NativeApi& api);
};

}  // namespace com::tdnn::rtm
