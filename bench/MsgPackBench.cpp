// MessagePack coder against msgpack-cxx on the same bytes: encode and decode of one chat
// message map (232 bytes) and of a 1 MiB map of such messages. Ours decodes into a tree that
// keeps every value's kind, in one arena owned by the root map; msgpack-cxx (copying mode:
// strings copied into its zone) into its zone. Each BM_MsgPackRatio case times both in turns
// inside one run and reports "ratio" = ours / msgpack-cxx (goal: <= 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <msgpack.hpp>
#include <string>
#include <vector>

#include "net/rpc/MsgPacker.h"
#include "net/rpc/MsgUnpacker.h"

namespace {

using com::tdnn::common::Value;
using com::tdnn::common::ValueMap;
using com::tdnn::msgpack::MsgPacker;
using com::tdnn::msgpack::MsgUnpacker;

std::vector<uint8_t> Pack(const ValueMap& map) {
  std::vector<uint8_t> out;
  MsgPacker::Pack(out, map);
  return out;
}

// A chat push as the service sends it, its text sized so that the map is 232 bytes.
ValueMap ChatMessage(int64_t seed, size_t textBytes) {
  ValueMap m;
  m.Add("pid", 80000071u);
  m.Add("from", 1234567890123LL + seed);
  m.Add("to", 9876543210LL);
  m.Add("mid", 1700000000000000LL + seed);
  m.Add("mtype", static_cast<unsigned char>(30));
  m.Add("msg", std::string(textBytes, 'h'));
  m.Add("attrs", "{\"lang\":\"en\",\"mention\":[]}");
  m.Add("mtime", 1700000000123LL + seed);
  m.Add("xid", 42);
  m.Add("read", false);
  return m;
}

ValueMap ChatMessage232(int64_t seed) {
  const size_t base = Pack(ChatMessage(seed, 0)).size();
  // The text header grows by one byte at 32 bytes of text.
  size_t text = 232 - base;
  if (text >= 32) text -= 1;
  return ChatMessage(seed, text);
}

ValueMap BigMap() {
  ValueMap big;
  size_t size = 3;  // map 32 header
  for (int64_t i = 0; size < (1u << 20); ++i) {
    const std::string key = "m" + std::to_string(i);
    ValueMap message = ChatMessage232(i);
    size += Pack(message).size() + key.size() + 1;
    big.Add(key, std::move(message));
  }
  return big;
}

struct Fixture {
  explicit Fixture(ValueMap m) : map(std::move(m)), bytes(Pack(map)) {
    handle = ::msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  ValueMap map;
  std::vector<uint8_t> bytes;
  ::msgpack::object_handle handle;
};

const Fixture& Chat() {
  static const Fixture f(ChatMessage232(0));
  return f;
}
const Fixture& Big() {
  static const Fixture f(BigMap());
  return f;
}

void EncodeOurs(benchmark::State& state, const Fixture& f) {
  for (auto _ : state) {
    std::vector<uint8_t> out;
    MsgPacker::Pack(out, f.map);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
  state.counters["bytes"] = static_cast<double>(f.bytes.size());
}

void EncodeMsgpackCxx(benchmark::State& state, const Fixture& f) {
  for (auto _ : state) {
    ::msgpack::sbuffer out;
    ::msgpack::pack(out, f.handle.get());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void DecodeOurs(benchmark::State& state, const Fixture& f) {
  for (auto _ : state) {
    ValueMap map = MsgUnpacker::Unpack(f.bytes);
    benchmark::DoNotOptimize(&map);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void DecodeMsgpackCxx(benchmark::State& state, const Fixture& f) {
  for (auto _ : state) {
    ::msgpack::object_handle h =
        ::msgpack::unpack(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
    benchmark::DoNotOptimize(&h);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_MsgPackEncodeChat_Ours(benchmark::State& s) { EncodeOurs(s, Chat()); }
void BM_MsgPackEncodeChat_MsgpackCxx(benchmark::State& s) { EncodeMsgpackCxx(s, Chat()); }
void BM_MsgPackDecodeChat_Ours(benchmark::State& s) { DecodeOurs(s, Chat()); }
void BM_MsgPackDecodeChat_MsgpackCxx(benchmark::State& s) { DecodeMsgpackCxx(s, Chat()); }
void BM_MsgPackEncode1MiB_Ours(benchmark::State& s) { EncodeOurs(s, Big()); }
void BM_MsgPackEncode1MiB_MsgpackCxx(benchmark::State& s) { EncodeMsgpackCxx(s, Big()); }
void BM_MsgPackDecode1MiB_Ours(benchmark::State& s) { DecodeOurs(s, Big()); }
void BM_MsgPackDecode1MiB_MsgpackCxx(benchmark::State& s) { DecodeMsgpackCxx(s, Big()); }

// Ours and msgpack-cxx timed in turns, batch calls each, the order swapped every iteration.
// The counters are the medians over the iterations, so that a time slice lost to another
// process on a shared machine weighs on neither side.
template <typename Ours, typename Reference>
void Compare(benchmark::State& state, int batch, Ours ours, Reference reference) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> oursTimes;
  std::vector<double> referenceTimes;
  bool oursFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runOurs = (turn == 0) == oursFirst;
      const auto start = Clock::now();
      for (int i = 0; i < batch; ++i) runOurs ? ours() : reference();
      const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / batch;
      (runOurs ? oursTimes : referenceTimes).push_back(ns);
    }
    oursFirst = !oursFirst;
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double oursNs = median(oursTimes);
  const double referenceNs = median(referenceTimes);
  state.counters["ours_ns"] = oursNs;
  state.counters["msgpack_cxx_ns"] = referenceNs;
  state.counters["ratio"] = oursNs / referenceNs;
}

void EncodeRatio(benchmark::State& state, const Fixture& f, int batch) {
  Compare(
      state, batch,
      [&] {
        std::vector<uint8_t> out;
        MsgPacker::Pack(out, f.map);
        benchmark::DoNotOptimize(out.data());
      },
      [&] {
        ::msgpack::sbuffer out;
        ::msgpack::pack(out, f.handle.get());
        benchmark::DoNotOptimize(out.data());
      });
}

void DecodeRatio(benchmark::State& state, const Fixture& f, int batch) {
  Compare(
      state, batch,
      [&] {
        ValueMap map = MsgUnpacker::Unpack(f.bytes);
        benchmark::DoNotOptimize(&map);
      },
      [&] {
        ::msgpack::object_handle h =
            ::msgpack::unpack(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
        benchmark::DoNotOptimize(&h);
      });
}

void BM_MsgPackRatio_EncodeChat(benchmark::State& s) { EncodeRatio(s, Chat(), 1000); }
void BM_MsgPackRatio_DecodeChat(benchmark::State& s) { DecodeRatio(s, Chat(), 1000); }
void BM_MsgPackRatio_Encode1MiB(benchmark::State& s) { EncodeRatio(s, Big(), 1); }
void BM_MsgPackRatio_Decode1MiB(benchmark::State& s) { DecodeRatio(s, Big(), 1); }

BENCHMARK(BM_MsgPackEncodeChat_Ours);
BENCHMARK(BM_MsgPackEncodeChat_MsgpackCxx);
BENCHMARK(BM_MsgPackDecodeChat_Ours);
BENCHMARK(BM_MsgPackDecodeChat_MsgpackCxx);
BENCHMARK(BM_MsgPackEncode1MiB_Ours);
BENCHMARK(BM_MsgPackEncode1MiB_MsgpackCxx);
BENCHMARK(BM_MsgPackDecode1MiB_Ours);
BENCHMARK(BM_MsgPackDecode1MiB_MsgpackCxx);
BENCHMARK(BM_MsgPackRatio_EncodeChat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MsgPackRatio_DecodeChat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MsgPackRatio_Encode1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MsgPackRatio_Decode1MiB)->Unit(benchmark::kMillisecond);

}  // namespace
