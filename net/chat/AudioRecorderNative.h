// The receiving end of the Android Java recorder's callbacks: AudioRecordAndroidProxy
// implements the Java recorder's callback interface through the engine's Java bridge and
// forwards each call to the listener, if one is set. Process-wide. The Java side calls from a
// thread of its own, so the state is atomic and the listener is read under a lock.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/javabridge/JavaBridge.h"

namespace com::tdnn::rtm {

class AudioRecorderNative {
 public:
  class IAudioRecorderListener {
   public:
    virtual ~IAudioRecorderListener() = default;
    virtual void RecordStart(bool success) = 0;
    virtual void RecordEnd() = 0;
    // 0 (-60 dB and below) to 100 (0 dB).
    virtual void OnVolumn(double volume) = 0;
    virtual void PlayStart(bool success) = 0;
    virtual void PlayEnd() = 0;
  };

  class AudioRecordAndroidProxy final {
   public:
    static constexpr const char* kJavaInterface = "com.tdnn.rtm.audio.IAudioRecordCallback";

    // The Java bridge's proxy of the Java interface, calling Invoke below; it shares this
    // object.
    static std::shared_ptr<engine::javabridge::JavaProxy> Create();

    // errorMsg is not used.
    void startRecord(bool success, const std::string& errorMsg);
    void stopRecord();
    void startBroad(bool success);
    void broadFinish();
    void listenVolume(double db);

    // The five methods by their Java names; a call with arguments of other kinds is ignored.
    engine::javabridge::JavaValue Invoke(std::string_view method,
                                         const std::vector<engine::javabridge::JavaValue>& args);
  };

  static void SetAudioRecorderListener(std::shared_ptr<IAudioRecorderListener> listener);
  static std::shared_ptr<IAudioRecorderListener> AudioRecorderListener();
  static bool Recording();
  static void SetRecording(bool recording);

  // (max(db, -60) + 60) / 60 x 100.
  static double VolumeOfDecibels(double db);

  // No listener, not recording (the process reset).
  static void Reset();
};

}  // namespace com::tdnn::rtm
