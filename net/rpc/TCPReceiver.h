// The TCP transport's packet reader. The connection receives straight into `buffer` at
// `offset`, asking for (requireLength - offset) bytes, and calls Done once offset reaches
// requireLength: first the 12-byte header, checked with PacketHeader::Read (its failures
// throw ReceiverErrorMessageException), then the body it announces. The buffer grows to the
// largest packet seen and is never shrunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/rpc/Message.h"
#include "net/rpc/PacketHeader.h"

namespace com::tdnn {

class ReceiverBase {
 public:
  virtual ~ReceiverBase() = default;
  // True when a whole packet was read into exactly one of the two (both cleared first);
  // false while more bytes are wanted (requireLength has moved on).
  virtual bool Done(std::shared_ptr<proto::Quest>& quest, std::shared_ptr<proto::Answer>& answer) = 0;

  std::vector<uint8_t> buffer;
  size_t offset = 0;
  size_t requireLength = 0;
};

class TCPReceiver final : public ReceiverBase {
 public:
  explicit TCPReceiver(int32_t maxPayloadSize = proto::DefaultMaxPayloadSize);
  bool Done(std::shared_ptr<proto::Quest>& quest, std::shared_ptr<proto::Answer>& answer) override;

 private:
  int32_t m_maxPayloadSize;
  bool m_haveHeader = false;
  proto::PacketHeader m_header;
};

}  // namespace com::tdnn
