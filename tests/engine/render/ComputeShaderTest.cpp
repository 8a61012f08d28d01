// Compute kernels as registered C++ functions: every thread of every group
// runs once with its id, sees the shader's integers and the kernel's
// buffers and textures; unknown kernels and kernels without a function
// dispatch nothing. Texture uploads keep their own image.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/ComputeBuffer.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"

namespace {

class ComputeShaderTest : public testing_support::EngineTest {};

TEST_F(ComputeShaderTest, ADispatchRunsEveryThreadOfEveryGroupWithItsBindings) {
  std::set<std::array<int, 3>> ids;
  int seen = 0;
  engine::ComputeShader::RegisterKernel(
      "Test/Ids.compute", "Main", {4, 2, 1}, [&](const engine::ComputeKernelContext& c, std::array<int, 3> id) {
        ids.insert(id);
        seen += c.GetInt("Add");
        if (engine::RenderTexture* out = c.GetTexture("Out")) {
          const auto v = static_cast<uint8_t>(c.GetBuffer("In")->Get<uint32_t>(0) + static_cast<uint32_t>(id[0]));
          out->SetPixel(id[0], id[1], engine::Color32(v, 0, 0, 255));
        }
      });
  auto* shader = engine::ComputeShader::Create("Test/Ids.compute", {"Other", "Main"});
  const int kernel = shader->FindKernel("Main");
  ASSERT_EQ(kernel, 1);
  auto* buffer = engine::ComputeBuffer::Create(2, 4);
  const std::vector<uint32_t> words = {10, 20};
  buffer->SetData(std::span<const uint32_t>(words));
  auto* out = engine::RenderTexture::New(8, 4, 0, engine::RenderTextureFormat::R8);
  shader->SetInt("Add", 1);
  shader->SetBuffer(kernel, "In", buffer);
  shader->SetTexture(kernel, "Out", out);
  EXPECT_TRUE(shader->Dispatch(kernel, 2, 2, 3));
  EXPECT_EQ(ids.size(), 8u * 4u * 3u);
  EXPECT_EQ(seen, 96);
  EXPECT_TRUE(ids.contains({7, 3, 2}));
  EXPECT_EQ(out->GetPixel(7, 3).r, 17);
  EXPECT_EQ(shader->dispatchCount(), 1);
  // The other kernel has no function; an index past the kernels is refused.
  EXPECT_FALSE(shader->Dispatch(0, 1, 1, 1));
  EXPECT_FALSE(shader->Dispatch(5, 1, 1, 1));
  EXPECT_EQ(ids.size(), 96u);
  // A destroyed texture is no binding any more.
  engine::Object::DestroyImmediate(out);
  EXPECT_EQ(shader->GetTexture(kernel, "Out"), nullptr);
}

TEST_F(ComputeShaderTest, ARangeKernelRunsOnceADispatchWithItsThreadCounts) {
  std::vector<std::array<int, 3>> calls;
  engine::ComputeShader::RegisterKernel("Test/Range.compute", "Main", {1, 1, 1},
                                        [](const engine::ComputeKernelContext&, std::array<int, 3>) { FAIL(); });
  // The later registration replaces the per-thread one.
  engine::ComputeShader::RegisterKernelRange(
      "Test/Range.compute", "Main", {4, 2, 0}, [&](const engine::ComputeKernelContext& c, std::array<int, 3> threads) {
        calls.push_back(threads);
        EXPECT_EQ(c.GetInt("Add"), 3);
        EXPECT_NE(c.GetBuffer("In"), nullptr);
      });
  auto* shader = engine::ComputeShader::Create("Test/Range.compute", {"Main"});
  shader->SetInt("Add", 3);
  shader->SetBuffer(0, "In", engine::ComputeBuffer::Create(1, 4));
  EXPECT_TRUE(engine::ComputeShader::HasRegisteredKernel("Test/Range.compute", "Main"));
  EXPECT_TRUE(shader->Dispatch(0, 3, 5, 2));
  // No threads in a dimension: nothing runs, the dispatch still counts.
  EXPECT_TRUE(shader->Dispatch(0, 3, 0, 2));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::array<int, 3>{12, 10, 2}));
  EXPECT_EQ(shader->dispatchCount(), 2);
}

TEST_F(ComputeShaderTest, AnUploadKeepsItsImageApartFromLaterWrites) {
  auto* t = engine::Texture2D::Create(2, 1, engine::TextureFormat::R8, "t");
  EXPECT_TRUE(t->uploadedData().empty());
  t->GetPixelData()[0] = 9;
  t->Apply(false);
  t->GetPixelData()[0] = 3;
  EXPECT_EQ(t->uploadedData(), (std::vector<uint8_t>{9, 0}));
  EXPECT_EQ(t->GetRawTextureData()[0], 3);
  EXPECT_EQ(t->uploadCount(), 1);
}

}  // namespace
