// cobalt-pack: the content tool. Builds bundle containers from folders,
// enciphers Lua chunks ("KLUA") and configuration bundles ("KBND") for the
// security library, makes cipher and Ed25519 keys, signs files with detached
// 64-byte ".sig" files and writes version manifests for folders. The command
// line (Main) and the same operations as functions, for tests and fixtures.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetBundle.h"

namespace cobaltpack {

// Every failure; Main prints its message.
class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using CipherKey = std::array<uint8_t, 32>;
struct SigningKeys {
  std::array<uint8_t, 64> secretKey{};
  std::array<uint8_t, 32> publicKey{};
};

// The command line; returns the exit status.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Entry type from a file extension: .png Texture, .asset DataAsset, .prefab
// Template, .scene Scene, .txt .lua .json .csv .xml Text, others Bytes.
engine::AssetType TypeForExtension(std::string_view ext);
// Every file below the folder (recursively) as an entry named by its
// lower-cased base name, behind a prefix of prefixLength zero bytes.
std::vector<uint8_t> BuildBundle(const std::filesystem::path& folder, size_t prefixLength);
// The name-derived prefix length of a bundle file (as the client computes it).
size_t OffsetForName(std::string_view logicalName);

CipherKey GenerateCipherKey();
// The key file the security library reads: 64 hexadecimal digits and a line end, mode 0600.
void WriteCipherKeyFile(const std::filesystem::path& path, const CipherKey& key);
CipherKey ReadCipherKeyFile(const std::filesystem::path& path);

// magic, version 1, nonce, ciphertext and tag; the resource id is bound in.
std::vector<uint8_t> EncipherLua(const CipherKey& key, std::string_view resourceId,
                                 const std::vector<uint8_t>& chunk);
// prefixLength zero bytes, then the KBND payload of the plain bundle file.
std::vector<uint8_t> EncipherBundle(const CipherKey& key, std::string_view resourceId,
                                    const std::vector<uint8_t>& plainBundle, size_t prefixLength);

SigningKeys GenerateSigningKeys();
// Secret key file: 128 hexadecimal digits; public key file: the client's
// switch text ("enabled = true" and "publicKey = <Base64>").
void WriteSigningKeyFiles(const std::filesystem::path& secretPath, const std::filesystem::path& publicPath,
                          const SigningKeys& keys);
std::array<uint8_t, 64> ReadSigningSecretKey(const std::filesystem::path& path);
std::array<uint8_t, 64> Sign(const std::array<uint8_t, 64>& secretKey, const std::vector<uint8_t>& message);
std::string PublicKeyConfigText(const std::array<uint8_t, 32>& publicKey);

// The patch layout ({sub-path: {name: {ext, code, size, priority, flags,
// mark}}}) for every file below the folder; with split, wrapped as
// {"assets": ..., "depends": {}}. Files must sit in a sub-folder.
std::string BuildManifest(const std::filesystem::path& folder, bool split);

std::vector<uint8_t> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace cobaltpack
