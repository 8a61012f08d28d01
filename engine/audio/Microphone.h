// The microphone capture: a device list, a capture started on a device (loop flag, length in
// seconds, sample rate) into a new clip, the capture's sample position, its end. One
// interface; on Linux the client records no voice, so the default one has no device. Tests
// install a ScriptedMicrophone and fill its capture themselves. Main thread.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Microphone {
 public:
  virtual ~Microphone() = default;

  // The microphone in use; a NoMicrophone when nothing was installed.
  static Microphone& Current();
  // Replaces the microphone in use (null: back to none) and returns it; Current() owns it.
  template <typename T>
  static T& Install(std::unique_ptr<T> microphone) {
    T& ref = *microphone;
    InstallMicrophone(std::move(microphone));
    return ref;
  }
  static void Uninstall() { InstallMicrophone(nullptr); }

  virtual std::vector<std::string> Devices() = 0;
  // Starts a capture into a new clip of lengthSec seconds of one channel at frequency (a
  // capture already running on the device ends first). Null for an unknown device.
  virtual std::shared_ptr<AudioClip> Start(const std::string& device, bool loop, int lengthSec, int frequency) = 0;
  // The frame of the clip the capture writes next; 0 when the device is not capturing.
  virtual int GetPosition(const std::string& device) = 0;
  virtual bool IsRecording(const std::string& device) = 0;
  virtual void End(const std::string& device) = 0;

 private:
  static void InstallMicrophone(std::unique_ptr<Microphone> microphone);
};

// No device: nothing is ever captured.
class NoMicrophone final : public Microphone {
 public:
  std::vector<std::string> Devices() override { return {}; }
  std::shared_ptr<AudioClip> Start(const std::string&, bool, int, int) override { return nullptr; }
  int GetPosition(const std::string&) override { return 0; }
  bool IsRecording(const std::string&) override { return false; }
  void End(const std::string&) override {}
};

// Devices the test names; what they capture is what the test hands to Capture. A
// non-looping capture stops at its clip's end and keeps that position (later samples are
// dropped); a looping one wraps round.
class ScriptedMicrophone final : public Microphone {
 public:
  struct StartCall {
    std::string device;
    bool loop = false;
    int lengthSec = 0;
    int frequency = 0;
  };

  explicit ScriptedMicrophone(std::vector<std::string> devices) : m_devices(std::move(devices)) {}

  std::vector<std::string> Devices() override { return m_devices; }
  std::shared_ptr<AudioClip> Start(const std::string& device, bool loop, int lengthSec, int frequency) override;
  int GetPosition(const std::string& device) override;
  bool IsRecording(const std::string& device) override;
  void End(const std::string& device) override;

  // The running capture's next samples (one channel); nothing when none runs.
  void Capture(std::span<const float> samples);
  void CaptureSilence(int count);

  const std::vector<StartCall>& Starts() const { return m_starts; }
  int EndCalls() const { return m_endCalls; }
  const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }

 private:
  std::vector<std::string> m_devices;
  std::vector<StartCall> m_starts;
  int m_endCalls = 0;
  std::string m_device;
  std::shared_ptr<AudioClip> m_clip;
  bool m_loop = false;
  bool m_recording = false;
  int m_position = 0;
};

}  // namespace engine
