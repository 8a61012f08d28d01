// Shared pieces of the voice tests: a recorder owner that keeps what it hears (OnRecord comes
// on an RPC worker), and a stand-in converter installed as the native library.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "net/chat/AudioConvert.h"
#include "net/chat/AudioRecorder.h"

namespace testing_support {

class RecordingMicrophoneOwner final : public com::tdnn::rtm::AudioRecorder::IMicrophone {
 public:
  void Start() override {
    std::lock_guard lock(m_mutex);
    ++m_starts;
  }
  void End() override {
    std::lock_guard lock(m_mutex);
    ++m_ends;
  }
  void OnRecord(std::shared_ptr<com::tdnn::rtm::RTMAudioData> audioData) override {
    std::lock_guard lock(m_mutex);
    m_records.push_back(std::move(audioData));
  }

  int Starts() const {
    std::lock_guard lock(m_mutex);
    return m_starts;
  }
  int Ends() const {
    std::lock_guard lock(m_mutex);
    return m_ends;
  }
  std::vector<std::shared_ptr<com::tdnn::rtm::RTMAudioData>> Records() const {
    std::lock_guard lock(m_mutex);
    return m_records;
  }

 private:
  mutable std::mutex m_mutex;
  int m_starts = 0;
  int m_ends = 0;
  std::vector<std::shared_ptr<com::tdnn::rtm::RTMAudioData>> m_records;
};

// The converter's two functions over one process-wide record: the image it was given, the
// status it answers, and what free_memory was handed.
struct FakeConverter {
  static FakeConverter& Get() {
    static FakeConverter fake;
    return fake;
  }
  static com::tdnn::rtm::AudioConvert::NativeApi Api() {
    return {&FakeConverter::Convert, &FakeConverter::Free};
  }

  void Reset(int32_t answerStatus, std::vector<uint8_t> answerBytes) {
    std::lock_guard lock(mutex);
    status = answerStatus;
    bytes = std::move(answerBytes);
    wav.clear();
    returned.clear();
    freed.clear();
  }

  static uint8_t* Convert(const uint8_t* image, int32_t size, int32_t* outStatus, int32_t* outSize) {
    FakeConverter& fake = Get();
    std::lock_guard lock(fake.mutex);
    fake.wav.assign(image, image + size);
    auto* block = static_cast<uint8_t*>(std::malloc(fake.bytes.size() + 1));
    if (!fake.bytes.empty()) std::memcpy(block, fake.bytes.data(), fake.bytes.size());
    *outStatus = fake.status;
    *outSize = static_cast<int32_t>(fake.bytes.size());
    fake.returned.push_back(block);
    return block;
  }
  static void Free(void* memory) {
    FakeConverter& fake = Get();
    {
      std::lock_guard lock(fake.mutex);
      fake.freed.push_back(memory);
    }
    std::free(memory);
  }

  std::mutex mutex;
  int32_t status = 0;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> wav;
  std::vector<void*> returned;
  std::vector<void*> freed;
};

}  // namespace testing_support
