// Feeds arbitrary bytes as a protected configuration bundle to the KBND
// header reader and to the preparation up to the security bridge (a scripted
// library that refuses everything). Checks that the payload the reader gives
// is exactly the file from the name-derived offset on, behind "KBND" version
// 1, that the library only ever sees such payloads longer than 16 bytes, and
// that a failed preparation leaves no path behind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "assets/AssetDataInfo.h"
#include "assets/KyrSecure.h"
#include "assets/SecureBundleLoader.h"
#include "core/Debuger.h"
#include "engine/Log.h"

using namespace Lumora::GameFramework;

namespace {

[[noreturn]] void FailKbndHeader() { __builtin_trap(); }

int g_calls = 0;

int RefuseBundle(const unsigned char* payload, size_t length, const char* id, unsigned char*, size_t capacity,
                 size_t* outLength) {
  ++g_calls;
  if (length <= 16 || capacity < length || std::memcmp(payload, "KBND", 4) != 0 || payload[4] != 1) FailKbndHeader();
  if (std::strlen(id) == 0) FailKbndHeader();
  *outLength = 0;
  return 1;
}

bool HeaderAt(std::span<const uint8_t> file, size_t offset) {
  return file.size() >= offset + 5 && std::memcmp(file.data() + offset, "KBND", 4) == 0 && file[offset + 4] == 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Logger::SetStderrEnabled(false);
  engine::Logger::SetFilter(engine::LogType::Exception);
  Debuger::LogLevel = Debuger::Level::DISABLE;
  Security::KyrSecure::NativeApi api;
  api.init = [] { return 0; };
  api.decryptBundle = &RefuseBundle;
  Security::KyrSecure::InstallNativeApi(api);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  for (const char* name : {"config_ab_mapping", "config_", "Config_Language_Zh"}) {
    AssetDataInfo record;
    record.subPath = "config";
    record.filename = name;
    const size_t offset = record.BundleEncryptOffset();

    const auto payload = SecureBundleLoader::ReadKbndPayload(file, offset);
    if (payload.has_value() != HeaderAt(file, offset)) FailKbndHeader();
    if (payload && (payload->data() != data + offset || payload->size() != size - offset)) FailKbndHeader();

    const int before = g_calls;
    std::string loadPath = "x";
    std::vector<uint8_t> plainBytes{1};
    uint64_t loadOffset = 7;
    if (SecureBundleLoader::TryPrepareForLoad(&record, file, loadPath, loadOffset, plainBytes)) FailKbndHeader();
    if (!loadPath.empty() || !plainBytes.empty() || loadOffset != 0) FailKbndHeader();
    const bool reachesLibrary = payload && payload->size() > 16;
    if ((g_calls != before) != reachesLibrary) FailKbndHeader();
  }
  return 0;
}
