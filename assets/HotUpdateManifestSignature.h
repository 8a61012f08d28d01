// The detached Ed25519 signatures of the version manifests. The switch is the
// built-in text resource "KyrSecurity/HotUpdateManifestPublicKey", lines of
// "key = value" ("enabled" true or not; "publicKey" the 32-byte key in
// Base64), read once per process. With signing on, a stored manifest is
// trusted only when its ".sig" beside it verifies against the key; signing
// on without a valid key refuses every manifest. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class HotUpdateManifestSignature {
 public:
  static constexpr const char* kResourceName = "KyrSecurity/HotUpdateManifestPublicKey";
  using PublicKey = std::array<uint8_t, 32>;

  // What a switch text says.
  struct Config {
    bool required = false;
    std::optional<PublicKey> publicKey;  // only when required and the key is valid
    bool invalidKey = false;             // required, but the key text is not 32 bytes of Base64
  };
  static Config ParseConfig(std::string_view text);

  // Loads the switch if needed; true when signing is on.
  static bool IsRequired();
  // Reads the switch once.
  static void LoadConfig();
  static std::string GetSignatureFileName(std::string_view manifestName) { return std::string(manifestName) + ".sig"; }
  // The stored manifest of the group and resource version against its stored
  // ".sig". True without reading anything while signing is off. Deletes
  // nothing; manifestName only labels the log.
  static bool VerifyStored(std::string_view group, std::string_view manifestName, int32_t resVersion);
  // Deletes the stored manifest and its ".sig"; a missing file is no error.
  static void DeleteStored(std::string_view group, int32_t resVersion);

  // Forgets the switch; the next use reads it again (tests).
  static void Reset();

 private:
  static inline bool m_loaded = false;
  static inline bool m_required = false;
  static inline std::optional<PublicKey> m_publicKey;
};

}  // namespace Lumora::GameFramework
