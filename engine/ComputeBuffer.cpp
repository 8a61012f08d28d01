#include "engine/ComputeBuffer.h"

#include <algorithm>

namespace engine {

ComputeBuffer::ComputeBuffer(int count, int stride)
    : Asset("ComputeBuffer"), m_count(std::max(1, count)), m_stride(std::max(1, stride)) {
  m_data.assign(static_cast<size_t>(m_count) * static_cast<size_t>(m_stride), 0);
}

ComputeBuffer* ComputeBuffer::Create(int count, int stride) { return Asset::Create<ComputeBuffer>(count, stride); }

void ComputeBuffer::Release() {
  m_released = true;
  m_data.clear();
  m_data.shrink_to_fit();
}

}  // namespace engine
