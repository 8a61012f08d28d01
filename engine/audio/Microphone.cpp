/*
 * Holds the one microphone in use and a scripted capture that writes given samples into a clip.
 * Start makes the clip and rewinds the position, Capture writes on from there, and End stops the
 * writing but keeps the clip.
 */
#include "engine/audio/Microphone.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::unique_ptr<Microphone> g_microphone;

}  // namespace

// Made on demand, so the slot is also refilled after Uninstall. A reference taken earlier dies
// with the next install.
Microphone& Microphone::Current() {
  if (!g_microphone) g_microphone = std::make_unique<NoMicrophone>();
  return *g_microphone;
}

void Microphone::InstallMicrophone(std::unique_ptr<Microphone> microphone) { g_microphone = std::move(microphone); }

std::shared_ptr<AudioClip> ScriptedMicrophone::Start(const std::string& device, bool loop, int lengthSec,
                                                     int frequency) {
  // Logged before the checks, so refused starts are listed too; those leave a running capture as
  // it is.
  m_starts.push_back({device, loop, lengthSec, frequency});
  if (std::find(m_devices.begin(), m_devices.end(), device) == m_devices.end()) return nullptr;
  std::shared_ptr<AudioClip> clip = AudioClip::Create("Microphone", lengthSec * frequency, 1, frequency);
  if (!clip) return nullptr;
  m_device = device;
  m_clip = clip;
  m_loop = loop;
  m_recording = true;
  m_position = 0;
  return clip;
}

int ScriptedMicrophone::GetPosition(const std::string& device) {
  return m_recording && device == m_device ? m_position : 0;
}

bool ScriptedMicrophone::IsRecording(const std::string& device) { return m_recording && device == m_device; }

void ScriptedMicrophone::End(const std::string& device) {
  ++m_endCalls;
  if (device == m_device) m_recording = false;
}

void ScriptedMicrophone::Capture(std::span<const float> samples) {
  if (!m_recording || !m_clip) return;
  const int length = m_clip->samples();
  while (!samples.empty()) {
    if (m_position == length) {
      if (!m_loop) return;
      m_position = 0;
    }
    // With 10 frames, position 8 and 5 samples, 2 fill the end; a looping capture puts the other 3
    // at frame 0, a non-looping one drops them.
    const size_t room = static_cast<size_t>(length - m_position);
    const std::span<const float> part = samples.first(std::min(room, samples.size()));
    m_clip->SetData(part, m_position);
    m_position += static_cast<int>(part.size());
    samples = samples.subspan(part.size());
  }
}

void ScriptedMicrophone::CaptureSilence(int count) {
  const std::vector<float> silence(static_cast<size_t>(std::max(count, 0)), 0.0f);
  Capture(silence);
}

}  // namespace engine
