#include "net/chat/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/Microphone.h"
#include "net/chat/AudioConvert.h"
#include "net/rpc/ClientEngine.h"

namespace com::tdnn::rtm {

namespace {

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutTag(std::vector<uint8_t>& out, size_t at, const char* tag) { std::memcpy(out.data() + at, tag, 4); }

}  // namespace

// ---- the owner's operations ---------------------------------------------------------------------

void AudioRecorder::Init(std::string lang, std::optional<std::string> device, std::shared_ptr<IMicrophone> micPhone) {
  m_lang = std::move(lang);
  m_position = 0;
  m_isRecording = false;
  if (micPhone) m_micPhone = std::move(micPhone);
  std::lock_guard lock(m_selfLocker);
  m_device = std::move(device);
}

void AudioRecorder::StartInput(int maxRecordSeconds) {
  if (!m_micPhone) return;
  engine::Microphone& microphone = engine::Microphone::Current();
  const std::vector<std::string> devices = microphone.Devices();
  if (devices.empty()) return;
  {
    std::lock_guard lock(m_selfLocker);
    if (!m_device) m_device = devices.front();
    if (m_isRecording) return;
    m_maxRecordSeconds = maxRecordSeconds;
    m_isRecording = true;
    m_clipRecord = microphone.Start(*m_device, false, maxRecordSeconds, RECORD_SAMPLE_RATE);
    m_micPhone->Start();
  }
  if (m_timeDown) StopCoroutine(m_timeDown);
  m_timeDown = StartCoroutine(TimeDown());
}

engine::Routine AudioRecorder::TimeDown() {
  for (int counter = 1;; ++counter) {
    if (counter > m_maxRecordSeconds) {
      m_timeDown = {};  // ending now; FinishInput has nothing to stop
      FinishInput();
      co_return;
    }
    co_yield engine::WaitForSeconds{1.0f};
  }
}

bool AudioRecorder::EndRecording(bool keepPosition) {
  std::lock_guard lock(m_selfLocker);
  if (!m_isRecording) return false;
  m_isRecording = false;
  engine::Microphone& microphone = engine::Microphone::Current();
  const std::string device = m_device.value_or(std::string());
  if (keepPosition) m_position = microphone.GetPosition(device);
  microphone.End(device);
  m_micPhone->End();
  return true;
}

void AudioRecorder::FinishInput() {
  if (!m_micPhone) return;
  if (EndRecording(true)) {
    if (m_timeDown) StopCoroutine(m_timeDown);
    m_timeDown = {};
    if (m_micPhone && m_clipRecord) GetAudioData(*m_clipRecord);
  }
  m_loudness = 0.0f;
}

void AudioRecorder::CancelInput() {
  if (!m_micPhone) return;
  if (EndRecording(false)) {
    if (m_timeDown) StopCoroutine(m_timeDown);
    m_timeDown = {};
  }
  m_loudness = 0.0f;
}

int32_t AudioRecorder::GetRelativeLoudness(float maxLoudness) const {
  if (!(maxLoudness > 0.0f)) return 0;
  return static_cast<int32_t>(std::min(maxLoudness, m_loudness) / maxLoudness * 100.0f);
}

// ---- the frame ------------------------------------------------------------------------------------

void AudioRecorder::Update() {
  std::lock_guard lock(m_selfLocker);
  if (!m_isRecording) return;
  const int64_t now = ClientEngine::GetCurrentMilliseconds();
  if (now - m_lastUpdateLoudnessTime <= UPDATE_LOUDNESS_MS) return;
  m_lastUpdateLoudnessTime = now;
  const int position = engine::Microphone::Current().GetPosition(m_device.value_or(std::string()));
  const int start = position - (LOUDNESS_SAMPLE_WINDOW + 1);
  if (start < 0 || !m_clipRecord) return;
  std::vector<float> window(static_cast<size_t>(LOUDNESS_SAMPLE_WINDOW));
  if (!m_clipRecord->GetData(window, start)) return;
  float peak = 0.0f;
  for (const float sample : window) peak = std::max(peak, sample * sample);
  m_loudness = peak;
}

void AudioRecorder::OnEnable() {
  m_isPause = false;
  m_isFocus = false;
}

void AudioRecorder::OnDisable() {
  StopAllCoroutines();
  m_timeDown = {};
  CancelInput();
}

// Two flags, whatever the engine passes: the first pause after enabling (or after a focus
// callback cleared them) cancels; a pause with the flag already set only marks focus.
void AudioRecorder::OnApplicationPause(bool) {
  if (!m_isPause) {
    CancelInput();
  } else {
    m_isFocus = true;
  }
  m_isPause = true;
}

void AudioRecorder::OnApplicationFocus(bool) {
  if (m_isFocus) {
    m_isPause = false;
    m_isFocus = false;
  } else if (m_isPause) {
    m_isFocus = true;
  }
}

// ---- the message ------------------------------------------------------------------------------------

int16_t AudioRecorder::ToPcm16(float sample) {
  if (std::isnan(sample)) return 0;
  return static_cast<int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
}

std::vector<uint8_t> AudioRecorder::BuildWav(const engine::AudioClip& clip) {
  const std::span<const float> samples = clip.Data();
  const uint32_t channels = static_cast<uint32_t>(clip.channels());
  const uint32_t rate = static_cast<uint32_t>(clip.frequency());
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> wav(44 + static_cast<size_t>(dataSize));
  PutTag(wav, 0, "RIFF");
  PutU32(wav, 4, 36 + dataSize);
  PutTag(wav, 8, "WAVE");
  PutTag(wav, 12, "fmt ");
  PutU32(wav, 16, 16);
  PutU16(wav, 20, 1);
  PutU16(wav, 22, static_cast<uint16_t>(channels));
  PutU32(wav, 24, rate);
  PutU32(wav, 28, rate * channels * 2);
  PutU16(wav, 32, static_cast<uint16_t>(channels * 2));
  PutU16(wav, 34, 16);
  PutTag(wav, 36, "data");
  PutU32(wav, 40, dataSize);
  size_t at = 44;
  for (const float sample : samples) {
    PutU16(wav, at, static_cast<uint16_t>(ToPcm16(sample)));
    at += 2;
  }
  return wav;
}

void AudioRecorder::GetAudioData(const engine::AudioClip& clip) {
  const int channels = clip.channels();
  const int frames = std::clamp(m_position, 0, clip.samples());
  std::vector<float> pcmData(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  if (!pcmData.empty()) clip.GetData(pcmData, 0);
  const std::shared_ptr<engine::AudioClip> recorded =
      engine::AudioClip::Create(clip.name(), frames, channels, clip.frequency());
  if (!recorded) return;
  if (!pcmData.empty()) recorded->SetData(pcmData, 0);
  const int64_t duration = static_cast<int64_t>(recorded->length() * 1000.0f);
  std::vector<uint8_t> wav = BuildWav(*recorded);
  const int32_t lengthSamples = recorded->samples();
  ClientEngine::RunTask([wav = std::move(wav), pcmData = std::move(pcmData), lang = m_lang, duration,
                         lengthSamples, micPhone = m_micPhone]() mutable {
    std::optional<std::vector<uint8_t>> audio = AudioConvert::ConvertToAmrwb(wav);
    micPhone->OnRecord(std::make_shared<RTMAudioData>(std::move(audio), std::move(pcmData),
                                                      RTMAudioData::DefaultCodec, std::move(lang), duration,
                                                      lengthSamples, RECORD_SAMPLE_RATE));
  });
}

}  // namespace com::tdnn::rtm
