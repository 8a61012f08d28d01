// What the fuzz targets of the voice converter's WAV reading and the TCP packet reader check
// for each input, shared with the plain test that replays their seed corpora. Each check
// returns an empty text when the input behaved and what went wrong otherwise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "native/audioconvert/WavImage.h"
#include "net/rpc/MsgPackException.h"
#include "net/rpc/ReceiverErrorMessageException.h"
#include "net/rpc/TCPReceiver.h"
#include "net/rpc/WebSocketReceiver.h"

namespace com::tdnn::testing {

// The samples a readable image yields lie inside it; the status is one of the reader's own.
inline std::string CheckWavImage(const uint8_t* data, size_t size) {
  // Copied, so that reading one byte past the end is caught.
  const std::vector<uint8_t> image(data, data + size);
  audioconvert::WavPcm pcm;
  const int32_t status = audioconvert::ParseWav(std::span<const uint8_t>(image.data(), image.size()), pcm);
  if (status < audioconvert::kWavOk || status > audioconvert::kWavEncoderFailed) return "unknown status";
  if (status != audioconvert::kWavOk) {
    if (pcm.samples || pcm.sampleCount) return "samples handed out with a failure";
    return {};
  }
  if (image.empty()) return "an empty image read";
  const uint8_t* begin = image.data();
  const uint8_t* end = begin + image.size();
  if (pcm.samples < begin + 44 || pcm.samples > end) return "samples outside the image";
  if (pcm.sampleCount > static_cast<size_t>(end - pcm.samples) / 2) return "samples run past the image";
  // Every sample byte read once: a reader that pointed wrong is caught by the sanitizer.
  volatile uint8_t sink = 0;
  for (size_t i = 0; i < pcm.sampleCount * 2; ++i) sink = sink ^ pcm.samples[i];
  return {};
}

namespace detail {

inline std::string Describe(const std::shared_ptr<proto::Quest>& quest, const std::shared_ptr<proto::Answer>& answer) {
  if (answer) return "answer " + std::to_string(answer->SeqNum()) + (answer->IsException() ? " error" : "");
  return "quest " + quest->Method() + " " + std::to_string(quest->SeqNum()) + (quest->IsOneWay() ? " one-way" : "");
}

}  // namespace detail

// The bytes in chunks (sizes drawn from the first two bytes) through the TCP reader as the
// connection feeds it, and whole through the WebSocket reader: both read the same messages
// and stop at the same failure.
inline std::string CheckTcpReceiver(const uint8_t* data, size_t size) {
  if (size < 2) return {};
  uint32_t state = (uint32_t{data[0]} << 8 | data[1]) * 2654435761u + 1;
  const std::span<const uint8_t> stream(data + 2, size - 2);

  std::vector<std::string> tcpRead;
  bool tcpFailed = false;
  TCPReceiver reader;
  size_t at = 0;
  while (at < stream.size() && !tcpFailed) {
    if (reader.offset >= reader.requireLength || reader.requireLength > reader.buffer.size()) {
      return "the reader asks for nothing or past its buffer";
    }
    state = state * 1103515245u + 12345u;
    const size_t wanted = reader.requireLength - reader.offset;
    const size_t chunk = std::min({static_cast<size_t>(1 + ((state >> 16) & 0xFF)), wanted, stream.size() - at});
    std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(at), chunk, reader.buffer.begin() + static_cast<std::ptrdiff_t>(reader.offset));
    reader.offset += chunk;
    at += chunk;
    if (reader.offset < reader.requireLength) continue;
    std::shared_ptr<proto::Quest> quest;
    std::shared_ptr<proto::Answer> answer;
    try {
      if (reader.Done(quest, answer)) {
        if (static_cast<bool>(quest) == static_cast<bool>(answer)) return "not exactly one message";
        tcpRead.push_back(detail::Describe(quest, answer));
      } else if (quest || answer) {
        return "a message without a packet";
      }
    } catch (const ReceiverErrorMessageException&) {
      tcpFailed = true;
    } catch (const msgpack::MsgPackException&) {
      tcpFailed = true;
    } catch (const std::invalid_argument&) {
      tcpFailed = true;
    } catch (const std::exception& e) {
      return std::string("unexpected failure: ") + e.what();
    }
  }

  std::vector<std::string> webSocketRead;
  bool webSocketFailed = false;
  WebSocketReceiver whole;
  whole.AddBuffer(stream);
  for (;;) {
    std::shared_ptr<proto::Quest> quest;
    std::shared_ptr<proto::Answer> answer;
    try {
      if (!whole.Done(quest, answer)) break;
      webSocketRead.push_back(detail::Describe(quest, answer));
    } catch (const std::exception&) {
      webSocketFailed = true;
      break;
    }
  }
  if (tcpRead != webSocketRead) return "the two readers read different messages";
  if (tcpFailed != webSocketFailed) return "only one reader failed";
  return {};
}

}  // namespace com::tdnn::testing
