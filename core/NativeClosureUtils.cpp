#include "core/NativeClosureUtils.h"

#include <new>

namespace Lumora::GameFramework::NativeClosures {
namespace {

constexpr std::align_val_t kBlockAlignment{8};
int s_liveBlocks = 0;

}  // namespace

std::byte* AllocArgsBlock(size_t size) {
  auto* block = static_cast<std::byte*>(::operator new(size > 0 ? size : 1, kBlockAlignment));
  ++s_liveBlocks;
  return block;
}

void FreeArgsBlock(std::byte* block) noexcept {
  if (!block) return;
  ::operator delete(block, kBlockAlignment);
  --s_liveBlocks;
}

int NativeClosureUtils::LiveBlockCount() { return s_liveBlocks; }

}  // namespace Lumora::GameFramework::NativeClosures
