// Feeds arbitrary bytes to the manifest parsers of both layouts. Besides
// crashes it checks that a document they take is JSON within the reader's
// limits, that no entry handed over is unsafe as a path or has a code that is
// not an MD5, and that a taken patch document without repeated keys gives the
// same entries, in the same order, as a walk of its tree. The size limit is
// lowered to kMaxManifestBytes so that inputs of the length ./cobalt fuzz allows
// (-max_len) reach it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/AssetHelper.h"
#include "assets/DownloadWorkBase.h"
#include "core/BoundedJson.h"
#include "core/Debuger.h"
#include "core/MD5Helper.h"
#include "engine/Log.h"

using namespace Lumora::GameFramework;

namespace {

constexpr int kMaxManifestBytes = 16384;

struct Entry {
  std::string subPath, fileName, ext, code;
  uint32_t size;
  uint8_t priority;
  std::optional<std::vector<uint8_t>> flags;
  AssetMark mark;
  bool operator==(const Entry&) const = default;
};

AssetHelper::ParseHandler Collect(std::vector<Entry>& out) {
  return [&out](std::string_view s, std::string_view f, std::string_view e, std::string_view c, uint32_t z,
                uint8_t p, const std::optional<std::vector<uint8_t>>& fl, AssetMark m) {
    if (!AssetDataInfo::CheckPathParts(s, f, e, c).empty() || !MD5Helper::IsMd5Text(c)) __builtin_trap();
    out.push_back({std::string(s), std::string(f), std::string(e), std::string(c), z, p, fl, m});
  };
}

// True when some object of the document repeats a key (its tree keeps one).
class RepeatedKeys final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool found = false;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    m_keys.emplace_back();
    return true;
  }
  bool key(string_t& name) override {
    found = found || !m_keys.back().insert(name).second;
    return true;
  }
  bool end_object() override {
    m_keys.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    m_keys.emplace_back();  // keeps the stack paired; arrays have no keys
    return true;
  }
  bool end_array() override {
    m_keys.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  std::vector<std::set<std::string>> m_keys;
};

void Quiet() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Logger::SetStderrEnabled(false);
  engine::Logger::SetFilter(engine::LogType::Exception);
  Debuger::LogLevel = Debuger::Level::DISABLE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Quiet();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const int maxBytes = DownloadWorkBase::ContentStreamMaxBuffered;
  DownloadWorkBase::ContentStreamMaxBuffered = kMaxManifestBytes;
  struct Restore {
    int value;
    ~Restore() { DownloadWorkBase::ContentStreamMaxBuffered = value; }
  } restore{maxBytes};
  const bool withinLimits = BoundedJson::Check(text, {kMaxManifestBytes, BoundedJson::MaxDepth}).empty();

  std::vector<Entry> streamed;
  const bool taken = AssetHelper::ParseVersionContent(text, Collect(streamed));
  const bool isJson = nlohmann::json::accept(text);
  if (taken && (!isJson || !withinLimits)) __builtin_trap();
  if (taken) {
    RepeatedKeys repeated;
    nlohmann::json::sax_parse(text, &repeated);
    if (!repeated.found) {
      std::vector<Entry> walked;
      const auto node = nlohmann::ordered_json::parse(text);
      if (!AssetHelper::ParseVersionContent(node, Collect(walked)) || walked != streamed) __builtin_trap();
    }
  }

  std::vector<Entry> assets;
  std::vector<AssetVersion::FlagDepend> depends;
  if (AssetHelper::ParseSplitVersionContent(text, Collect(assets), &depends) && (!isJson || !withinLimits)) {
    __builtin_trap();
  }
  return 0;
}
