#include "net/chat/AudioConvert.h"

#include <dlfcn.h>

#include <cstdint>
#include <mutex>

#include "engine/NativeLibrary.h"
#include "net/rpc/ClientEngine.h"

namespace com::tdnn::rtm {

namespace {

struct Library {
  std::mutex lock;
  std::string file = AudioConvert::kLibraryFile;
  bool attempted = false;
  void* handle = nullptr;
  AudioConvert::NativeApi api;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

void Report(const std::string& message) {
  if (auto recorder = ClientEngine::GetErrorRecorder()) recorder->RecordError(message);
}

// The functions, loading the library on the first call; both null when it cannot be had.
AudioConvert::NativeApi Api() {
  Library& library = TheLibrary();
  std::string failure;
  AudioConvert::NativeApi api;
  {
    std::lock_guard guard(library.lock);
    if (!library.attempted) {
      library.attempted = true;
      library.handle = ::dlopen(engine::NativeLibraryPath(library.file).c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!library.handle) {
        const char* why = ::dlerror();
        failure = std::string("Loading the audio converter failed: ") + (why ? why : library.file);
      } else {
        library.api.convert_wav_to_amrwb = reinterpret_cast<decltype(library.api.convert_wav_to_amrwb)>(
            ::dlsym(library.handle, "convert_wav_to_amrwb"));
        library.api.free_memory =
            reinterpret_cast<decltype(library.api.free_memory)>(::dlsym(library.handle, "free_memory"));
        if (!library.api.convert_wav_to_amrwb || !library.api.free_memory) {
          library.api = {};
          failure = "The audio converter " + library.file + " lacks convert_wav_to_amrwb or free_memory.";
        }
      }
    }
    api = library.api;
  }
  if (!failure.empty()) Report(failure);
  return api;
}

}  // namespace

std::optional<std::vector<uint8_t>> AudioConvert::ConvertToAmrwb(std::span<const uint8_t> wav) {
  const NativeApi api = Api();
  if (!api.convert_wav_to_amrwb || !api.free_memory) return std::nullopt;
  if (wav.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  int32_t status = -1;
  int32_t amrSize = 0;
  uint8_t* amr = api.convert_wav_to_amrwb(wav.data(), static_cast<int32_t>(wav.size()), &status, &amrSize);
  std::optional<std::vector<uint8_t>> result;
  if (status == 0) {
    result.emplace();
    if (amr && amrSize > 0) result->assign(amr, amr + amrSize);
  }
  api.free_memory(amr);
  return result;
}

void AudioConvert::Reset(std::string libraryFile) {
  Library& library = TheLibrary();
  std::lock_guard guard(library.lock);
  // The handle stays open: a worker may still be inside the library.
  library.file = std::move(libraryFile);
  library.attempted = false;
  library.handle = nullptr;
  library.api = {};
}

void AudioConvert::InstallNativeApi(const NativeApi& api) {
  Library& library = TheLibrary();
  std::lock_guard guard(library.lock);
  library.attempted = true;
  library.api = api;
}

}  // namespace com::tdnn::rtm
