#include "fx/avatar/AvatarRigConfig.h"

namespace Lumora::GameFramework {

AvatarRigConfig* AvatarRigConfig::Create(std::string name) {
  return engine::Asset::Create<AvatarRigConfig>(std::move(name));
}

AvatarRigConfig* AvatarRigConfig::FromJson(std::string name, const engine::Json& data, engine::Texture2D* texture) {
  AvatarRigConfig* config = Create(std::move(name));
  config->texture = texture;
  if (!data.is_object()) return config;
  auto array = [&](const char* key) -> const engine::Json* {
    auto it = data.find(key);
    return it != data.end() && it->is_array() ? &*it : nullptr;
  };
  if (const auto* clips = array("clips")) {
    for (const auto& c : *clips) {
      if (!c.is_object()) continue;
      ClipConfig clip;
      clip.name = c.value("name", std::string());
      clip.duration = c.value("duration", 0.0f);
      clip.xOffset = c.value("xOffset", 0.0f);
      clip.yOffset = c.value("yOffset", 0.0f);
      clip.yLength = c.value("yLength", 0.0f);
      clip.bind = static_cast<uint16_t>(c.value("bind", 0));
      clip.loop = c.value("loop", false);
      clip.autoPlayNext = c.value("autoPlayNext", true);
      config->clips.push_back(std::move(clip));
    }
  }
  if (const auto* bones = array("bones")) {
    for (const auto& b : *bones) config->bones.push_back(b.is_string() ? b.get<std::string>() : std::string());
  }
  if (const auto* poses = array("binePosesOffsets")) {
    for (const auto& p : *poses) {
      if (!p.is_object()) continue;
      BindPosesOffset entry;
      entry.name = p.value("name", std::string());
      if (auto v = p.find("bindPoses"); v != p.end() && v->is_array() && v->size() >= 2) {
        entry.bindPoses = {(*v)[0].get<float>(), (*v)[1].get<float>()};
      }
      config->binePosesOffsets.push_back(std::move(entry));
    }
  }
  if (const auto* transitions = array("transitions")) {
    for (const auto& t : *transitions) {
      if (t.is_object()) config->transitions.push_back({t.value("name", std::string()), t.value("destination", std::string())});
    }
  }
  if (const auto* offsets = array("offsets")) {
    for (const auto& o : *offsets) {
      if (o.is_array() && o.size() >= 3) {
        config->offsets.push_back({o[0].get<float>(), o[1].get<float>(), o[2].get<float>()});
      }
    }
  }
  return config;
}

void AvatarRigConfig::BuildMaps() {
  if (m_mapsBuilt) return;
  m_mapsBuilt = true;
  for (size_t i = 0; i < clips.size(); ++i) m_clips.emplace(clips[i].name, i);
  for (size_t i = 0; i < bones.size(); ++i) m_bones.emplace(bones[i], static_cast<int>(i));
}

void AvatarRigConfig::Edited() {
  m_mapsBuilt = false;
  m_clips.clear();
  m_bones.clear();
}

bool AvatarRigConfig::FindClipConfig(const std::string& name, const ClipConfig*& clip) {
  BuildMaps();
  auto it = m_clips.find(name);
  if (it == m_clips.end() || it->second >= clips.size()) {
    clip = nullptr;
    return false;
  }
  clip = &clips[it->second];
  return true;
}

bool AvatarRigConfig::FindBoneIndex(const std::string& boneName, int& index) {
  BuildMaps();
  auto it = m_bones.find(boneName);
  if (it == m_bones.end()) return false;
  index = it->second;
  return true;
}

bool AvatarRigConfig::FindNextAnimation(const std::string& animName, std::string& nextAnimName) const {
  for (const Transition& t : transitions) {
    if (t.name == animName) {
      nextAnimName = t.destination;
      return true;
    }
  }
  nextAnimName.clear();
  return false;
}

engine::Vector2 AvatarRigConfig::GetBindPoses(const std::string& name) const {
  for (const BindPosesOffset& p : binePosesOffsets) {
    if (p.name == name) return p.bindPoses;
  }
  return {};
}

}  // namespace Lumora::GameFramework
