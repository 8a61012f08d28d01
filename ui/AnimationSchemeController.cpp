#include "ui/AnimationSchemeController.h"

#include <utility>

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

using Data = AnimationSchemeControllerData;

void Data::PlayQueueData::Transfer(engine::Serializer& s) {
  s.Field("animName", animName);
  s.Field("queueMode", queueMode);
}

void Data::CrossFadeQueueData::Transfer(engine::Serializer& s) {
  s.Field("animName", animName);
  s.Field("fadeLength", fadeLength);
  s.Field("queueMode", queueMode);
}

void Data::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  s.Field("options", options);
  s.Field("stopAnimName", stopAnimName);
  s.Field("rewindAnimName", rewindAnimName);
  s.Field("playAnimName", playAnimName);
  s.Field("playAnimNameReverse", playAnimNameReverse);
  TransferRecords(s, "playQueueDatas", playQueueDatas);
  s.Field("crossFadeAnimName", crossFadeAnimName);
  s.Field("crossFadeLength", crossFadeLength);
  TransferRecords(s, "crossFadeQueueDatas", crossFadeQueueDatas);
}

void AnimationSchemeController::Transfer(engine::Serializer& s) {
  SchemeController::Transfer(s);
  s.Field("ctrlTarget", ctrlTarget);
}

void AnimationSchemeController::Initialize() {
  if (!ctrlTarget.Get()) ctrlTarget = gameObject()->GetComponent<engine::Animation>();
}

void AnimationSchemeController::ApplyScheme(int index) {
  if (!IsValidIndex(index)) return;
  engine::Animation* a = ctrlTarget.Get();
  if (!a) return;
  const Data& d = datas[static_cast<size_t>(index)];
  if (d.options & Data::Stop) {
    if (d.stopAnimName.empty()) {
      a->Stop();
    } else {
      a->Stop(d.stopAnimName);
    }
  }
  if (d.options & Data::Rewind) {
    if (d.rewindAnimName.empty()) {
      a->Rewind();
    } else {
      a->Rewind(d.rewindAnimName);
    }
  }
  if (d.options & Data::Play) {
    if (d.playAnimName.empty()) {
      a->Play();
    } else {
      a->Play(d.playAnimName);
    }
  }
  if (d.options & Data::PlayQueued) {
    for (const auto& q : d.playQueueDatas) {
      if (!q.animName.empty()) a->PlayQueued(q.animName, q.queueMode);
    }
  }
  if ((d.options & Data::CrossFade) && !d.crossFadeAnimName.empty()) {
    a->CrossFade(d.crossFadeAnimName, d.crossFadeLength);
  }
  if (d.options & Data::CrossFadeQueued) {
    for (const auto& q : d.crossFadeQueueDatas) {
      if (!q.animName.empty()) a->CrossFadeQueued(q.animName, q.fadeLength, q.queueMode);
    }
  }
}

void AnimationSchemeController::Flip() {
  for (Data& d : datas) {
    if ((d.options & Data::Play) && !d.playAnimName.empty() && !d.playAnimNameReverse.empty()) {
      std::swap(d.playAnimName, d.playAnimNameReverse);
    }
  }
}

}  // namespace Lumora::GameFramework
