/*
 * Splits a block's work over two late frames: FillItem gathers transforms, Draw schedules the job
 * that turns them into matrices, and the following PreDraw collects and draws the result. A
 * non-null m_native marks a job whose matrices are still to be collected, and Clear is the one
 * place that collects them.
 */
#include "render/quality/InstancingDataJob.h"

#include <algorithm>

namespace Lumora::GameFramework {

void InstancingDataJob::UpdateMatrixJob::Execute(int index) const {
  const TransformData& t = transforms[index];
  matrices[index] = engine::Matrix4x4::TRS(t.position, t.rotation, t.scale);
}

InstancingDataJob::InstancingDataJob() : transforms(kMaxCount) {}

// The job holds raw pointers into transforms and m_native, so it must finish before the members
// are destroyed.
InstancingDataJob::~InstancingDataJob() { Clear(); }

void InstancingDataJob::Dispose() {
  Clear();
  transforms.clear();
  transforms.shrink_to_fit();
}

void InstancingDataJob::Clear() {
  if (!m_native) return;
  m_handler.Complete();
  // Takes all 500 entries: after a job over 120 instances, entries 120 to 499 are zero matrices,
  // which the draw's count leaves out.
  std::copy(m_native.get(), m_native.get() + kMaxCount, matrices.begin());
  m_native.reset();
  m_job = UpdateMatrixJob{};
}

void InstancingDataJob::FillItem(int index, InstancingObject& item) {
  transforms[static_cast<size_t>(index)] = TransformData{item.position, item.rotation, item.scale};
}

void InstancingDataJob::PreDraw(engine::Mesh* mesh, engine::Material* material, engine::MaterialPropertyBlock* block,
                                int count, int layer) {
  Clear();
  // Names the base class because this class's own Draw only schedules. The batch calls PreDraw
  // before its rebuild, so count still matches the job just completed.
  InstancingData::Draw(mesh, material, block, count, layer);
}

void InstancingDataJob::Draw(engine::Mesh* /*mesh*/, engine::Material* /*material*/,
                             engine::MaterialPropertyBlock* /*block*/, int count, int /*layer*/) {
  Clear();  // a job not yet completed is waited for before its array goes
  if (transforms.empty()) return;
  m_native = std::make_unique<engine::Matrix4x4[]>(kMaxCount);  // zero-filled
  m_job = UpdateMatrixJob{transforms.data(), m_native.get()};
  const UpdateMatrixJob job = m_job;
  m_handler = engine::JobSystem::ScheduleParallelFor(std::min(count, kMaxCount), [job](int i) { job.Execute(i); }, 32);
}

}  // namespace Lumora::GameFramework
