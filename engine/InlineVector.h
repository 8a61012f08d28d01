// A short list kept inside its owner: up to N elements in place (read with
// the owner's own fields, no pointer to follow), more in one heap block. For
// the records a frame reads every time, such as a mixer's inputs; small
// (two words beside the elements) so that such a record stays in one line.
//
// Elements are plain values: resizing keeps the first elements and makes the
// new ones value-initialised.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

template <typename T, uint32_t N>
class InlineVector {
 public:
  InlineVector() = default;
  InlineVector(const InlineVector& other) { *this = other; }
  InlineVector& operator=(const InlineVector& other) {
    if (this != &other) {
      resize(other.m_count);
      std::copy(other.begin(), other.end(), begin());
    }
    return *this;
  }

  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  T* begin() { return m_count <= N ? m_inline : m_more.get(); }
  T* end() { return begin() + m_count; }
  const T* begin() const { return m_count <= N ? m_inline : m_more.get(); }
  const T* end() const { return begin() + m_count; }
  T& operator[](size_t i) { return begin()[i]; }
  const T& operator[](size_t i) const { return begin()[i]; }
  operator std::span<const T>() const { return {begin(), m_count}; }

  void resize(size_t count) {
    const uint32_t n = static_cast<uint32_t>(count);
    if (n == m_count) return;
    if (n <= N) {
      if (m_count > N) std::copy(m_more.get(), m_more.get() + n, m_inline);
      std::fill(m_inline + std::min(n, m_count), m_inline + n, T{});
      m_more.reset();
      m_capacity = 0;
    } else if (m_count <= N || n > m_capacity) {
      // Grows by doubling, so a list filled one element at a time copies little.
      const uint32_t capacity = std::max(n, 2 * std::max(m_capacity, N));
      std::unique_ptr<T[]> more(new T[capacity]());
      std::copy(begin(), begin() + std::min(n, m_count), more.get());
      m_more = std::move(more);
      m_capacity = capacity;
    } else if (n > m_count) {
      std::fill(m_more.get() + m_count, m_more.get() + n, T{});
    }
    m_count = n;
  }
  void assign(size_t count, const T& value) {
    resize(count);
    std::fill(begin(), end(), value);
  }
  void clear() { resize(0); }

 private:
  uint32_t m_count = 0;
  uint32_t m_capacity = 0;  // of m_more
  T m_inline[N]{};
  std::unique_ptr<T[]> m_more;  // all of them once there are more than N
};

}  // namespace engine
