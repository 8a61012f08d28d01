// The bridge to the native security library "kyrsecure" (libkyrsecure.so):
// Ed25519 signature checks and the decryption of enciphered Lua chunks and
// protected bundles. The library is loaded once per process by name, from
// "<folder of the executable>/../lib/libkyrsecure.so" when it is there (the
// build tree and an installation keep it there), else through the system's
// library search path. Its cipher key comes from the key file named by the
// environment variable KYRSECURE_KEY_FILE (SetKeyFile sets it). Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::GameFramework::Security {

// The library's functions, as resolved from it (or installed by a test).
struct KyrSecureNativeApi {
  int (*init)() = nullptr;
  int (*verifyEd25519)(const unsigned char* message, size_t messageLength, const unsigned char* signature,
                       const unsigned char* publicKey) = nullptr;
  int (*decryptLua)(const unsigned char* payload, size_t payloadLength, const char* resourceId, unsigned char* output,
                    size_t outputCapacity, size_t* outputLength) = nullptr;
  int (*decryptBundle)(const unsigned char* payload, size_t payloadLength, const char* resourceId,
                       unsigned char* output, size_t outputCapacity, size_t* outputLength) = nullptr;
};

class KyrSecure {
 public:
  static constexpr const char* kLibraryName = "libkyrsecure.so";
  static constexpr const char* kKeyFileVariable = "KYRSECURE_KEY_FILE";

  using NativeApi = KyrSecureNativeApi;

  // The library exists on the platforms this client is built for.
  static bool IsRuntimeSupported();
  // Loads the library if needed and runs its initialisation (again on every call).
  static bool Initialize();
  // Only a 64-byte signature and a 32-byte key reach the library.
  static bool VerifyEd25519(std::span<const uint8_t> message, std::span<const uint8_t> signature,
                            std::span<const uint8_t> publicKey);
  // Needs no prior Initialize. The plaintext is empty on failure.
  static bool TryDecryptLua(std::string_view resourceId, std::span<const uint8_t> payload,
                            std::vector<uint8_t>& plaintext);
  static bool TryDecryptBundle(std::string_view resourceId, std::span<const uint8_t> payload,
                               std::vector<uint8_t>& plaintext);

  // Names the key file for the library (through its environment variable).
  static void SetKeyFile(const std::string& path);

  // Where the library is loaded from (engine::NativeLibraryPath): a name with a
  // "/" as it is; else the executable's "../lib" folder when it holds the file;
  // else the bare name.
  static std::string LibraryPath(const std::string& name);

  // For tests: forget the load and load `libraryName` on the next call.
  static void Reset(std::string libraryName = kLibraryName);
  // For tests: use these functions as the loaded library.
  static void InstallNativeApi(const NativeApi& api);

 private:
  using DecryptFn = int (*)(const unsigned char*, size_t, const char*, unsigned char*, size_t, size_t*);
  static bool EnsureAndroidLibraryLoaded();
  // Resolves a function on its first call; logs once when it is missing.
  template <typename Fn>
  static Fn Resolve(Fn& slot, const char* name, bool& missingLogged);
  static bool TryDecrypt(DecryptFn fn, std::string_view resourceId, std::span<const uint8_t> payload,
                         std::vector<uint8_t>& plaintext);
  static DecryptFn LuaFunction();
  static DecryptFn BundleFunction();

  static inline bool m_androidLibraryLoadAttempted = false;
  static inline bool m_androidLibraryLoaded = false;
  static inline void* m_handle = nullptr;
  static inline std::string m_libraryName = kLibraryName;
  static inline NativeApi m_api;
  static inline bool m_installed = false;
  static inline bool m_missingLogged[4] = {false, false, false, false};
};

}  // namespace Lumora::GameFramework::Security
