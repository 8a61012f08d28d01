// Feeds arbitrary bytes to the reader of the manifest-signature switch text.
// Besides crashes it checks that a key is only ever kept with signing on and
// is 32 bytes, that signing on always ends with a key or the invalid-key
// state, that later lines win (an appended "enabled = false" switches
// signing off; an appended valid pair switches it on with that key), and
// that a leading comment line changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "assets/HotUpdateManifestSignature.h"

using Lumora::GameFramework::HotUpdateManifestSignature;

namespace {

bool Consistent(const HotUpdateManifestSignature::Config& c) {
  if (c.publicKey && (!c.required || c.invalidKey)) return false;
  if (c.invalidKey && !c.required) return false;
  return !c.required || c.publicKey.has_value() != c.invalidKey;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto config = HotUpdateManifestSignature::ParseConfig(text);
  if (!Consistent(config)) __builtin_trap();

  const auto off = HotUpdateManifestSignature::ParseConfig(text + "\nenabled = false\n");
  if (off.required || off.publicKey || off.invalidKey) __builtin_trap();

  // 32 bytes of 0x01 in Base64.
  const std::string key = "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=";
  const auto on = HotUpdateManifestSignature::ParseConfig(text + "\nenabled = true\npublicKey = " + key + "\n");
  if (!on.required || !on.publicKey) __builtin_trap();
  for (uint8_t b : *on.publicKey) {
    if (b != 1) __builtin_trap();
  }

  if (!std::string_view(text).starts_with("\xEF\xBB\xBF")) {
    const auto commented = HotUpdateManifestSignature::ParseConfig("# build switch\n" + text);
    if (commented.required != config.required || commented.publicKey != config.publicKey ||
        commented.invalidKey != config.invalidKey) {
      __builtin_trap();
    }
  }
  return 0;
}
