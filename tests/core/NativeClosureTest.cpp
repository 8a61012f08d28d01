#include "core/NativeClosureUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Lumora::GameFramework::NativeClosures;

enum class ImportanceLevel : uint8_t { Low = 1, High = 3 };

struct Calls {
  std::vector<int> ids;
  std::vector<const std::string*> names;
  std::vector<float> times;
  std::vector<ImportanceLevel> levels;
};
Calls g_calls;

void PlayAnimation(int taskId, const std::string& name, float time) {
  g_calls.ids.push_back(taskId);
  g_calls.names.push_back(&name);
  g_calls.times.push_back(time);
}

void SetImportance(int taskId, ImportanceLevel level) {
  g_calls.ids.push_back(taskId);
  g_calls.levels.push_back(level);
}

class NativeClosureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = {};
    m_blocks = NativeClosureUtils::LiveBlockCount();
    m_handles = StrongHandle::LiveCount();
  }
  void TearDown() override {
    EXPECT_EQ(NativeClosureUtils::LiveBlockCount(), m_blocks);
    EXPECT_EQ(StrongHandle::LiveCount(), m_handles);
  }
  int m_blocks = 0;
  int m_handles = 0;
};

TEST_F(NativeClosureTest, SlotSizes) {
  EXPECT_EQ(NativeClosureUtils::ArgsHandler<int32_t>::Size(), 4);
  EXPECT_EQ(NativeClosureUtils::ArgsHandler<float>::Size(), 4);
  EXPECT_EQ(NativeClosureUtils::ArgsHandler<ImportanceLevel>::Size(), 1);
  EXPECT_EQ(NativeClosureUtils::ArgsHandler<std::string>::Size(), 8);
  EXPECT_EQ(NativeClosureUtils::ArgsHandler<std::shared_ptr<int>>::Size(), 8);
  EXPECT_EQ((NativeClosureUtils::BlockSize<std::string, float>()), 12);
  EXPECT_EQ(NativeClosureUtils::BlockSize<ImportanceLevel>(), 1);
}

TEST_F(NativeClosureTest, NameAndTimeClosureHoldsOneHandleAndTheTime) {
  std::string name = "attack";
  {
    NativeClosure<int> closure = NativeClosureUtils::CreateClosure(&PlayAnimation, name, 0.25f);
    EXPECT_EQ(StrongHandle::LiveCount(), m_handles + 1);
    EXPECT_EQ(NativeClosureUtils::LiveBlockCount(), m_blocks + 1);
    // Layout: bytes 0-7 the handle, 8-11 the time.
    std::byte* data = closure.Data();
    uint64_t handle;
    std::memcpy(&handle, data, 8);
    EXPECT_EQ(StrongHandle::Target<std::string>(handle), "attack");
    float time;
    std::memcpy(&time, data + 8, 4);
    EXPECT_EQ(time, 0.25f);

    closure.Invoke(7);
    closure.Invoke(8);
    EXPECT_EQ(g_calls.ids, (std::vector<int>{7, 8}));
    ASSERT_EQ(g_calls.names.size(), 2u);
    EXPECT_EQ(g_calls.names[0], g_calls.names[1]);  // the same captured object each time
    EXPECT_NE(g_calls.names[0], &name);             // a copy of its own, not the caller's
    EXPECT_EQ(*g_calls.names[0], "attack");
    EXPECT_EQ(g_calls.times, (std::vector<float>{0.25f, 0.25f}));

    closure.Dispose();
    EXPECT_EQ(StrongHandle::LiveCount(), m_handles);
    EXPECT_EQ(NativeClosureUtils::LiveBlockCount(), m_blocks);
    EXPECT_EQ(closure.Data(), nullptr);
    EXPECT_FALSE(closure);
    closure.Dispose();  // zeroed: nothing left to release
    EXPECT_EQ(NativeClosureUtils::LiveBlockCount(), m_blocks);
    EXPECT_THROW(closure.Invoke(1), std::logic_error);
  }
}

TEST_F(NativeClosureTest, OneByteEnumTakesNoHandle) {
  NativeClosure<int> closure = NativeClosureUtils::CreateClosure(&SetImportance, ImportanceLevel::High);
  EXPECT_EQ(StrongHandle::LiveCount(), m_handles);
  EXPECT_EQ(static_cast<uint8_t>(closure.Data()[0]), 3);
  closure.Invoke(11);
  EXPECT_EQ(g_calls.levels, std::vector<ImportanceLevel>{ImportanceLevel::High});
  EXPECT_EQ(g_calls.ids, std::vector<int>{11});
  closure.Dispose();
  EXPECT_EQ(NativeClosureUtils::LiveBlockCount(), m_blocks);
}

TEST_F(NativeClosureTest, DisposingReleasesTheCapturedObject) {
  auto owned = std::make_shared<int>(42);
  std::weak_ptr<int> watch = owned;
  static int seen = 0;
  NativeClosure<int> closure = NativeClosureUtils::CreateClosure(
      +[](int add, const std::shared_ptr<int>& p) { seen = *p + add; }, std::move(owned));
  closure.Invoke(1);
  EXPECT_EQ(seen, 43);
  EXPECT_FALSE(watch.expired());  // kept alive by the closure alone
  closure.Dispose();
  EXPECT_TRUE(watch.expired());
}

TEST_F(NativeClosureTest, UnalignedSlotAfterAOneByteSlotReadsBack) {
  std::byte* data = NativeClosureUtils::AllocArgsData(ImportanceLevel::Low, 1.5e300);
  int32_t offset = 0;
  EXPECT_EQ(NativeClosureUtils::GetAndAdvanced<ImportanceLevel>(data, offset), ImportanceLevel::Low);
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(NativeClosureUtils::GetAndAdvanced<double>(data, offset), 1.5e300);
  EXPECT_EQ(offset, 9);
  NativeClosureUtils::DisposeArgsData<ImportanceLevel, double>(data);
  FreeArgsBlock(data);

  std::byte* mixed = NativeClosureUtils::AllocArgsData(ImportanceLevel::High, std::string(40, 'z'));
  offset = 1;
  EXPECT_EQ(NativeClosureUtils::GetAndAdvanced<std::string>(mixed, offset), std::string(40, 'z'));
  NativeClosureUtils::DisposeArgsData<ImportanceLevel, std::string>(mixed);
  FreeArgsBlock(mixed);
}

TEST_F(NativeClosureTest, MoveOnlyOwnershipDisposesExactlyOnce) {
  std::vector<NativeClosure<int>> recorded;
  recorded.push_back(NativeClosureUtils::CreateClosure(&PlayAnimation, std::string("idle"), 0.0f));
  recorded.push_back(NativeClosureUtils::CreateClosure(&SetImportance, ImportanceLevel::Low));
  recorded.push_back(NativeClosureUtils::CreateClosure(&PlayAnimation, std::string("run"), 1.0f));
  EXPECT_EQ(NativeClosureUtils::LiveBlockCount(), m_blocks + 3);
  for (auto& c : recorded) c.Invoke(5);
  ASSERT_EQ(g_calls.names.size(), 2u);
  EXPECT_EQ(*g_calls.names[0], "idle");
  EXPECT_EQ(*g_calls.names[1], "run");

  NativeClosure<int> moved = std::move(recorded[0]);
  EXPECT_FALSE(recorded[0]);
  moved = std::move(recorded[2]);  // the previous one is disposed first
  EXPECT_EQ(NativeClosureUtils::LiveBlockCount(), m_blocks + 2);
  recorded.clear();  // the moved-from and the enum closure
  EXPECT_EQ(NativeClosureUtils::LiveBlockCount(), m_blocks + 1);
  moved.Invoke(6);
  EXPECT_EQ(*g_calls.names.back(), "run");
}

}  // namespace
