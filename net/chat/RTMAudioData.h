// One recorded voice message: the AMR-WB bytes (none when conversion failed), the recorded
// samples, the codec, the speaker's language, the length in milliseconds and samples, and the
// sample rate. Immutable once made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace com::tdnn::rtm {

class RTMAudioData {
 public:
  static constexpr const char* DefaultCodec = "amr-wb";

  RTMAudioData(std::optional<std::vector<uint8_t>> audio, std::vector<float> pcmData, std::string codecType,
               std::string lang, int64_t duration, int32_t lengthSamples, int32_t frequency)
      : m_audio(std::move(audio)),
        m_pcmData(std::move(pcmData)),
        m_codecType(std::move(codecType)),
        m_lang(std::move(lang)),
        m_duration(duration),
        m_lengthSamples(lengthSamples),
        m_frequency(frequency) {}

  const std::optional<std::vector<uint8_t>>& audio() const { return m_audio; }
  // Floats from -1 to 1, only what was recorded.
  const std::vector<float>& pcmData() const { return m_pcmData; }
  const std::string& codecType() const { return m_codecType; }
  const std::string& lang() const { return m_lang; }
  int64_t duration() const { return m_duration; }
  int32_t lengthSamples() const { return m_lengthSamples; }
  int32_t frequency() const { return m_frequency; }

 private:
  const std::optional<std::vector<uint8_t>> m_audio;
  const std::vector<float> m_pcmData;
  const std::string m_codecType;
  const std::string m_lang;
  const int64_t m_duration;
  const int32_t m_lengthSamples;
  const int32_t m_frequency;
};

}  // namespace com::tdnn::rtm
