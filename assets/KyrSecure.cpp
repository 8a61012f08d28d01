#include "assets/KyrSecure.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "core/Debuger.h"
#include "engine/NativeLibrary.h"

namespace Lumora::GameFramework::Security {

namespace {

void Zero(std::vector<uint8_t>& buffer) {
  if (!buffer.empty()) explicit_bzero(buffer.data(), buffer.size());
}

}  // namespace

bool KyrSecure::IsRuntimeSupported() { return true; }

std::string KyrSecure::LibraryPath(const std::string& name) { return engine::NativeLibraryPath(name); }

bool KyrSecure::EnsureAndroidLibraryLoaded() {
  if (m_androidLibraryLoadAttempted) return m_androidLibraryLoaded;
  m_androidLibraryLoadAttempted = true;
  m_handle = ::dlopen(LibraryPath(m_libraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* why = ::dlerror();
    Debuger::LogError(std::string("KyrSecure Android native library load failed: ") + (why ? why : m_libraryName));
    m_androidLibraryLoaded = false;
    return false;
  }
  m_androidLibraryLoaded = true;
  return true;
}

template <typename Fn>
Fn KyrSecure::Resolve(Fn& slot, const char* name, bool& missingLogged) {
  if (slot || m_installed || !m_handle) return slot;
  ::dlerror();
  slot = reinterpret_cast<Fn>(::dlsym(m_handle, name));
  if (!slot && !missingLogged) {
    missingLogged = true;
    Debuger::LogError(std::string("KyrSecure native function missing: ") + name);
  }
  return slot;
}

bool KyrSecure::Initialize() {
  if (!EnsureAndroidLibraryLoaded()) return false;
  auto init = Resolve(m_api.init, "kyr_secure_init", m_missingLogged[0]);
  return init && init() == 0;
}

bool KyrSecure::VerifyEd25519(std::span<const uint8_t> message, std::span<const uint8_t> signature,
                              std::span<const uint8_t> publicKey) {
  if (signature.size() != 64 || publicKey.size() != 32) return false;
  if (!EnsureAndroidLibraryLoaded()) return false;
  auto verify = Resolve(m_api.verifyEd25519, "kyr_secure_verify_ed25519", m_missingLogged[1]);
  return verify && verify(message.data(), message.size(), signature.data(), publicKey.data()) == 0;
}

KyrSecure::DecryptFn KyrSecure::LuaFunction() {
  return Resolve(m_api.decryptLua, "kyr_secure_decrypt_lua", m_missingLogged[2]);
}

KyrSecure::DecryptFn KyrSecure::BundleFunction() {
  return Resolve(m_api.decryptBundle, "kyr_secure_decrypt_bundle", m_missingLogged[3]);
}

bool KyrSecure::TryDecryptLua(std::string_view resourceId, std::span<const uint8_t> payload,
                              std::vector<uint8_t>& plaintext) {
  plaintext.clear();
  if (resourceId.empty() || payload.size() <= 16 || !EnsureAndroidLibraryLoaded()) return false;
  return TryDecrypt(LuaFunction(), resourceId, payload, plaintext);
}

bool KyrSecure::TryDecryptBundle(std::string_view resourceId, std::span<const uint8_t> payload,
                                 std::vector<uint8_t>& plaintext) {
  plaintext.clear();
  if (resourceId.empty() || payload.size() <= 16 || !EnsureAndroidLibraryLoaded()) return false;
  return TryDecrypt(BundleFunction(), resourceId, payload, plaintext);
}

bool KyrSecure::TryDecrypt(DecryptFn fn, std::string_view resourceId, std::span<const uint8_t> payload,
                           std::vector<uint8_t>& plaintext) {
  if (!fn) return false;
  // A plaintext is never longer than its payload.
  std::vector<uint8_t> buffer(payload.size());
  const std::string id(resourceId);
  size_t length = 0;
  const int result = fn(payload.data(), payload.size(), id.c_str(), buffer.data(), buffer.size(), &length);
  if (result != 0 || length > buffer.size()) {
    Zero(buffer);
    return false;
  }
  plaintext.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
  Zero(buffer);
  return true;
}

void KyrSecure::SetKeyFile(const std::string& path) { ::setenv(kKeyFileVariable, path.c_str(), 1); }

void KyrSecure::Reset(std::string libraryName) {
  if (m_handle) ::dlclose(m_handle);
  m_handle = nullptr;
  m_libraryName = std::move(libraryName);
  m_androidLibraryLoadAttempted = false;
  m_androidLibraryLoaded = false;
  m_api = {};
  m_installed = false;
  for (bool& logged : m_missingLogged) logged = false;
}

void KyrSecure::InstallNativeApi(const NativeApi& api) {
  Reset(m_libraryName);
  m_api = api;
  m_installed = true;
  m_androidLibraryLoadAttempted = true;
  m_androidLibraryLoaded = true;
}

}  // namespace Lumora::GameFramework::Security
