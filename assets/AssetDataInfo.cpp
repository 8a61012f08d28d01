#include "assets/AssetDataInfo.h"

#include <algorithm>

#include "core/BoundedJson.h"
#include "core/FileHelper.h"
#include "core/MD5Helper.h"
#include "core/PathHelper.h"
#include "core/StringBuilderPool.h"
#include "engine/Url.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {

void AssetDataInfo::AppendFileName(std::string& builder) const {
  builder.append(filename).append("_").append(code).append(ext);
}

void AssetDataInfo::AppendFileNameWithSubPath(std::string& builder) const {
  builder.append(subPath).append("/");
  AppendFileName(builder);
}

std::string AssetDataInfo::GetFileName() const {
  std::string* sb = StringBuilderPool::Get();
  AppendFileName(*sb);
  return StringExtension::Return(sb);
}

std::string AssetDataInfo::GetFileNameWithSubPath() const {
  std::string* sb = StringBuilderPool::Get();
  AppendFileNameWithSubPath(*sb);
  return StringExtension::Return(sb);
}

std::string AssetDataInfo::GetPath(std::string_view dir) const {
  std::string* sb = StringBuilderPool::Get();
  if (!dir.empty()) sb->append(dir).append("/");
  AppendFileNameWithSubPath(*sb);
  return StringExtension::Return(sb);
}

std::string AssetDataInfo::GetPersistentDataPath() const { return GetPath(PathHelper::PersistentDataPath()); }

std::string AssetDataInfo::GetStreamingAssetsPath() const { return GetPath(PathHelper::StreamingAssetsPath()); }

std::string AssetDataInfo::GetFullPath() const {
  return status == AssetStatus::BUILT_IN ? GetStreamingAssetsPath() : GetPersistentDataPath();
}

std::string AssetDataInfo::GetUrl(std::string_view host, std::string_view group) const {
  std::string* sb = StringBuilderPool::Get();
  sb->append(host).append(engine::PercentEncodePath(group)).append("/");
  sb->append(engine::PercentEncodePath(GetFileNameWithSubPath()));
  return StringExtension::Return(sb);
}

bool AssetDataInfo::IsFileExist() {
  if (status == AssetStatus::BUILT_IN || status == AssetStatus::DOWNLOADED) return true;
  if (!FileHelper::IsFileExist(GetPersistentDataPath())) return false;
  status = AssetStatus::DOWNLOADED;
  return true;
}

bool AssetDataInfo::CheckFlag(uint8_t flag) const {
  if (flag == 255) return true;
  if (flag == 0) return !flags || flags->empty();
  return flags && std::find(flags->begin(), flags->end(), flag) != flags->end();
}

bool AssetDataInfo::CheckFlags(std::span<const uint8_t> flagList) const {
  for (uint8_t flag : flagList) {
    if (flag == 0 && NoDownload()) continue;
    if (CheckFlag(flag)) return true;
  }
  return false;
}

uint8_t AssetDataInfo::BundleEncryptOffset() {
  if (m_offset == 0) m_offset = CalcOffsetFromString(filename);
  return m_offset;
}

uint8_t AssetDataInfo::CalcOffsetFromString(std::string_view name) {
  if (name.empty()) return 0;
  const std::u16string units = engine::Utf8ToUtf16(name);
  const size_t n = std::min<size_t>(units.size(), 32);
  uint64_t sum = 0;
  for (size_t i = units.size() - n; i < units.size(); ++i) sum += units[i];
  const uint64_t mean = sum / n;
  if (mean >= 255) return 255;
  if (mean <= 64) return 64;
  return static_cast<uint8_t>(mean);
}

namespace {

// The value as a log can show it: NULs written as "\0".
std::string Printable(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string AssetDataInfo::CheckPathPart(std::string_view what, std::string_view value) {
  // Backslashes count as slashes. Read in place: a manifest checks four
  // parts of every file, and most have neither a NUL nor a dot (so no ".."
  // segment) and a plain first byte; one pass tells. Nothing is safe too.
  bool nulOrDot = false;
  for (const char c : value) nulOrDot |= (c == '\0') | (c == '.');
  if (!nulOrDot &&
      (value.empty() || (value[0] != '/' && value[0] != '\\' && (value.size() < 2 || value[1] != ':')))) {
    return {};
  }
  if (value.find('\0') != std::string_view::npos) {
    return std::string(what) + " \"" + Printable(value) + "\" contains a NUL";
  }
  const auto slash = [](char c) { return c == '/' || c == '\\'; };
  const bool drive = value.size() >= 2 && value[1] == ':' &&
                     ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'));
  if (!value.empty() && (slash(value[0]) || drive)) {
    return std::string(what) + " \"" + std::string(value) + "\" is an absolute path";
  }
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = start;
    while (end < value.size() && !slash(value[end])) ++end;
    if (end - start == 2 && value[start] == '.' && value[start + 1] == '.') {
      return std::string(what) + " \"" + std::string(value) + "\" has a \"..\" segment";
    }
    start = end + 1;
  }
  return {};
}

std::string AssetDataInfo::CheckPathParts(std::string_view subPath, std::string_view filename, std::string_view ext,
                                          std::string_view code) {
  using namespace std::string_view_literals;
  const std::pair<std::string_view, std::string_view> parts[] = {
      {"sub-path"sv, subPath}, {"file name"sv, filename}, {"extension"sv, ext}, {"code"sv, code}};
  for (const auto& [what, value] : parts) {
    std::string problem = CheckPathPart(what, value);
    if (!problem.empty()) return "unsafe entry \"" + Printable(filename) + "\": " + problem;
  }
  return {};
}

std::string AssetDataInfo::CheckCode(std::string_view filename, std::string_view code) {
  if (MD5Helper::IsMd5Text(code)) return {};
  return "malformed entry \"" + BoundedJson::Excerpt(Printable(filename), 100) + "\": code \"" +
         BoundedJson::Excerpt(Printable(code), 64) + "\" is not 32 lower-case hexadecimal digits";
}

}  // namespace Lumora::GameFramework
