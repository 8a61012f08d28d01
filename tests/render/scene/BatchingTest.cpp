// Runtime mesh batching: one end-of-frame rebuild per touched (material,
// group), buckets by the running vertex sum, reused combined objects, the
// group and material switches, the instancing exemption and the collection
// rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "render/scene/BatchManager.h"
#include "render/scene/BatchMark.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Fixture with one manager and one material. All objects made by the helpers share that material,
// so marks end up in the same combined mesh unless a test gives them different groups.
class BatchingTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    material = engine::Material::Create("stone", engine::Shader::Find("Unlit/Texture"));
    managerObject = GameObject::Create("scene");
    // The manager sits on an object of its own, which later serves as the parent of the combined
    // objects and is what a test destroys to run without a manager.
    manager = managerObject->AddComponent<BatchManager>();
  }

  // A mesh of n vertices (a fan of triangles), cached by size.
  engine::Mesh* MeshOf(int n) {
    // Each call makes a new mesh, so a test that wants several objects on the same mesh keeps the
    // pointer.
    auto* mesh = new engine::Mesh("m" + std::to_string(n));
    std::vector<Vector3> vertices(static_cast<size_t>(n));
    // x runs from 0 to 6 and starts again, so vertex 0 of every mesh lies at x = 0. The
    // world-space check further down relies on that.
    for (int i = 0; i < n; ++i) vertices[static_cast<size_t>(i)] = Vector3(static_cast<float>(i % 7), 0, 0);
    mesh->SetVertices(std::move(vertices));
    // One triangle is enough, as the batches are measured in vertices. It needs n to be at least
    // 3.
    mesh->SetTriangles({0, 1, 2});
    return mesh;
  }

  // An object showing mesh with the material, at x.
  GameObject* NewShown(const std::string& name, engine::Mesh* mesh, float x = 0.0f, GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name);
    // Parented without keeping the world position, so the local position set next is relative to
    // the parent.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(Vector3(x, 0, 0));
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
  }

  BatchMark* NewMark(engine::Mesh* mesh, float x = 0.0f) {
    // The mark comes last because it collects and hides the renderers as soon as it is added to an
    // active object.
    return NewShown("rock", mesh, x)->AddComponent<BatchMark>();
  }

  // The combined objects of the pair, active or not.
  std::vector<GameObject*> Combined(int group = 0) const {
    std::vector<GameObject*> out;
    // A pair that was never touched has no data and gives an empty list, so tests check the size
    // before they index into it.
    if (BatchManager::Data* data = manager->FindData(material, group)) {
      for (const auto& f : data->combined()) out.push_back(f->gameObject());
    }
    return out;
  }
  static int Vertices(GameObject* combined) {
    return combined->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount();
  }

  engine::Material* material = nullptr;
  GameObject* managerObject = nullptr;
  BatchManager* manager = nullptr;
};

TEST_F(BatchingTest, TenMarksInOneFrameMakeOneRebuildAndOneObject) {
  engine::Mesh* mesh = MeshOf(4);
  std::vector<BatchMark*> marks;
  for (int i = 0; i < 10; ++i) marks.push_back(NewMark(mesh, static_cast<float>(i)));
  // Ten marks share one pending refresh. Their own renderers are already off, while the combined
  // mesh first appears with the end of the frame.
  EXPECT_TRUE(manager->isChecking());
  EXPECT_EQ(manager->refreshCount(), 0) << "waits for the frame's end";
  for (auto* mark : marks) EXPECT_FALSE(mark->renders()[0]->enabled());
  Step();
  EXPECT_EQ(manager->refreshCount(), 1);
  ASSERT_EQ(Combined().size(), 1u);
  GameObject* combined = Combined()[0];
  // The name is made of the material's instance id, the group and the index of the object within
  // the pair, here group 0 and index 0.
  EXPECT_EQ(combined->Name(), "BatchMesh_" + std::to_string(material->InstanceId()) + "_0_0");
  EXPECT_EQ(combined->transform()->Parent(), managerObject->transform());
  EXPECT_EQ(Vertices(combined), 40);
  // World space: the last rock's vertices sit 9 to the right.
  const auto& v = combined->GetComponent<engine::MeshFilter>()->sharedMesh()->vertices();
  // Marks are combined in the order they were added, four vertices each, so index 36 = 9 * 4 is
  // the first vertex of the tenth rock: its own x of 0 plus the position 9.
  EXPECT_FLOAT_EQ(v[36].x, 9.0f);
  EXPECT_EQ(combined->GetComponent<engine::MeshRenderer>()->sharedMaterial(), material);
  Step(2);
  EXPECT_EQ(manager->refreshCount(), 1) << "nothing changed";
}

TEST_F(BatchingTest, BucketsFollowTheRunningVertexSum) {
  struct Case {
    std::vector<int> sizes;
    std::vector<int> objects;  // vertex count per combined object
  };
  // A bucket holds up to 65535 vertices, inclusive. 30000 + 35535 just fits; 40000 + 30000 = 70000
  // does not and opens a second object. A single mesh above the limit gets an object to itself,
  // and the 10 vertices after it start a new one.
  const std::vector<Case> cases = {
      {{40000, 30000}, {40000, 30000}},
      {{30000, 35535}, {65535}},
      {{70000}, {70000}},
      {{70000, 10}, {70000, 10}},
  };
  // Each case uses its own group, 1 to 4, so the marks of earlier cases stay out of its buckets.
  int group = 1;
  for (const Case& c : cases) {
    for (int n : c.sizes) NewMark(MeshOf(n))->SetGroupId(group);
    Step();
    std::vector<int> got;
    for (GameObject* combined : Combined(group)) got.push_back(Vertices(combined));
    EXPECT_EQ(got, c.objects) << "group " << group;
    ++group;
  }
  GameObject* big = Combined(3)[0];
  // Group 3 holds the single mesh of 70000 vertices, more than 16-bit indices can address. The
  // full bucket of 65535 in group 2 still manages with 16 bits.
  EXPECT_EQ(big->GetComponent<engine::MeshFilter>()->sharedMesh()->indexFormat(), engine::IndexFormat::UInt32);
  EXPECT_EQ(Combined(2)[0]->GetComponent<engine::MeshFilter>()->sharedMesh()->indexFormat(),
            engine::IndexFormat::UInt16);
}

TEST_F(BatchingTest, CombinedObjectsAreDeactivatedAndReusedByIndex) {
  // 40000 and 30000 together pass the limit, so the pair gets two objects: index 0 for a and index
  // 1 for b.
  BatchMark* a = NewMark(MeshOf(40000));
  BatchMark* b = NewMark(MeshOf(30000));
  a->gameObject()->SetLayer(4);
  b->gameObject()->SetLayer(6);
  Step();
  ASSERT_EQ(Combined().size(), 2u);
  GameObject* first = Combined()[0];
  // This object shows the mesh of a, whose layer is 4, yet it carries the layer of b, so the layer
  // is chosen over the whole pair and not per bucket.
  EXPECT_EQ(first->layer(), 6) << "the layer of the last source visited";
  a->gameObject()->SetActive(false);
  b->gameObject()->SetActive(false);
  Step();
  ASSERT_EQ(Combined().size(), 2u);
  // With no marks left the objects are switched off but kept in the list, ready for the next
  // rebuild.
  EXPECT_FALSE(Combined()[0]->activeSelf());
  EXPECT_FALSE(Combined()[1]->activeSelf());
  b->gameObject()->SetLayer(9);
  b->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(Combined()[0], first) << "reused";
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(Combined()[1]->activeSelf());
  // Buckets are filled from index 0 again, so the mesh of b now moves into the object that held a,
  // and the second object stays off.
  EXPECT_EQ(Vertices(first), 30000);
  EXPECT_EQ(first->layer(), 6) << "kept the layer it was made with";
}

TEST_F(BatchingTest, GroupChangesRebuildBothGroupsAndClearingLeavesTheObjectUnseen) {
  engine::Mesh* mesh = MeshOf(3);
  BatchMark* stay = NewMark(mesh);
  BatchMark* moved = NewMark(mesh, 2.0f);
  Step();
  EXPECT_EQ(Vertices(Combined(0)[0]), 6);
  const int before = manager->refreshCount();
  moved->SetGroupId(5);
  // The group it left and the group it joined both need a rebuild: one to drop the mesh, the other
  // to take it in.
  EXPECT_EQ(manager->dirtyPairCount(), 2);
  Step();
  // The counter goes up per rebuilt pair and not per frame, so a single frame adds 2 here. It is
  // compared with the value from before because the first frame already counted.
  EXPECT_EQ(manager->refreshCount(), before + 2) << "groups 0 and 5";
  EXPECT_EQ(Vertices(Combined(0)[0]), 3);
  EXPECT_EQ(Vertices(Combined(5)[0]), 3);

  // Clearing the group disables the mark without giving the renderer back, so the object is drawn
  // neither by itself nor through a combined mesh.
  moved->ClearGroupId();
  Step();
  EXPECT_FALSE(moved->enabled());
  EXPECT_FALSE(moved->renders()[0]->enabled());
  EXPECT_FALSE(Combined(5)[0]->activeSelf());
  EXPECT_EQ(Vertices(Combined(0)[0]), 3) << "not in group 0 either";
  (void)stay;
}

TEST_F(BatchingTest, ReplacedMaterialsShowTheObjectAloneUntilReduced) {
  engine::Mesh* mesh = MeshOf(3);
  BatchMark* mark = NewMark(mesh);
  NewMark(mesh, 1.0f);
  Step();
  auto* highlight = engine::Material::Create("highlight", engine::Shader::Find("Unlit/Texture"));
  // The replacement takes the mark out of the batch and turns its own renderer on again, so the
  // combined mesh drops from 6 vertices to the 3 of the other rock.
  mark->ReplaceMaterial(highlight, true);
  Step();
  EXPECT_TRUE(mark->renders()[0]->enabled());
  EXPECT_EQ(mark->renders()[0]->sharedMaterial(), highlight);
  EXPECT_EQ(Vertices(Combined()[0]), 3) << "left the combined mesh";
  mark->ReductionMaterial(true);
  Step();
  EXPECT_FALSE(mark->renders()[0]->enabled());
  // The original material is back on the renderer, which puts the mark into its old pair again.
  EXPECT_EQ(mark->renders()[0]->sharedMaterial(), material);
  EXPECT_EQ(Vertices(Combined()[0]), 6) << "batched again";
}

TEST_F(BatchingTest, CollectionSkipsShadowNodesAndOtherMarksAndTheExemptionKeepsRenderers) {
  engine::Mesh* mesh = MeshOf(3);
  GameObject* root = NewShown("house", mesh);
  // Only the node whose name ends in "_shadow" is passed over, not its children: "beneath" is
  // still collected. The plain name "Shadow" does not count as a shadow node.
  GameObject* shadow = NewShown("house_shadow", mesh, 0, root);
  NewShown("beneath", mesh, 0, shadow);
  NewShown("Shadow", mesh, 0, root);
  GameObject* own = NewShown("chimney", mesh, 0, root);
  own->AddComponent<BatchMark>();
  auto* hidden = new engine::Mesh("not readable");
  hidden->SetReadable(false);
  NewShown("unreadable", hidden, 0, root);
  // Added once the whole tree stands, since the children are collected when the mark starts.
  auto* mark = root->AddComponent<BatchMark>();
  // house, "beneath", "Shadow"; not the shadow node, the chimney or the unreadable mesh.
  EXPECT_EQ(mark->meshs().size(), 3u);
  EXPECT_TRUE(shadow->GetComponent<engine::MeshRenderer>()->enabled());
  Step();
  // Four meshes of 3 vertices: house, "beneath", "Shadow" and the chimney, which share material
  // and group although they come from two marks.
  EXPECT_EQ(Vertices(Combined()[0]), 12) << "the chimney batches by its own mark";

  Lumora::GameFramework::GameConfig::SupportInstancing = true;
  GameObject* exempt = NewShown("tree", mesh);
  // Kept inactive while the mark is added, so the exemption flag is set before the mark starts and
  // reads it.
  exempt->SetActive(false);
  auto* exemptMark = exempt->AddComponent<BatchMark>();
  exemptMark->m_isCheckGPUInstancing = true;
  exempt->SetActive(true);
  Step();
  EXPECT_TRUE(exempt->GetComponent<engine::MeshRenderer>()->enabled());
  // Still 12, so the tree is not batched while its own renderer keeps drawing it.
  EXPECT_EQ(Vertices(Combined()[0]), 12);
  // The setting is static and would carry over into later tests.
  Lumora::GameFramework::GameConfig::SupportInstancing = false;

  // Without a manager a mark still hides its renderers.
  engine::Object::DestroyImmediate(managerObject);
  EXPECT_EQ(BatchManager::Instance(), nullptr);
  BatchMark* orphan = NewMark(mesh);
  EXPECT_FALSE(orphan->renders()[0]->enabled());
}

TEST_F(BatchingTest, ADisabledManagerCancelsItsRefreshAndResumesWhenEnabled) {
  NewMark(MeshOf(3));
  // The new mark has already asked for a refresh. Disabling the manager cancels that wait, but the
  // pair stays marked as changed.
  manager->SetEnabled(false);
  EXPECT_FALSE(manager->isChecking());
  Step();
  EXPECT_EQ(manager->refreshCount(), 0);
  // Enabling finds the changed pair and starts the wait again, so the mark needs no second touch
  // to be batched.
  manager->SetEnabled(true);
  EXPECT_TRUE(manager->isChecking());
  Step();
  EXPECT_EQ(manager->refreshCount(), 1);
  EXPECT_EQ(Vertices(Combined()[0]), 3);
}

}  // namespace
