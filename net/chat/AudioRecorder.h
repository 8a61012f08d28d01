// The voice-message recorder: captures the microphone at 16000 Hz, measures loudness while
// recording, finishes by itself after maxRecordSeconds, and hands the finished message (the
// samples, and their AMR-WB bytes made on an RPC worker) to its owner. A component singleton
// on its own kept object "AudioRecorder"; nothing in the client starts it.
//
// Main thread, except IMicrophone::OnRecord, which runs on an RPC worker with copies of its
// own. A pause of the application cancels a recording (see OnApplicationPause), as does
// disabling the component.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "net/chat/RTMAudioData.h"
#include "net/rpc/Singleton.h"

namespace com::tdnn::rtm {

class AudioRecorder final : public Singleton<AudioRecorder> {
 public:
  static constexpr int RECORD_SAMPLE_RATE = 16000;
  const int LOUDNESS_SAMPLE_WINDOW = 128;
  const int UPDATE_LOUDNESS_MS = 50;

  class IMicrophone {
   public:
    virtual ~IMicrophone() = default;
    // A recording began.
    virtual void Start() = 0;
    // It ended: finished, cancelled or at its limit.
    virtual void End() = 0;
    // The finished message; on an RPC worker thread.
    virtual void OnRecord(std::shared_ptr<RTMAudioData> audioData) = 0;
  };

  // A null micPhone keeps the owner there was; device none: the first microphone.
  void Init(std::string lang, std::optional<std::string> device, std::shared_ptr<IMicrophone> micPhone);
  void SetLanguage(std::string lang) { m_lang = std::move(lang); }

  // Nothing without an owner or a microphone, or while a recording runs.
  void StartInput(int maxRecordSeconds);
  // Ends the recording and delivers it.
  void FinishInput();
  // Ends the recording and delivers nothing.
  void CancelInput();

  // 0 to 1: the largest square of a sample in the last window measured.
  float GetAbsoluteLoudness() const { return m_loudness; }
  // min(maxLoudness, loudness) / maxLoudness x 100, truncated; 0 when maxLoudness is not
  // above 0.
  int32_t GetRelativeLoudness(float maxLoudness) const;

  bool IsRecording() const { return m_isRecording; }
  int MaxRecordSeconds() const { return m_maxRecordSeconds; }

  // The in-memory WAV image of a clip: a 44-byte header and 16-bit samples, each clamped to
  // -1 ... 1, then times 32767 and truncated.
  static std::vector<uint8_t> BuildWav(const engine::AudioClip& clip);
  static int16_t ToPcm16(float sample);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  engine::Routine TimeDown();
  // Ends the recording under the lock; true when one was running.
  bool EndRecording(bool keepPosition);
  void GetAudioData(const engine::AudioClip& clip);

  int32_t m_maxRecordSeconds = 60;
  std::string m_lang;
  std::optional<std::string> m_device;
  bool m_isRecording = false;
  float m_loudness = 0.0f;
  int64_t m_lastUpdateLoudnessTime = 0;
  int m_position = 0;
  std::shared_ptr<engine::AudioClip> m_clipRecord;
  std::shared_ptr<IMicrophone> m_micPhone;
  bool m_isPause = false;
  bool m_isFocus = false;
  engine::RoutineHandle m_timeDown;
  // Recursive: the owner's Start and End run under it and may call back in.
  std::recursive_mutex m_selfLocker;
};

}  // namespace com::tdnn::rtm
