// Feeds arbitrary bytes to the bundle container reader, from memory and from
// a file. The leading zero bytes count as the prefix, as cobalt-pack writes
// it. Besides crashes it checks that an accepted bundle is self-consistent:
// valid names, every entry readable at its size, both readers agreeing, and
// a rebuild from its entries parsing back to the same index.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"

namespace {

[[noreturn]] void Fail() { __builtin_trap(); }

size_t LeadingZeros(const uint8_t* data, size_t size) {
  size_t n = 0;
  while (n < size && n < 255 && data[n] == 0) ++n;
  return n;
}

// The same bytes as a file, through a memory file descriptor.
std::shared_ptr<engine::AssetBundle> OpenAsFile(const uint8_t* data, size_t size, size_t offset) {
  const int fd = memfd_create("bundle", 0);
  if (fd < 0) return nullptr;
  size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  auto bundle = engine::AssetBundle::LoadFromFile("/proc/self/fd/" + std::to_string(fd), offset);
  ::close(fd);  // an open bundle keeps its own descriptor
  return bundle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t offset = LeadingZeros(data, size);
  std::string error;
  auto bundle = engine::AssetBundle::LoadFromMemory(std::vector<uint8_t>(data, data + size), offset, &error);
  auto fromFile = OpenAsFile(data, size, offset);
  if ((bundle == nullptr) != (fromFile == nullptr)) Fail();
  if (!bundle) {
    if (error.empty()) Fail();
    return 0;
  }
  if (bundle->Entries().size() != fromFile->Entries().size()) Fail();

  engine::AssetBundleBuilder rebuilt;
  for (const auto& entry : bundle->Entries()) {
    if (!engine::AssetBundleIndex::IsValidEntryName(entry.name)) Fail();
    auto bytes = bundle->Read(entry);
    auto again = fromFile->Read(entry);
    if (!bytes || !again || bytes->size() != entry.size || *bytes != *again) Fail();
    if (!rebuilt.Add(entry.name, entry.type, std::move(*bytes))) Fail();  // names and types are unique
  }
  auto reparsed = engine::AssetBundle::LoadFromMemory(rebuilt.Build(3), 3);
  if (!reparsed || reparsed->Entries().size() != bundle->Entries().size()) Fail();
  for (const auto& entry : bundle->Entries()) {
    if (reparsed->LoadAsset(entry.name, entry.type) != bundle->LoadAsset(entry.name, entry.type)) Fail();
  }
  bundle->Unload(false);
  if (!bundle->Entries().empty() && bundle->Read(bundle->Entries().front())) Fail();
  return 0;
}
