#include "assets/HotUpdateManifestSignature.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "assets/AssetHelper.h"
#include "assets/KyrSecure.h"
#include "core/Debuger.h"
#include "engine/Base64.h"
#include "engine/Resources.h"
#include "engine/StringFormat.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {

namespace {

std::string_view Trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return bytes;
}

}  // namespace

HotUpdateManifestSignature::Config HotUpdateManifestSignature::ParseConfig(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Config config;
  std::optional<std::string> keyText;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    const std::string key = engine::ToLowerInvariant(Trim(line.substr(0, eq)));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (key == "enabled") {
      config.required = engine::ToLowerInvariant(value) == "true";
    } else if (key == "publickey") {
      keyText = std::string(value);
    }
  }
  if (!config.required) return config;
  const auto decoded = engine::Base64Decode(keyText.value_or(std::string()));
  if (!decoded || decoded->size() != 32) {
    config.invalidKey = true;
    return config;
  }
  PublicKey key{};
  std::copy(decoded->begin(), decoded->end(), key.begin());
  config.publicKey = key;
  return config;
}

void HotUpdateManifestSignature::LoadConfig() {
  if (m_loaded) return;
  m_loaded = true;
  m_required = false;
  m_publicKey.reset();
  const auto text = engine::Resources::LoadText(kResourceName);
  if (!text) return;
  const Config config = ParseConfig(*text);
  m_required = config.required;
  m_publicKey = config.publicKey;
  if (config.invalidKey) Debuger::LogError("热更签名已启用，但公钥配置无效；将拒绝所有热更描述文件。");
}

bool HotUpdateManifestSignature::IsRequired() {
  LoadConfig();
  return m_required;
}

bool HotUpdateManifestSignature::VerifyStored(std::string_view group, std::string_view manifestName,
                                              int32_t resVersion) {
  LoadConfig();
  if (!m_required) return true;
  try {
    const std::string manifestPath = AssetHelper::GetVersionManifestPath(group, resVersion);
    const std::string signaturePath = manifestPath + ".sig";
    std::error_code ec;
    if (!m_publicKey || !std::filesystem::is_regular_file(manifestPath, ec) ||
        !std::filesystem::is_regular_file(signaturePath, ec)) {
      return false;
    }
    if (!Security::KyrSecure::Initialize()) return false;
    const std::vector<uint8_t> manifest = ReadWhole(manifestPath);
    const std::vector<uint8_t> signature = ReadWhole(signaturePath);
    // The bridge refuses a signature of any length but 64 before the library sees it.
    return Security::KyrSecure::VerifyEd25519(manifest, signature, *m_publicKey);
  } catch (const std::exception& e) {
    Debuger::LogError(engine::StringFormat("热更描述文件验签异常:{0} {1}", {manifestName, e.what()}));
    return false;
  }
}

void HotUpdateManifestSignature::DeleteStored(std::string_view group, int32_t resVersion) {
  const std::string manifestPath = AssetHelper::GetVersionManifestPath(group, resVersion);
  std::error_code ec;
  std::filesystem::remove(manifestPath, ec);
  std::filesystem::remove(manifestPath + ".sig", ec);
}

void HotUpdateManifestSignature::Reset() {
  m_loaded = false;
  m_required = false;
  m_publicKey.reset();
}

}  // namespace Lumora::GameFramework
