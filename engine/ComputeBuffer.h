// ComputeBuffer: the data a compute kernel reads or writes, as a CPU block
// of count elements of stride bytes. Engine-owned like every asset; Release
// frees its memory (the buffer then reads as empty).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class ComputeBuffer final : public Asset {
 public:
  // Counts and strides below 1 become 1; the bytes start zero.
  static ComputeBuffer* Create(int count, int stride);

  int count() const { return m_count; }
  int stride() const { return m_stride; }
  bool IsValid() const { return !m_released; }
  // Copies up to the buffer's size of the values from its start; the rest stays.
  template <typename T>
  void SetData(std::span<const T> values) {
    if (m_released) return;
    const size_t bytes = std::min(values.size_bytes(), m_data.size());
    if (bytes > 0) std::memcpy(m_data.data(), values.data(), bytes);
    ++m_setCount;
  }
  // Element i read as T (0 past the end or after Release).
  template <typename T>
  T Get(size_t i) const {
    T value{};
    if ((i + 1) * sizeof(T) <= m_data.size()) std::memcpy(&value, m_data.data() + i * sizeof(T), sizeof(T));
    return value;
  }
  // Writes element i as T (kernels writing their output); ignored past the end.
  template <typename T>
  void Set(size_t i, T value) {
    if ((i + 1) * sizeof(T) <= m_data.size()) std::memcpy(m_data.data() + i * sizeof(T), &value, sizeof(T));
  }
  // The GPU-to-CPU read-back: copies up to values' size of the buffer's
  // elements into values (counted); the rest of values stays.
  template <typename T>
  void GetData(std::span<T> values) const {
    const size_t bytes = std::min(values.size_bytes(), m_data.size());
    if (bytes > 0) std::memcpy(values.data(), m_data.data(), bytes);
    ++m_getCount;
  }
  int getCount() const { return m_getCount; }
  std::span<const uint8_t> bytes() const { return m_data; }
  int setCount() const { return m_setCount; }
  void Release();

 private:
  friend class Asset;
  ComputeBuffer(int count, int stride);
  int m_count = 1;
  int m_stride = 1;
  bool m_released = false;
  int m_setCount = 0;
  mutable int m_getCount = 0;
  std::vector<uint8_t> m_data;
};

}  // namespace engine
