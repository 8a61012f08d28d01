// One cipher key for every security test of the process: the native library
// may keep the key it read, so all tests use the same key file. Made with
// cobalt-pack's own functions, removed at exit. Also a scripted native API
// that records its calls.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "assets/KyrSecure.h"
#include "tools/CobaltPack.h"

namespace security_testing {

struct TestKey {
  cobaltpack::CipherKey key;
  std::filesystem::path path;
};

inline const TestKey& SharedKey() {
  struct Holder {
    TestKey value;
    Holder() {
      value.key = cobaltpack::GenerateCipherKey();
      value.path = std::filesystem::temp_directory_path() / ("cobalt-kyr-key-" + std::to_string(::getpid()));
      cobaltpack::WriteCipherKeyFile(value.path, value.key);
    }
    ~Holder() {
      std::error_code ec;
      std::filesystem::remove(value.path, ec);
    }
  };
  static Holder holder;
  return holder.value;
}

// A native API whose answers the test sets, recording what it was given.
struct ScriptedNative {
  static inline int calls = 0;
  static inline int result = 0;
  static inline long lengthDelta = 0;  // added to the payload length as the reported plaintext length
  static inline std::vector<uint8_t> lastPayload;
  static inline std::string lastId;

  static void Install() {
    calls = 0;
    result = 0;
    lengthDelta = -5;
    lastPayload.clear();
    lastId.clear();
    Lumora::GameFramework::Security::KyrSecure::NativeApi api;
    api.init = [] { return 0; };
    api.verifyEd25519 = [](const unsigned char*, size_t, const unsigned char*, const unsigned char*) {
      ++calls;
      return result;
    };
    api.decryptLua = &Decrypt;
    api.decryptBundle = &Decrypt;
    Lumora::GameFramework::Security::KyrSecure::InstallNativeApi(api);
  }
  static int Decrypt(const unsigned char* payload, size_t length, const char* id, unsigned char* out, size_t capacity,
                     size_t* outLength) {
    ++calls;
    lastPayload.assign(payload, payload + length);
    lastId = id;
    const size_t n = std::min(length, capacity);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>('p');
    *outLength = static_cast<size_t>(static_cast<long>(length) + lengthDelta);
    return result;
  }
};

}  // namespace security_testing
