#include "fx/sprite/RenderPathLine.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/render/MeshFilter.h"

namespace Lumora::GameFramework {

using engine::Vector2;
using engine::Vector3;

// --- PathLineStrip --------------------------------------------------------------

void PathLineStrip::StampTimes(float time, float lengthRatio, float& t0, float& t1) {
  const float now = engine::Time::TimeSinceLevelLoad();
  // This form stays finite for a zero-length strip.
  t0 = now - time * lengthRatio / (1.0f - lengthRatio);
  t1 = now + time;
}

void PathLineStrip::InitStrip(Scratch& sc, engine::Transform* t, engine::Mesh* mesh, float posStartx,
                              float posStartz, float posEndx, float posEndz, float posY, const engine::Color& color,
                              float speed, float time, float lengthRatio, float width) {
  m_color = engine::Color(color.r, color.g, color.b, speed);
  m_speed = speed;
  const float dx = posEndx - posStartx;
  const float dz = posEndz - posStartz;
  if (t) {
    t->SetLocalPosition(Vector3(posStartx, posY, posStartz));
    t->SetLocalRotation(engine::Quaternion::Euler(0.0f, -std::atan2(dz, dx) * engine::Mathf::Rad2Deg, 0.0f));
  }
  const float length = std::sqrt(dx * dx + dz * dz);
  const float half = width / 2.0f;
  sc.vertices[0] = Vector3(0.0f, 0.0f, -half);
  sc.vertices[1] = Vector3(length, 0.0f, -half);
  sc.vertices[2] = Vector3(0.0f, 0.0f, half);
  sc.vertices[3] = Vector3(length, 0.0f, half);
  m_uvx = length / width;
  sc.uvs[0] = Vector2(0.0f, 0.0f);
  sc.uvs[1] = Vector2(m_uvx, 0.0f);
  sc.uvs[2] = Vector2(0.0f, 1.0f);
  sc.uvs[3] = Vector2(m_uvx, 1.0f);
  float t0 = 0.0f, t1 = 0.0f;
  StampTimes(time, lengthRatio, t0, t1);
  sc.uv2s[0] = sc.uv2s[2] = Vector2(t0, 0.0f);
  sc.uv2s[1] = sc.uv2s[3] = Vector2(t1, 0.0f);
  for (auto& c : sc.colors) c = m_color;
  if (!mesh) return;
  mesh->Clear();
  mesh->SetVertices(sc.vertices);
  mesh->SetUVs(sc.uvs);
  mesh->SetUV2s(sc.uv2s);
  mesh->SetColors(sc.colors);
  mesh->SetTriangles(sc.triangles);
  mesh->RecalculateNormals();
}

void PathLineStrip::SetSpeedStrip(Scratch& sc, engine::Mesh* mesh, float speed, float time, float lengthRatio) {
  m_speed = speed;
  m_color.a = m_pause ? 0.0f : speed;
  RefreshColorStrip(sc, mesh);
  float t0 = 0.0f, t1 = 0.0f;
  StampTimes(time, lengthRatio, t0, t1);
  sc.uv2s[0] = sc.uv2s[2] = Vector2(t0, 0.0f);
  sc.uv2s[1] = sc.uv2s[3] = Vector2(t1, 0.0f);
  RefreshUV2Strip(sc, mesh);
}

void PathLineStrip::SetColorStrip(Scratch& sc, engine::Mesh* mesh, const engine::Color& color) {
  m_color.r = color.r;
  m_color.g = color.g;
  m_color.b = color.b;
  RefreshColorStrip(sc, mesh);
}

void PathLineStrip::SetPauseStrip(bool pause) {
  m_pause = pause;
  m_color.a = pause ? 0.0f : m_speed;
}

void PathLineStrip::RefreshColorStrip(Scratch& sc, engine::Mesh* mesh) {
  for (auto& c : sc.colors) c = m_color;
  if (mesh) mesh->SetColors(sc.colors);
}

void PathLineStrip::RefreshUV2Strip(Scratch& sc, engine::Mesh* mesh) {
  if (mesh) mesh->SetUV2s(sc.uv2s);
}

// --- RenderPathLine ---------------------------------------------------------------

PathLineStrip::Scratch& RenderPathLine::scratch() {
  static Scratch s;
  return s;
}

void RenderPathLine::DoInit() {
  auto* m = new engine::Mesh("RenderPathLine");
  m_mesh = m;
  if (auto* filter = gameObject()->GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(m);
}

void RenderPathLine::DoShut() {
  if (engine::Mesh* m = m_mesh.Get()) engine::Object::Destroy(m);
  m_mesh.Reset();
}

void RenderPathLine::Init(float posStartx, float posStartz, float posEndx, float posEndz, float posY,
                          const engine::Color& color, float speed, float time, float lengthRatio, float width) {
  InitStrip(scratch(), transform(), m_mesh.Get(), posStartx, posStartz, posEndx, posEndz, posY, color, speed, time,
            lengthRatio, width);
}

void RenderPathLine::SetSpeed(float speed, float time, float lengthRatio) {
  SetSpeedStrip(scratch(), m_mesh.Get(), speed, time, lengthRatio);
}

void RenderPathLine::SetColor(const engine::Color& color) { SetColorStrip(scratch(), m_mesh.Get(), color); }
void RenderPathLine::RefreshColor() { RefreshColorStrip(scratch(), m_mesh.Get()); }
void RenderPathLine::RefreshUV2() { RefreshUV2Strip(scratch(), m_mesh.Get()); }

// --- RenderPathLineEx -------------------------------------------------------------

PathLineStrip::Scratch& RenderPathLineEx::scratch() {
  static Scratch s;
  return s;
}

void RenderPathLineEx::Create(engine::GameObject* lineGameObject) {
  if (!lineGameObject) return;
  m_lineTransform = lineGameObject->transform();
  auto* filter = lineGameObject->GetComponent<engine::MeshFilter>();
  if (!filter) return;
  if (engine::Mesh* existing = filter->sharedMesh()) {
    m_mesh = existing;
  } else {
    auto* m = new engine::Mesh("RenderPathLineEx");
    filter->SetSharedMesh(m);
    m_mesh = m;
  }
}

void RenderPathLineEx::CleanUp() {
  m_lineTransform.Reset();
  m_mesh.Reset();
}

void RenderPathLineEx::Init(float posStartx, float posStartz, float posEndx, float posEndz, float posY,
                            const engine::Color& color, float speed, float time, float lengthRatio, float width) {
  InitStrip(scratch(), m_lineTransform.Get(), m_mesh.Get(), posStartx, posStartz, posEndx, posEndz, posY, color,
            speed, time, lengthRatio, width);
}

void RenderPathLineEx::SetSpeed(float speed, float time, float lengthRatio) {
  SetSpeedStrip(scratch(), m_mesh.Get(), speed, time, lengthRatio);
}

void RenderPathLineEx::SetColor(const engine::Color& color) { SetColorStrip(scratch(), m_mesh.Get(), color); }
void RenderPathLineEx::RefreshColor() { RefreshColorStrip(scratch(), m_mesh.Get()); }
void RenderPathLineEx::RefreshUV2() { RefreshUV2Strip(scratch(), m_mesh.Get()); }

}  // namespace Lumora::GameFramework
