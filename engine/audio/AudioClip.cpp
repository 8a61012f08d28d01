/*
 * Builds clips of interleaved float samples and copies samples in and out by frame offset,
 * wrapping round the clip's end.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
  if (lengthSamples < 0 || channels <= 0 || frequency <= 0) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
}

AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency)
    : m_name(std::move(name)),
      m_samples(lengthSamples),
      m_channels(channels),
      m_frequency(frequency),
      m_data(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f) {}

// The offset test also turns down every read of an empty clip, so the loop runs only when m_data
// holds a sample. With 10 frames of 2 channels, frame 9 starts at index 18 and the third value
// comes from index 0.
bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
  if (offsetSamples < 0 || offsetSamples >= m_samples) return false;
  size_t at = static_cast<size_t>(offsetSamples) * static_cast<size_t>(m_channels);
  for (float& sample : data) {
    sample = m_data[at];
    if (++at == m_data.size()) at = 0;
  }
  return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  if (offsetSamples < 0 || offsetSamples >= m_samples) return false;
  size_t at = static_cast<size_t>(offsetSamples) * static_cast<size_t>(m_channels);
  for (const float sample : data) {
    m_data[at] = sample;
    if (++at == m_data.size()) at = 0;
  }
  return true;
}

}  // namespace engine
