// InstancingDataJob: a block that only copies the instances' transforms and
// lets a parallel job compute the matrices between two late frames. Its Draw
// schedules the job; the next PreDraw (or the pool's Clear, or Dispose) waits
// for it, copies the matrices and frees the job's array, so the block draws
// in one late frame what was scheduled in the one before.
//
// Threads: the job reads `transforms` and writes its own temporary array;
// the main thread fills `transforms` only in a rebuild, after PreDraw has
// completed the job, and reads the array only after completing it.
#pragma once

#include <memory>
#include <vector>

#include "engine/JobSystem.h"
#include "render/quality/InstancingData.h"

namespace Lumora::GameFramework {

class InstancingDataJob : public InstancingData {
 public:
  // One instance's transform as the job reads it (40 bytes).
  struct TransformData {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale;
  };
  // The job: for one index, the matrix of that transform.
  struct UpdateMatrixJob {
    const TransformData* transforms = nullptr;
    engine::Matrix4x4* matrices = nullptr;
    void Execute(int index) const;
  };

  InstancingDataJob();
  ~InstancingDataJob() override;

  void Dispose() override;
  // Waits for a scheduled job, copies its matrices and frees its array.
  void Clear() override;
  void FillItem(int index, InstancingObject& item) override;
  // Completes the last job, then draws its matrices.
  void PreDraw(engine::Mesh* mesh, engine::Material* material, engine::MaterialPropertyBlock* block, int count,
               int layer) override;
  // Draws nothing: schedules the job over count indices, 32 per work batch.
  void Draw(engine::Mesh* mesh, engine::Material* material, engine::MaterialPropertyBlock* block, int count,
            int layer) override;

  bool hasScheduledJob() const { return m_native != nullptr; }

  std::vector<TransformData> transforms;

 private:
  UpdateMatrixJob m_job;
  std::unique_ptr<engine::Matrix4x4[]> m_native;  // the job's array, from Draw to Clear
  engine::JobHandle m_handler;
};

static_assert(sizeof(InstancingDataJob::TransformData) == 40);

}  // namespace Lumora::GameFramework
