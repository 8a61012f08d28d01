// The chat gate's packets, through msgpack-cxx: writing quests and answers, and reading what
// a client sends within the limits of the client's own readers. Apart from the server, so
// that the fuzz build takes the reader without Beast.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>
#include <msgpack.hpp>

#include "net/rpc/MsgUnpacker.h"
#include "net/rpc/PacketHeader.h"
#include "tools/ChatGate.h"

namespace chatgate {

static_assert(kMaxPayload == com::tdnn::proto::DefaultMaxPayloadSize);
static_assert(kMaxBodyDepth == com::tdnn::msgpack::MsgUnpacker::MaxDepth);

namespace {

void PackJson(msgpack::packer<msgpack::sbuffer>& packer, const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: packer.pack_nil(); break;
    case Json::value_t::boolean: value.get<bool>() ? packer.pack_true() : packer.pack_false(); break;
    case Json::value_t::number_integer: packer.pack(value.get<int64_t>()); break;
    case Json::value_t::number_unsigned: packer.pack(value.get<uint64_t>()); break;
    case Json::value_t::number_float: packer.pack(value.get<double>()); break;
    case Json::value_t::string: packer.pack(value.get_ref<const std::string&>()); break;
    case Json::value_t::binary: {
      const auto& bytes = value.get_binary();
      packer.pack_bin(static_cast<uint32_t>(bytes.size()));
      packer.pack_bin_body(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<uint32_t>(bytes.size()));
      break;
    }
    case Json::value_t::array:
      packer.pack_array(static_cast<uint32_t>(value.size()));
      for (const Json& item : value) PackJson(packer, item);
      break;
    case Json::value_t::object:
      packer.pack_map(static_cast<uint32_t>(value.size()));
      for (const auto& [key, item] : value.items()) {
        packer.pack(key);
        PackJson(packer, item);
      }
      break;
    case Json::value_t::discarded: packer.pack_nil(); break;
  }
}

Json ToJson(const msgpack::object& object) {
  switch (object.type) {
    case msgpack::type::NIL: return nullptr;
    case msgpack::type::BOOLEAN: return object.via.boolean;
    case msgpack::type::POSITIVE_INTEGER: return object.via.u64;
    case msgpack::type::NEGATIVE_INTEGER: return object.via.i64;
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: return object.via.f64;
    case msgpack::type::STR: return std::string(object.via.str.ptr, object.via.str.size);
    case msgpack::type::BIN: {
      const auto* begin = reinterpret_cast<const uint8_t*>(object.via.bin.ptr);
      return Json::binary(std::vector<uint8_t>(begin, begin + object.via.bin.size));
    }
    case msgpack::type::ARRAY: {
      Json list = Json::array();
      for (uint32_t i = 0; i < object.via.array.size; ++i) list.push_back(ToJson(object.via.array.ptr[i]));
      return list;
    }
    case msgpack::type::MAP: {
      Json map = Json::object();
      for (uint32_t i = 0; i < object.via.map.size; ++i) {
        const msgpack::object_kv& kv = object.via.map.ptr[i];
        const std::string key = kv.key.type == msgpack::type::STR
                                    ? std::string(kv.key.via.str.ptr, kv.key.via.str.size)
                                    : ToJson(kv.key).dump();
        map[key] = ToJson(kv.val);
      }
      return map;
    }
    case msgpack::type::EXT: {
      const auto* begin = reinterpret_cast<const uint8_t*>(object.via.ext.data());
      return Json::binary(std::vector<uint8_t>(begin, begin + object.via.ext.size), object.via.ext.type());
    }
  }
  return nullptr;
}

void PutLittle32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Little32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}


// A method name of strict UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
bool IsStrictUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<uint8_t>(text[i]);
    size_t more = 0;
    uint32_t min = 0;
    uint32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xe0) == 0xc0) {
      more = 1, min = 0x80, c = b & 0x1f;
    } else if ((b & 0xf0) == 0xe0) {
      more = 2, min = 0x800, c = b & 0x0f;
    } else if ((b & 0xf8) == 0xf0) {
      more = 3, min = 0x10000, c = b & 0x07;
    } else {
      return false;
    }
    if (text.size() - i <= more) return false;
    for (size_t k = 1; k <= more; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      c = (c << 6) | (next & 0x3f);
    }
    if (c < min || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return false;
    i += more + 1;
  }
  return true;
}

// Walks the body's MessagePack without building anything: exactly one map, every length
// within the bytes, containers nested at most as deep as the client's reader takes them.
// msgpack-cxx makes room for a container's elements as soon as it reads the count, and
// recursion over a deep tree ends the process; only a body that passed this walk reaches it.
void CheckBody(std::span<const uint8_t> bytes) {
  const uint8_t* data = bytes.data();
  const size_t size = bytes.size();
  size_t pos = 0;
  std::vector<uint64_t> open;  // values still to come in each open container
  uint64_t promised = 0;       // the sum of them
  const auto need = [&](uint64_t n) {
    if (size - pos < n) throw std::runtime_error("the MessagePack body is cut short");
  };
  const auto skip = [&](uint64_t n) {
    need(n);
    pos += static_cast<size_t>(n);
  };
  const auto big = [&](int n) {
    need(static_cast<uint64_t>(n));
    uint64_t v = 0;
    for (int k = 0; k < n; ++k) v = (v << 8) | data[pos++];
    return v;
  };
  bool root = true;
  do {
    need(1);
    const uint8_t b = data[pos++];
    if (!open.empty()) {
      --open.back();
      --promised;
    }
    std::optional<uint64_t> values;  // a container's
    bool map = false;
    if (b <= 0x7f || b >= 0xe0) {
      // fixint
    } else if (b <= 0x8f) {
      values = 2 * uint64_t{b & 0x0fu}, map = true;
    } else if (b <= 0x9f) {
      values = b & 0x0fu;
    } else if (b <= 0xbf) {
      skip(b & 0x1fu);
    } else {
      switch (b) {
        case 0xc0: case 0xc2: case 0xc3: break;
        case 0xc1: throw std::runtime_error("byte 0xc1 in the MessagePack body");
        case 0xc4: case 0xd9: skip(big(1)); break;
        case 0xc5: case 0xda: skip(big(2)); break;
        case 0xc6: case 0xdb: skip(big(4)); break;
        case 0xc7: skip(big(1) + 1); break;
        case 0xc8: skip(big(2) + 1); break;
        case 0xc9: skip(big(4) + 1); break;
        case 0xcc: case 0xd0: skip(1); break;
        case 0xcd: case 0xd1: skip(2); break;
        case 0xca: case 0xce: case 0xd2: skip(4); break;
        case 0xcb: case 0xcf: case 0xd3: skip(8); break;
        case 0xd4: skip(2); break;
        case 0xd5: skip(3); break;
        case 0xd6: skip(5); break;
        case 0xd7: skip(9); break;
        case 0xd8: skip(17); break;
        case 0xdc: values = big(2); break;
        case 0xdd: values = big(4); break;
        case 0xde: values = 2 * big(2), map = true; break;
        case 0xdf: values = 2 * big(4), map = true; break;
        default: break;
      }
    }
    if (root && !map) throw std::runtime_error("the body is not a map");
    root = false;
    if (values) {
      if (open.size() >= kMaxBodyDepth) {
        throw std::runtime_error(fmt::format("containers nested deeper than {} levels", kMaxBodyDepth));
      }
      // Every value starts at a byte of its own.
      if (promised + *values > size - pos) throw std::runtime_error("the MessagePack body is cut short");
      open.push_back(*values);
      promised += *values;
    }
    while (!open.empty() && open.back() == 0) open.pop_back();
  } while (!open.empty());
  if (pos != size) throw std::runtime_error("more than one MessagePack value");
}

// Cut for a log line on a character boundary, with the whole length when cut.
std::string Excerpt(std::string_view text, size_t maxBytes = 200) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return fmt::format("{}… ({} bytes)", text.substr(0, cut), text.size());
}

}  // namespace


std::vector<uint8_t> PackMap(const Json& map) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> packer(buffer);
  PackJson(packer, map.is_null() ? Json::object() : map);
  const auto* begin = reinterpret_cast<const uint8_t*>(buffer.data());
  return std::vector<uint8_t>(begin, begin + buffer.size());
}

std::vector<uint8_t> QuestPacket(const std::string& method, const Json& body, bool oneWay,
                                 uint32_t seqNum) {
  const std::vector<uint8_t> payload = PackMap(body);
  std::vector<uint8_t> out = {'T', 'D', 'N', 'N', 1, 0x80, static_cast<uint8_t>(oneWay ? 0 : 1),
                              static_cast<uint8_t>(method.size()), 0, 0, 0, 0};
  PutLittle32(out, 8, static_cast<uint32_t>(payload.size()));
  if (!oneWay) {
    out.resize(16);
    PutLittle32(out, 12, seqNum);
  }
  out.insert(out.end(), method.begin(), method.end());
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

std::vector<uint8_t> AnswerPacket(uint32_t seqNum, const Json& body, bool error) {
  const std::vector<uint8_t> payload = PackMap(body);
  std::vector<uint8_t> out = {'T', 'D', 'N', 'N', 1, 0x80, 2, static_cast<uint8_t>(error ? 1 : 0),
                              0,   0,   0,   0,   0, 0,    0, 0};
  PutLittle32(out, 8, static_cast<uint32_t>(payload.size()));
  PutLittle32(out, 12, seqNum);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}


Json UnpackMap(std::span<const uint8_t> bytes) {
  CheckBody(bytes);
  try {
    size_t offset = 0;
    const msgpack::unpack_limit limit(0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, kMaxBodyDepth);
    msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset,
                                                    nullptr, nullptr, limit);
    return ToJson(handle.get());
  } catch (const std::exception& e) {
    // msgpack-cxx's own refusals, and JSON's for a key it cannot write as text.
    throw std::runtime_error(std::string("unreadable MessagePack body: ") + e.what());
  }
}

size_t ReadPacket(std::span<const uint8_t> bytes, Packet& out) {
  if (bytes.size() < 12) return 0;
  // The header is judged as soon as it is in, as the client's readers do, so that a length
  // no packet may have is refused at once instead of waited for.
  if (bytes[0] != 'T' || bytes[1] != 'D' || bytes[2] != 'N' || bytes[3] != 'N') {
    throw std::runtime_error("Package is not TDNN package, magic code mismatched.");
  }
  if (bytes[5] != 0x80) throw std::runtime_error("Package is not encoded by msgpack.");
  const auto payload = static_cast<int32_t>(Little32(bytes.data() + 8));
  if (payload <= 0 || payload > kMaxPayload) {
    throw std::runtime_error(fmt::format("Received invalid package, package payload length: {}", payload));
  }
  const uint8_t type = bytes[6];
  if (type > 2) throw std::runtime_error(fmt::format("Received invalid package, mtype is {}", type));
  const size_t nameLength = type == 2 ? 0 : bytes[7];
  const size_t seqLength = type == 0 ? 0 : 4;
  const size_t total = 12 + seqLength + nameLength + static_cast<size_t>(payload);
  if (bytes.size() < total) return 0;
  const std::string_view method(reinterpret_cast<const char*>(bytes.data()) + 12 + seqLength, nameLength);
  if (!IsStrictUtf8(method)) throw std::runtime_error("the method name is not valid UTF-8");
  out.type = type;
  out.seqNum = seqLength ? Little32(bytes.data() + 12) : 0;
  out.method.assign(method);
  out.errorAnswer = type == 2 && bytes[7] != 0;
  out.body = UnpackMap(bytes.subspan(12 + seqLength + nameLength, static_cast<size_t>(payload)));
  out.raw.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(total));
  return total;
}

std::string LogExcerpt(std::string_view text) { return Excerpt(text); }

}  // namespace chatgate
