// Property blocks by property id: the same values as by name both ways, and
// an id no name was given is ignored.
#include "engine/render/MaterialPropertyBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Shader.h"

namespace {

using namespace engine;

// One kind of property value, with a way to store it and a way to check it. The first test runs
// each case on a fresh block, once storing by id and once by name, and the check then reads
// through both paths, so an id and its name must share one entry. The other tests cover what the
// shared entry implies for array lengths, and ids that belong to no name.
struct IdCase {
  const char* what;
  // Sets the value through one path: by id when byId, else by name.
  std::function<void(MaterialPropertyBlock&, bool byId)> set;
  // True when the value reads back through both paths.
  std::function<bool(const MaterialPropertyBlock&)> readsBack;
};

int Id(const char* name) { return Shader::PropertyToID(name); }

TEST(MaterialPropertyBlockIdTest, IdsAndNamesReachTheSameValues) {
  const Vector4 v(1, 2, 3, 4);
  const Matrix4x4 m = Matrix4x4::Translate(Vector3(5, 6, 7));
  const float floats[3] = {0.5f, 1.5f, 2.5f};
  const Vector4 vectors[2] = {Vector4(1, 0, 0, 1), Vector4(0, 1, 0, 1)};
  const Matrix4x4 matrices[2] = {Matrix4x4::Scale(Vector3(2, 2, 2)), m};
  // The vector, matrix and array cases capture the locals above by reference, so they may only run
  // while this test is still on the stack.
  const IdCase cases[] = {
      {"float",
       [](MaterialPropertyBlock& b, bool byId) { byId ? b.SetFloat(Id("_IdF"), 0.25f) : b.SetFloat("_IdF", 0.25f); },
       [](const MaterialPropertyBlock& b) { return b.GetFloat("_IdF") == 0.25f && b.GetFloat(Id("_IdF")) == 0.25f; }},
      {"int", [](MaterialPropertyBlock& b, bool byId) { byId ? b.SetInt(Id("_IdI"), 7) : b.SetInt("_IdI", 7); },
       [](const MaterialPropertyBlock& b) { return b.GetInt("_IdI") == 7 && b.GetInt(Id("_IdI")) == 7; }},
      {"vector", [&](MaterialPropertyBlock& b, bool byId) { byId ? b.SetVector(Id("_IdV"), v) : b.SetVector("_IdV", v); },
       [&](const MaterialPropertyBlock& b) { return b.GetVector("_IdV") == v && b.GetVector(Id("_IdV")) == v; }},
      {"matrix", [&](MaterialPropertyBlock& b, bool byId) { byId ? b.SetMatrix(Id("_IdM"), m) : b.SetMatrix("_IdM", m); },
       [&](const MaterialPropertyBlock& b) { return b.GetMatrix("_IdM") == m && b.GetMatrix(Id("_IdM")) == m; }},
      {"float array",
       [&](MaterialPropertyBlock& b, bool byId) {
         byId ? b.SetFloatArray(Id("_IdFA"), floats, 3) : b.SetFloatArray("_IdFA", floats, 3);
       },
       [&](const MaterialPropertyBlock& b) {
         // The size is tested first so that index 2 is not read from a shorter array. The last
         // line compares addresses: both getters must return a reference to the same stored array,
         // and equal copies would fail.
         return b.GetFloatArray("_IdFA").size() == 3 && b.GetFloatArray("_IdFA")[2] == 2.5f &&
                &b.GetFloatArray(Id("_IdFA")) == &b.GetFloatArray("_IdFA");
       }},
      {"vector array",
       [&](MaterialPropertyBlock& b, bool byId) {
         byId ? b.SetVectorArray(Id("_IdVA"), vectors, 2) : b.SetVectorArray("_IdVA", vectors, 2);
       },
       [&](const MaterialPropertyBlock& b) {
         return b.GetVectorArray("_IdVA").size() == 2 && b.GetVectorArray("_IdVA")[1] == vectors[1] &&
                &b.GetVectorArray(Id("_IdVA")) == &b.GetVectorArray("_IdVA");
       }},
      {"matrix array",
       [&](MaterialPropertyBlock& b, bool byId) {
         byId ? b.SetMatrixArray(Id("_IdMA"), matrices, 2) : b.SetMatrixArray("_IdMA", matrices, 2);
       },
       [&](const MaterialPropertyBlock& b) {
         // Slot 1 holds m while slot 0 holds a scale, so a copy that stopped after the first
         // matrix, or repeated it, would fail.
         return b.GetMatrixArray("_IdMA").size() == 2 && b.GetMatrixArray("_IdMA")[1] == m &&
                &b.GetMatrixArray(Id("_IdMA")) == &b.GetMatrixArray("_IdMA");
       }},
  };
  for (const IdCase& c : cases) {
    for (const bool byId : {true, false}) {
      // A new block for each run, otherwise a value stored by id would still be there and hide a
      // broken store by name.
      MaterialPropertyBlock block;
      c.set(block, byId);
      EXPECT_TRUE(c.readsBack(block)) << c.what << (byId ? " set by id" : " set by name");
    }
  }
}

TEST(MaterialPropertyBlockIdTest, ArraysSetByIdKeepTheirLengthLikeByName) {
  MaterialPropertyBlock block;
  const float three[3] = {1, 2, 3};
  const float one[1] = {9};
  block.SetFloatArray("_IdKeep", three, 3);
  // Stored by name first and by id second, so the id path has to find the existing array. The
  // result is 9, 2, 3: only the front is replaced.
  block.SetFloatArray(Id("_IdKeep"), one, 1);
  ASSERT_EQ(block.GetFloatArray("_IdKeep").size(), 3u);
  EXPECT_EQ(block.GetFloatArray("_IdKeep")[0], 9.0f);
  EXPECT_EQ(block.GetFloatArray("_IdKeep")[2], 3.0f);
}

TEST(MaterialPropertyBlockIdTest, AnIdNoNameWasGivenIsIgnored) {
  // One id below zero and one, 1073741824, far above those handed out here. 1 << 30 still fits a
  // 32-bit int.
  const int unknown[] = {-1, 1 << 30};
  const Vector4 v(1, 2, 3, 4);
  const float floats[2] = {1, 2};
  for (const int id : unknown) {
    MaterialPropertyBlock block;
    block.SetFloat(id, 1.0f);
    block.SetVector(id, v);
    block.SetMatrix(id, Matrix4x4::Scale(Vector3(2, 2, 2)));
    block.SetFloatArray(id, floats, 2);
    // The address of a single vector serves as an array of length 1.
    block.SetVectorArray(id, &v, 1);
    // Checked before the getters, so it shows that the setters stored nothing, not even an entry
    // for the id.
    EXPECT_TRUE(block.isEmpty()) << id;
    // Reading gives the same defaults as a property that was never set: zero, the zero vector, the
    // identity matrix and empty arrays.
    EXPECT_EQ(block.GetFloat(id), 0.0f);
    EXPECT_EQ(block.GetVector(id), Vector4::Zero());
    EXPECT_EQ(block.GetMatrix(id), Matrix4x4::Identity());
    EXPECT_TRUE(block.GetFloatArray(id).empty());
    EXPECT_TRUE(block.GetVectorArray(id).empty());
    EXPECT_TRUE(block.GetMatrixArray(id).empty());
    // Nor does it reach a value stored under the empty name.
    block.SetFloat("", 5.0f);
    // The block is no longer empty at this point, and the unknown id must still read the default
    // and not the 5.
    EXPECT_EQ(block.GetFloat(id), 0.0f) << id;
  }
}

}  // namespace
