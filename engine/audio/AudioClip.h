// An audio clip: interleaved float samples (-1 to 1) with a channel count and a frequency.
// Clips are made by the microphone capture or from samples (Create plus SetData); nothing
// plays them. Shared: the capture writes a clip that its recorder holds. Main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // lengthSamples frames (0 or more) of channels samples each, silent. Null when the length is
  // negative or the channels or the frequency not positive.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);

  const std::string& name() const { return m_name; }
  // Frames (one sample per channel each).
  int samples() const { return m_samples; }
  int channels() const { return m_channels; }
  int frequency() const { return m_frequency; }
  // Seconds.
  float length() const { return static_cast<float>(m_samples) / static_cast<float>(m_frequency); }

  // Fills data with the interleaved samples from frame offsetSamples on, wrapping round the
  // clip's end; false (data untouched) when the offset is outside the clip.
  bool GetData(std::span<float> data, int offsetSamples) const;
  // Writes the samples from frame offsetSamples on, wrapping round the clip's end.
  bool SetData(std::span<const float> data, int offsetSamples);
  std::span<const float> Data() const { return m_data; }

  AudioClip(std::string name, int lengthSamples, int channels, int frequency);

 private:
  std::string m_name;
  int m_samples;
  int m_channels;
  int m_frequency;
  std::vector<float> m_data;
};

}  // namespace engine
