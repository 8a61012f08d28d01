#include "core/StringBuilderPool.h"

#include "core/ObjectPool.h"

namespace Lumora::GameFramework {

namespace {

// Never destroyed, so builders may still come back while statics are torn down.
ObjectPool<std::string>& Pool() {
  static auto* s_strBuilder = new ObjectPool<std::string>(nullptr, [](std::string& sb) { sb.clear(); });
  return *s_strBuilder;
}

}  // namespace

std::string* StringBuilderPool::Get(int length) {
  std::string* sb = Pool().Get();
  if (length > 0 && sb->capacity() < static_cast<size_t>(length)) sb->reserve(static_cast<size_t>(length));
  return sb;
}

std::string* StringBuilderPool::Get(std::string_view text) {
  std::string* sb = Get(static_cast<int>(text.size()));
  sb->append(text);
  return sb;
}

void StringBuilderPool::Release(std::string* toRelease) { Pool().Release(toRelease); }

std::string StringBuilderPool::ReleaseAndToStr(std::string* sb) {
  std::string text = *sb;
  Release(sb);
  return text;
}

}  // namespace Lumora::GameFramework
