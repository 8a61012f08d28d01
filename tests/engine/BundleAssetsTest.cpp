// Assets read out of bundles by type, one object per entry and kind, their
// destruction with the bundle, scenes made loadable by opening a bundle, the
// asynchronous operations (reported at the end of the frame, forced by
// reading the result) and shader placeholders.
#include "engine/BundleAssets.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "common/EngineFixture.h"
#include "engine/AssetBundle.h"
#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ResourceAssets.h"
#include "engine/Scene.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/video/VideoClip.h"

namespace {

using namespace engine;

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Png(int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  const std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 90);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

class BundleAssetsTest : public testing_support::EngineTest {
 protected:
  std::shared_ptr<AssetBundle> Open(AssetBundleBuilder& builder, uint64_t offset = 7) {
    path = (m_dir.Path() / "b.bundle").string();
    EXPECT_TRUE(builder.WriteToFile(path, offset));
    return BundleAssets::LoadFromFile(path, offset);
  }
  static AssetBundleBuilder Content() {
    AssetBundleBuilder b;
    b.Add("note", AssetType::Text, Bytes("text"));
    b.Add("blob", AssetType::Bytes, Bytes("\x01\x02"));
    b.Add("config", AssetType::DataAsset, Bytes(R"({"a": 1})"));
    b.Add("panel", AssetType::Template, Bytes(R"({"name": "Panel", "children": [{"name": "Child"}]})"));
    b.Add("icon", AssetType::Texture, Png(8, 4));
    b.Add("bad", AssetType::Texture, Bytes("not a png"));
    b.Add("ui", AssetType::DataAsset, Bytes(R"({"kind": "Shader", "name": "UI/Default", "properties": ["_MainTex"]})"));
    b.Add("blur", AssetType::DataAsset, Bytes(R"({"kind": "ComputeShader", "name": "Blur", "kernels": ["A", "B"]})"));
    b.Add("level", AssetType::Scene, Bytes(R"({"roots": [{"name": "Ground",
        "components": [{"type": "SpriteRenderer", "sprite": null, "sortingOrder": 2}]}]})"));
    return b;
  }
  std::string path;
};

TEST_F(BundleAssetsTest, EntriesReadAsTheTypeAskedForAndOnlyAsThat) {
  AssetBundleBuilder builder = Content();
  auto bundle = Open(builder);
  ASSERT_TRUE(bundle);
  struct Case {
    const char* name;
    std::type_index type;
    bool found;
  };
  const Case cases[] = {
      {"note", typeid(TextAsset), true},   {"blob", typeid(TextAsset), true},    {"note", typeid(DataAsset), false},
      {"config", typeid(DataAsset), true}, {"config", typeid(Shader), false},    {"panel", typeid(Template), true},
      {"panel", typeid(TextAsset), false}, {"icon", typeid(Texture2D), true},    {"icon", typeid(Sprite), true},
      {"bad", typeid(Texture2D), false},   {"ui", typeid(Shader), true},         {"ui", typeid(DataAsset), true},
      {"blur", typeid(ComputeShader), true}, {"blur", typeid(Shader), false},    {"level", typeid(Object), false},
      {"none", typeid(Object), false},     {"note", typeid(GameObject), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BundleAssets::LoadAsset(bundle, c.name, c.type) != nullptr, c.found) << c.name;
  }
  // Object takes the entry's own kind.
  EXPECT_NE(dynamic_cast<Shader*>(BundleAssets::LoadAsset(bundle, "ui", typeid(Object))), nullptr);
  EXPECT_NE(dynamic_cast<DataAsset*>(BundleAssets::LoadAsset(bundle, "config", typeid(Object))), nullptr);
  EXPECT_TRUE(m_log.Contains("texture 'bad' is not a valid PNG image"));

  auto* sprite = BundleAssets::LoadAsset<Sprite>(bundle, "icon");
  EXPECT_EQ(sprite->texture(), BundleAssets::LoadAsset<Texture2D>(bundle, "icon"));  // one texture
  EXPECT_EQ(sprite->rect().width, 8.0f);
  EXPECT_EQ(sprite->pivot().y, 2.0f);
  EXPECT_EQ(BundleAssets::LoadAsset<TextAsset>(bundle, "note")->text(), "text");
  EXPECT_EQ(BundleAssets::LoadAsset<DataAsset>(bundle, "config")->data()["a"], 1);
  EXPECT_EQ(BundleAssets::LoadAllAssets(bundle, typeid(Shader)).size(), 1u);
  EXPECT_EQ(BundleAssets::TypeByName("Sprite"), std::type_index(typeid(Sprite)));
  EXPECT_EQ(BundleAssets::TypeByName(""), std::type_index(typeid(Object)));
  // References in templates name materials and meshes too.
  EXPECT_EQ(BundleAssets::TypeByName("Material"), std::type_index(typeid(Material)));
  EXPECT_EQ(BundleAssets::TypeByName("Mesh"), std::type_index(typeid(Mesh)));
  EXPECT_FALSE(BundleAssets::TypeByName("Camera"));
}

TEST_F(BundleAssetsTest, MeshDescriptionsReadAsMeshes) {
  AssetBundleBuilder b;
  b.Add("tile", AssetType::DataAsset,
        Bytes(R"({"kind": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "uv": [[0, 0], [1, 0], [0, 1]],
                  "triangles": [0, 2, 1]})"));
  b.Add("broken", AssetType::DataAsset, Bytes(R"({"kind": "Mesh", "vertices": [[0, 0]]})"));
  auto bundle = Open(b);
  auto* mesh = BundleAssets::LoadAsset<Mesh>(bundle, "tile");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount(), 3);
  EXPECT_EQ(mesh->uv()[1], Vector2(1, 0));
  EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(BundleAssets::LoadAsset<Mesh>(bundle, "tile"), mesh) << "made once";
  EXPECT_NE(BundleAssets::LoadAsset<DataAsset>(bundle, "tile"), nullptr) << "its description, as a material's reads";
  EXPECT_EQ(BundleAssets::LoadAsset<Mesh>(bundle, "broken"), nullptr);
  EXPECT_TRUE(m_log.Contains("mesh 'broken' is not a valid mesh description"));
}

// A data type of an upper layer, made from its entry's JSON.
class Scores final : public Asset {
 public:
  int best = 0;

 private:
  friend class Asset;
  explicit Scores(std::string name) : Asset(std::move(name)) {}
};

TEST_F(BundleAssetsTest, RegisteredDataTypesReadFromDataEntriesOnceAndGoWithTheirBundle) {
  int made = 0;
  BundleAssets::RegisterDataType("Scores", typeid(Scores), [&made](const std::string& name, const Json& data) -> Object* {
    if (!data.contains("best")) return nullptr;
    ++made;
    auto* scores = Asset::Create<Scores>(name);
    scores->best = data["best"].get<int>();
    return scores;
  });
  EXPECT_EQ(BundleAssets::TypeByName("Scores"), std::type_index(typeid(Scores)));
  AssetBundleBuilder b;
  b.Add("scores", AssetType::DataAsset, Bytes(R"({"best": 12})"));
  b.Add("other", AssetType::DataAsset, Bytes(R"({"worst": 1})"));
  b.Add("text", AssetType::Text, Bytes(R"({"best": 3})"));
  b.Add("ui", AssetType::DataAsset, Bytes(R"({"kind": "Shader", "name": "UI/Scores", "properties": []})"));
  auto bundle = Open(b);
  auto* scores = BundleAssets::LoadAsset<Scores>(bundle, "scores");
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(scores->best, 12);
  EXPECT_EQ(BundleAssets::LoadAsset<Scores>(bundle, "scores"), scores);
  EXPECT_EQ(made, 1);
  EXPECT_NE(BundleAssets::LoadAsset<DataAsset>(bundle, "scores"), nullptr) << "the entry still reads as data";
  EXPECT_EQ(BundleAssets::LoadAsset<Scores>(bundle, "other"), nullptr);
  EXPECT_EQ(BundleAssets::LoadAsset<Scores>(bundle, "text"), nullptr);
  EXPECT_EQ(BundleAssets::LoadAsset<Scores>(bundle, "ui"), nullptr);
  EXPECT_EQ(BundleAssets::LoadAllAssets(bundle, typeid(Scores)).size(), 1u);
  Ref<Scores> held(scores);
  BundleAssets::Unload(bundle, true);
  EXPECT_EQ(held.Get(), nullptr);
  BundleAssets::RegisterDataType("Scores", typeid(Scores), nullptr);
}

TEST_F(BundleAssetsTest, VideoClipDescriptionsReadAsClips) {
  AssetBundleBuilder b;
  b.Add("intro", AssetType::DataAsset, Bytes(R"({"kind": "VideoClip", "width": 1920, "height": 1080, "length": 2.5})"));
  b.Add("flat", AssetType::DataAsset, Bytes(R"({"kind": "VideoClip", "width": 0, "height": 1080, "length": 1})"));
  b.Add("endless", AssetType::DataAsset, Bytes(R"({"kind": "VideoClip", "width": 4, "height": 4, "length": -1})"));
  auto bundle = Open(b);
  auto* clip = BundleAssets::LoadAsset<VideoClip>(bundle, "intro");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->width(), 1920);
  EXPECT_EQ(clip->height(), 1080);
  EXPECT_DOUBLE_EQ(clip->length(), 2.5);
  EXPECT_EQ(BundleAssets::LoadAsset<VideoClip>(bundle, "intro"), clip) << "made once";
  EXPECT_EQ(BundleAssets::LoadAsset(bundle, "intro", typeid(Object)), clip) << "its own kind";
  EXPECT_EQ(BundleAssets::LoadAsset<VideoClip>(bundle, "flat"), nullptr);
  EXPECT_TRUE(m_log.Contains("video clip 'flat' needs a positive width and height"));
  EXPECT_EQ(BundleAssets::LoadAsset<VideoClip>(bundle, "endless"), nullptr);
  EXPECT_EQ(BundleAssets::TypeByName("VideoClip"), std::type_index(typeid(VideoClip)));
}

TEST_F(BundleAssetsTest, ObjectsAreMadeOnceAndGoWithTheirBundle) {
  AssetBundleBuilder builder = Content();
  auto bundle = Open(builder);
  auto* note = BundleAssets::LoadAsset<TextAsset>(bundle, "note");
  EXPECT_EQ(BundleAssets::LoadAsset<TextAsset>(bundle, "note"), note);
  auto* sprite = BundleAssets::LoadAsset<Sprite>(bundle, "icon");
  EXPECT_EQ(BundleAssets::LoadedObjectCount(bundle), 3u);  // note, the texture and its sprite
  Ref<TextAsset> heldNote(note);
  Ref<Sprite> heldSprite(sprite);
  BundleAssets::Unload(bundle, false);  // closes; the objects stay
  EXPECT_FALSE(bundle->IsLoaded());
  EXPECT_TRUE(heldNote);
  EXPECT_EQ(BundleAssets::LoadAsset<TextAsset>(bundle, "note"), nullptr);

  auto again = BundleAssets::LoadFromFile(path, 7);
  auto* other = BundleAssets::LoadAsset<TextAsset>(again, "note");
  EXPECT_NE(other, note);
  Ref<TextAsset> heldOther(other);
  BundleAssets::Unload(again, true);
  EXPECT_FALSE(heldOther);
  EXPECT_TRUE(heldNote);  // made from the first opening
  EXPECT_EQ(BundleAssets::LoadedObjectCount(again), 0u);
}

TEST_F(BundleAssetsTest, OpeningABundleMakesItsScenesLoadable) {
  AssetBundleBuilder builder = Content();
  auto bundle = Open(builder);
  ASSERT_TRUE(SceneManager::HasScene("level"));
  ASSERT_TRUE(SceneManager::LoadScene("level"));
  Step();
  Scene* scene = SceneManager::GetSceneByName("level");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->GetRootGameObjects().size(), 1u);
  auto* renderer = scene->GetRootGameObjects()[0]->GetComponent<SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sortingOrder(), 2);

  // After the bundle is gone the scene cannot be built any more.
  BundleAssets::Unload(bundle, true);
  SceneManager::LoadScene("level");
  Step();
  EXPECT_TRUE(m_log.Contains("scene 'level': its bundle has been unloaded"));
}

TEST_F(BundleAssetsTest, OperationsReportOnceAtTheEndOfTheFrameAndAreForcedByTheirResult) {
  AssetBundleBuilder builder = Content();
  builder.WriteToFile((m_dir.Path() / "async.bundle").string(), 3);
  int reports = 0;
  auto open = AssetBundleCreateRequest::LoadFromFileAsync((m_dir.Path() / "async.bundle").string(), 3);
  open->completed = [&](AsyncOperation& op) {
    ++reports;
    EXPECT_TRUE(op.isDone());
  };
  EXPECT_FALSE(open->isDone());
  EXPECT_EQ(AsyncOperation::PendingCount(), 1u);
  Step();
  EXPECT_EQ(reports, 1);
  ASSERT_TRUE(open->assetBundle());

  // Forced: the result is there at once; the report still comes with the frame, once.
  auto read = AssetBundleRequest::LoadAssetAsync(open->assetBundle(), "note", typeid(TextAsset));
  int readReports = 0;
  read->completed = [&](AsyncOperation&) { ++readReports; };
  ASSERT_NE(read->asset(), nullptr);
  EXPECT_TRUE(read->isDone());
  EXPECT_EQ(readReports, 0);
  Step();
  Step();
  EXPECT_EQ(readReports, 1);
  EXPECT_EQ(AsyncOperation::PendingCount(), 0u);

  auto missing = AssetBundleCreateRequest::LoadFromFileAsync((m_dir.Path() / "none.bundle").string(), 0);
  EXPECT_EQ(missing->assetBundle(), nullptr);
  EXPECT_FALSE(missing->error().empty());

  // Built-in resources: one object per name until unused assets are unloaded.
  std::filesystem::create_directories(m_dir.Path() / "packaged" / "Resources");
  std::ofstream(m_dir.Path() / "packaged" / "Resources" / "motd.txt") << "hello";
  auto resource = ResourceRequest::LoadAsync("motd");
  Step();
  Object* motd = resource->asset();
  ASSERT_NE(motd, nullptr);
  EXPECT_EQ(ResourceAssets::Load("motd"), motd);
  EXPECT_EQ(ResourceAssets::Load("absent"), nullptr);
  Ref<Object> held(motd);
  EXPECT_EQ(ResourceAssets::UnloadUnusedAssets(), 1);
  EXPECT_FALSE(held);
  const int collections = ResourceAssets::GarbageCollectCount();
  ResourceAssets::GarbageCollect();
  EXPECT_EQ(ResourceAssets::GarbageCollectCount(), collections + 1);
}

TEST_F(BundleAssetsTest, ABundleOpensFromMemoryLikeAFileScenesIncluded) {
  int reports = 0;
  auto open = AssetBundleCreateRequest::LoadFromMemoryAsync(Content().Build(5), 5);
  open->completed = [&](AsyncOperation&) { ++reports; };
  EXPECT_FALSE(open->isDone());
  Step();
  EXPECT_EQ(reports, 1);
  const std::shared_ptr<AssetBundle> bundle = open->assetBundle();
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->Name(), "");
  auto* note = BundleAssets::LoadAsset<TextAsset>(bundle, "note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), "text");
  EXPECT_TRUE(SceneManager::HasScene("level"));
  BundleAssets::Unload(bundle, true);
  EXPECT_FALSE(bundle->LoadAsset("note"));

  // Bytes that are no bundle: none, with the reason, also when forced before the frame.
  const std::vector<uint8_t> junk = Bytes("no bundle here, not even a header");
  auto refused = AssetBundleCreateRequest::LoadFromMemoryAsync(junk);
  EXPECT_EQ(refused->assetBundle(), nullptr);
  EXPECT_FALSE(refused->error().empty());
  EXPECT_EQ(BundleAssets::LoadFromMemory(junk, 40), nullptr);
}

TEST_F(BundleAssetsTest, ShadersAreFoundByNameWhileTheyLive) {
  Shader* first = Shader::Create("Custom/Water", {"_Depth"}, {"FOAM"});
  Shader* second = Shader::Create("Custom/Water");
  EXPECT_EQ(Shader::Find("Custom/Water"), first);  // the earliest made
  EXPECT_TRUE(first->HasProperty("_Depth"));
  EXPECT_FALSE(first->HasProperty("_Other"));
  Object::DestroyImmediate(first);
  EXPECT_EQ(Shader::Find("Custom/Water"), second);
  second->SetName("Renamed");
  EXPECT_EQ(Shader::Find("Custom/Water"), second);  // known by the name it was made with
  Object::DestroyImmediate(second);
  EXPECT_EQ(Shader::Find("Custom/Water"), nullptr);

  EXPECT_EQ(Shader::FromJson(Json::parse(R"({"kind": "Shader"})")), nullptr);  // a name is needed
  ComputeShader* cs = ComputeShader::Create("Blur", {"H", "V"});
  EXPECT_EQ(cs->FindKernel("V"), 1);
  EXPECT_EQ(cs->FindKernel("X"), -1);
  EXPECT_TRUE(m_log.Contains("compute shader 'Blur' has no kernel 'X'"));
  auto* variants = ShaderVariantCollection::FromJson(
      "v", Json::parse(R"({"kind": "ShaderVariantCollection", "variants": [{"shader": "A"}, {"keywords": []}]})"));
  ASSERT_NE(variants, nullptr);
  EXPECT_EQ(variants->variantCount(), 1);
  EXPECT_FALSE(variants->isWarmedUp());
  variants->WarmUp();
  EXPECT_TRUE(variants->isWarmedUp());
}

}  // namespace
