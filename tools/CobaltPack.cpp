#include "tools/CobaltPack.h"
#include "tools/GardenPack.h"
#include "tools/MapPack.h"
#include "tools/ScriptBundle.h"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "assets/AssetDataInfo.h"
#include "core/MD5Helper.h"
#include "engine/Base64.h"
#include "engine/Utf.h"
#include "kyrsecure_format.h"

namespace cobaltpack {

namespace fs = std::filesystem;

namespace {

void EnsureSodium() {
  if (sodium_init() < 0) throw PackError("libsodium could not start");
}

std::string Hex(std::span<const uint8_t> bytes) {
  std::string out;
  for (uint8_t b : bytes) out += fmt::format("{:02x}", b);
  return out;
}

template <size_t N>
std::array<uint8_t, N> FromHexFile(const fs::path& path) {
  const std::vector<uint8_t> raw = ReadFile(path);
  std::string text(raw.begin(), raw.end());
  std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  std::array<uint8_t, N> out{};
  size_t written = 0;
  if (text.size() != 2 * N ||
      sodium_hex2bin(out.data(), N, text.data(), text.size(), nullptr, &written, nullptr) != 0 || written != N) {
    throw PackError(fmt::format("{}: expected {} hexadecimal digits", path.string(), 2 * N));
  }
  return out;
}

std::vector<fs::path> FilesBelow(const fs::path& folder) {
  if (!fs::is_directory(folder)) throw PackError(fmt::format("{} is not a folder", folder.string()));
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> Encipher(const char magic[4], const CipherKey& key, std::string_view resourceId,
                              const std::vector<uint8_t>& plain) {
  EnsureSodium();
  if (resourceId.empty()) throw PackError("a resource id is needed");
  std::vector<uint8_t> out(kyrsecure::kOverhead + plain.size());
  std::copy(magic, magic + 4, out.begin());
  out[4] = kyrsecure::kVersion;
  uint8_t* nonce = out.data() + kyrsecure::kHeaderSize;
  randombytes_buf(nonce, kyrsecure::kNonceSize);
  std::string ad(reinterpret_cast<const char*>(out.data()), kyrsecure::kHeaderSize);
  ad.append(resourceId);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kyrsecure::kHeaderSize + kyrsecure::kNonceSize, &written,
                                             plain.data(), plain.size(),
                                             reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nullptr,
                                             nonce, key.data());
  out.resize(kyrsecure::kHeaderSize + kyrsecure::kNonceSize + written);
  return out;
}

}  // namespace

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError(fmt::format("cannot read {}", path.string()));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw PackError(fmt::format("cannot write {}", path.string()));
}

engine::AssetType TypeForExtension(std::string_view ext) {
  const std::string e = engine::ToLowerInvariant(ext);
  if (e == ".png") return engine::AssetType::Texture;
  if (e == ".asset" || e == ".mat") return engine::AssetType::DataAsset;
  if (e == ".prefab") return engine::AssetType::Template;
  if (e == ".scene") return engine::AssetType::Scene;
  if (e == ".txt" || e == ".lua" || e == ".json" || e == ".csv" || e == ".xml") return engine::AssetType::Text;
  return engine::AssetType::Bytes;
}

std::vector<uint8_t> BuildBundle(const fs::path& folder, size_t prefixLength) {
  engine::AssetBundleBuilder builder;
  for (const fs::path& file : FilesBelow(folder)) {
    const std::string name = engine::ToLowerInvariant(file.stem().string());
    std::string error;
    if (!builder.Add(name, TypeForExtension(file.extension().string()), ReadFile(file), &error)) {
      throw PackError(fmt::format("{}: {}", file.string(), error));
    }
  }
  return builder.Build(prefixLength);
}

size_t OffsetForName(std::string_view logicalName) {
  return Lumora::GameFramework::AssetDataInfo::CalcOffsetFromString(logicalName);
}

CipherKey GenerateCipherKey() {
  EnsureSodium();
  CipherKey key{};
  crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
  return key;
}

void WriteCipherKeyFile(const fs::path& path, const CipherKey& key) {
  const std::string text = Hex(key) + "\n";
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
  ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
}

CipherKey ReadCipherKeyFile(const fs::path& path) { return FromHexFile<32>(path); }

std::vector<uint8_t> EncipherLua(const CipherKey& key, std::string_view resourceId,
                                 const std::vector<uint8_t>& chunk) {
  return Encipher(kyrsecure::kLuaMagic, key, resourceId, chunk);
}

std::vector<uint8_t> EncipherBundle(const CipherKey& key, std::string_view resourceId,
                                    const std::vector<uint8_t>& plainBundle, size_t prefixLength) {
  std::vector<uint8_t> out(prefixLength, 0);
  const std::vector<uint8_t> payload = Encipher(kyrsecure::kBundleMagic, key, resourceId, plainBundle);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

SigningKeys GenerateSigningKeys() {
  EnsureSodium();
  SigningKeys keys;
  crypto_sign_keypair(keys.publicKey.data(), keys.secretKey.data());
  return keys;
}

std::string PublicKeyConfigText(const std::array<uint8_t, 32>& publicKey) {
  return "enabled = true\npublicKey = " + engine::Base64Encode(publicKey) + "\n";
}

void WriteSigningKeyFiles(const fs::path& secretPath, const fs::path& publicPath, const SigningKeys& keys) {
  const std::string secret = Hex(keys.secretKey) + "\n";
  WriteFile(secretPath, std::vector<uint8_t>(secret.begin(), secret.end()));
  ::chmod(secretPath.c_str(), S_IRUSR | S_IWUSR);
  const std::string config = PublicKeyConfigText(keys.publicKey);
  WriteFile(publicPath, std::vector<uint8_t>(config.begin(), config.end()));
}

std::array<uint8_t, 64> ReadSigningSecretKey(const fs::path& path) { return FromHexFile<64>(path); }

std::array<uint8_t, 64> Sign(const std::array<uint8_t, 64>& secretKey, const std::vector<uint8_t>& message) {
  EnsureSodium();
  std::array<uint8_t, 64> signature{};
  crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), secretKey.data());
  return signature;
}

std::string BuildManifest(const fs::path& folder, bool split) {
  nlohmann::ordered_json assets = nlohmann::ordered_json::object();
  for (const fs::path& file : FilesBelow(folder)) {
    const fs::path relative = fs::relative(file, folder);
    const std::string subPath = relative.parent_path().generic_string();
    if (subPath.empty()) throw PackError(fmt::format("{}: files must sit in a sub-folder", file.string()));
    const std::string name = file.stem().string();
    const std::string ext = file.extension().string();
    const std::vector<uint8_t> bytes = ReadFile(file);
    const std::string code = Lumora::GameFramework::MD5Helper::GetMd5(bytes);
    const std::string problem = Lumora::GameFramework::AssetDataInfo::CheckPathParts(subPath, name, ext, code);
    if (!problem.empty()) throw PackError(problem);
    if (!assets.contains(subPath)) assets[subPath] = nlohmann::ordered_json::object();
    if (assets[subPath].contains(name)) {
      throw PackError(fmt::format("{}: the name {} appears twice in {}", file.string(), name, subPath));
    }
    assets[subPath][name] = {{"ext", ext},          {"code", code},
                             {"size", bytes.size()}, {"priority", 0},
                             {"flags", nlohmann::ordered_json::array()}, {"mark", 0}};
  }
  if (!split) return assets.dump(1);
  nlohmann::ordered_json doc;
  doc["assets"] = std::move(assets);
  doc["depends"] = nlohmann::ordered_json::object();
  return doc.dump(1);
}

// ---------------------------------------------------------------------------
// The command line

namespace {

constexpr const char* kUsage = R"(usage: cobalt-pack <command> ...
  bundle <folder> <out> [--offset N | --offset-name NAME]
      a bundle of every file below the folder, named by lower-case base name;
      the prefix length is the offset of NAME (default: the output's base name)
  keygen <key-file>
      a cipher key file for the security library (KYRSECURE_KEY_FILE)
  encrypt-lua --key <key-file> --id <resource-id> <in> <out>
  script-bundle <folder> <out> [--bytecode] [--key <key-file>] [--offset N | --offset-name NAME]
      a KLUA chunk
  encrypt-bundle --key <key-file> --id <resource-id> <plain-bundle> <out> [--offset N | --offset-name NAME]
      a protected configuration bundle (prefix, then the KBND payload)
  keygen-sign <secret-key-file> <public-key-file>
      an Ed25519 key pair; the public file is the client's switch text
  sign --key <secret-key-file> <file>
      writes <file>.sig (the 64-byte detached signature)
  manifest <folder> <out> [--split]
      a version manifest of every file below the folder
  map <description.json> <out-folder>
      the four configuration files of a map, map_<name>_config_<file>.bytes
      (a garden's, "kind" "garden": its "item" and "terrain" files)
  garden-mask <description.json> <out.png>
      a garden's cell mask as an RGB image
  video-clip <out> <seconds> [fps]
      a solid-colour test clip (.mp4 and .avi MPEG-4 Visual, .webm VP8);
      the command line's own (tools/VideoClipMaker.h)
)";

struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  bool split = false;
};

Args Parse(const std::vector<std::string>& args, size_t from) {
  Args parsed;
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--split") {
      parsed.split = true;
    } else if (a.starts_with("--")) {
      if (i + 1 >= args.size()) throw PackError(a + " needs a value");
      parsed.options[a] = args[++i];
    } else {
      parsed.positional.push_back(a);
    }
  }
  return parsed;
}

std::string Need(const Args& a, const std::string& option) {
  auto it = a.options.find(option);
  if (it == a.options.end()) throw PackError(option + " is required");
  return it->second;
}

size_t PrefixFor(const Args& a, const fs::path& out) {
  if (auto it = a.options.find("--offset"); it != a.options.end()) {
    size_t used = 0;
    unsigned long value = 0;
    try {
      value = std::stoul(it->second, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != it->second.size() || value > 255) throw PackError("--offset takes 0 to 255");
    return value;
  }
  if (auto it = a.options.find("--offset-name"); it != a.options.end()) return OffsetForName(it->second);
  std::string stem = out.filename().string();
  if (const size_t dot = stem.find('.'); dot != std::string::npos) stem.resize(dot);
  return OffsetForName(stem);
}

void Expect(const Args& a, size_t count, const char* command) {
  if (a.positional.size() != count) throw PackError(fmt::format("{} takes {} paths", command, count));
}

}  // namespace

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2 || args[1] == "--help" || args[1] == "-h") {
    (args.size() < 2 ? err : out) << kUsage;
    return args.size() < 2 ? 2 : 0;
  }
  const std::string& command = args[1];
  if (command == "script-bundle") return ScriptBundleMain(args, out, err);
  try {
    const Args a = Parse(args, 2);
    if (command == "bundle") {
      Expect(a, 2, "bundle");
      const fs::path target = a.positional[1];
      const size_t prefix = PrefixFor(a, target);
      WriteFile(target, BuildBundle(a.positional[0], prefix));
      out << fmt::format("{}: bundle, prefix {} bytes\n", target.string(), prefix);
    } else if (command == "keygen") {
      Expect(a, 1, "keygen");
      WriteCipherKeyFile(a.positional[0], GenerateCipherKey());
    } else if (command == "encrypt-lua") {
      Expect(a, 2, "encrypt-lua");
      const CipherKey key = ReadCipherKeyFile(Need(a, "--key"));
      WriteFile(a.positional[1], EncipherLua(key, Need(a, "--id"), ReadFile(a.positional[0])));
    } else if (command == "encrypt-bundle") {
      Expect(a, 2, "encrypt-bundle");
      const CipherKey key = ReadCipherKeyFile(Need(a, "--key"));
      const fs::path target = a.positional[1];
      const size_t prefix = PrefixFor(a, target);
      WriteFile(target, EncipherBundle(key, Need(a, "--id"), ReadFile(a.positional[0]), prefix));
      out << fmt::format("{}: protected bundle, prefix {} bytes\n", target.string(), prefix);
    } else if (command == "keygen-sign") {
      Expect(a, 2, "keygen-sign");
      WriteSigningKeyFiles(a.positional[0], a.positional[1], GenerateSigningKeys());
    } else if (command == "sign") {
      Expect(a, 1, "sign");
      const auto secret = ReadSigningSecretKey(Need(a, "--key"));
      const fs::path file = a.positional[0];
      const auto signature = Sign(secret, ReadFile(file));
      WriteFile(file.string() + ".sig", std::vector<uint8_t>(signature.begin(), signature.end()));
    } else if (command == "manifest") {
      Expect(a, 2, "manifest");
      const std::string text = BuildManifest(a.positional[0], a.split);
      WriteFile(a.positional[1], std::vector<uint8_t>(text.begin(), text.end()));
    } else if (command == "map") {
      Expect(a, 2, "map");
      const std::vector<uint8_t> text = ReadFile(a.positional[0]);
      const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
      if (gardenfile::IsGardenDescription(view)) {
        for (const auto& path : gardenfile::WriteGardenFiles(gardenfile::ParseGardenDescription(view), a.positional[1])) {
          out << path.string() << "\n";
        }
      } else {
        const auto map = mapfile::ParseMapDescription(view);
        for (const auto& path : mapfile::WriteMapFiles(map, a.positional[1])) out << path.string() << "\n";
      }
    } else if (command == "garden-mask") {
      Expect(a, 2, "garden-mask");
      const std::vector<uint8_t> text = ReadFile(a.positional[0]);
      const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
      WriteFile(a.positional[1], gardenfile::WriteMaskPng(gardenfile::ParseGardenDescription(view)));
    } else {
      err << "cobalt-pack: unknown command " << command << "\n" << kUsage;
      return 2;
    }
  } catch (const std::exception& e) {
    err << "cobalt-pack: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace cobaltpack
