// The built-in version table (the built-in resource "version"): the files
// shipped with the application by group, and the split flags each flag's
// pack needs as well. Stored as JSON:
//   {"datas": [{"name": group, "items": [{"name", "ext", "code", "size",
//     "status", "mark", "flags": [..]}]}], "flagDepends": [{"flag", "depends": [..]}]}
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetDataInfo.h"

namespace Lumora::GameFramework {

class AssetVersion {
 public:
  struct DataItem {
    std::string name;
    std::string ext;
    std::string code;
    uint32_t size = 0;
    AssetStatus status = AssetStatus::BUILT_IN;
    AssetMark mark = AssetMark::None;
    std::optional<std::vector<uint8_t>> flags;
  };
  struct DataGroup {
    std::string name;
    std::vector<DataItem> items;
  };
  struct FlagDepend {
    uint8_t flag = 0;
    std::vector<uint8_t> depends;
  };

  std::vector<DataGroup> datas;
  std::vector<FlagDepend> flagDepends;

  static constexpr const char* kResourceName = "version";

  // Loads the resource on first use and keeps it; null while it is missing
  // or unreadable (tried again on the next use).
  static AssetVersion* Instance();
  // Forgets the kept instance.
  static void Dispose();
  // Loads the resource, hands it to onLoaded (null when missing) and drops it
  // at once: callers copy what they need inside the callback.
  static void Init(const std::function<void(const AssetVersion*)>& onLoaded);
  // Reads the JSON form; none, with the reason in *error, when malformed.
  static std::optional<AssetVersion> FromJson(std::string_view json, std::string* error = nullptr);

  // Adds a record per item whose name is not yet a key; the first group
  // listing a name wins.
  void FillMapping(AssetDataTable& mapping) const;
  // The first group of that name; false and an empty group when there is none.
  bool FindGroup(std::string_view name, DataGroup& group) const;

 private:
  static std::unique_ptr<AssetVersion> Load();
  static inline std::unique_ptr<AssetVersion> ms_instance;
};

}  // namespace Lumora::GameFramework
