#include "ui/ImageAnimation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"
#include "ui/ImageEx.h"

namespace Lumora::GameFramework {

namespace {

// A shared list read from or written to the serialized fields.
void TransferNames(engine::Serializer& s, std::string_view key, SpriteNames& names) {
  std::vector<std::string> copy = names ? *names : std::vector<std::string>();
  s.Field(key, copy);
  if (!s.IsWriting()) names = cobalt::lua::MakeArray(std::move(copy));
}

int Count(const SpriteNames& names) { return names ? static_cast<int>(names->size()) : 0; }

void ShowName(ImageEx* image, const SpriteNames& names, int index) {
  if (!image || index < 0 || index >= Count(names)) return;
  image->SetSpriteName((*names)[static_cast<size_t>(index)]);
}

}  // namespace

// ---------------------------------------------------------------------------
// ImageAnimation

void ImageAnimation::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("_image", _image);
  s.Field("IsAutoPlay", IsAutoPlay);
  s.Field("LoopCount", LoopCount);
  s.Field("Interval", Interval);
  TransferNames(s, "SpriteNameList", SpriteNameList);
  s.Field("SpeicalLastFrameSpriteName", SpeicalLastFrameSpriteName);
}

void ImageAnimation::Play(int startSpriteIndex) {
  _isLoopForever = LoopCount <= 0;
  Launch(startSpriteIndex);
}

void ImageAnimation::Play(int loopCount, float interval, int startSpriteIndex) {
  LoopCount = loopCount;
  Interval = interval;
  _isLoopForever = loopCount <= 0;
  Launch(startSpriteIndex);
}

void ImageAnimation::Launch(int start) {
  const int count = Count(SpriteNameList);
  if (!_image || count == 0 || start < 0 || start > count - 1) return;
  _isWaitingForLastSpecialFrame = false;
  _isPause = false;
  _isPlaying = true;
  _loopIndex = 0;
  _passedInterval = 0.0f;
  // The launch frame is the first of the first loop.
  _spriteIndex = start == count - 1 ? 0 : start + 1;
  Show(start);
}

void ImageAnimation::Stop() {
  _isPlaying = false;
  _isPause = false;
  _isWaitingForLastSpecialFrame = false;
  _spriteIndex = 0;
  _passedInterval = 0.0f;
  _loopIndex = 0;
}

void ImageAnimation::SetSpriteNameList(SpriteNames spriteNameList, const std::string& specialLastFrameSpriteName) {
  if (!spriteNameList || spriteNameList->empty()) return;
  Stop();
  SpriteNameList = std::move(spriteNameList);
  SpeicalLastFrameSpriteName = specialLastFrameSpriteName;
}

void ImageAnimation::OnEnable() {
  if (IsAutoPlay) Play(0);
}

void ImageAnimation::OnDisable() { Stop(); }

void ImageAnimation::Show(int index) { ShowName(_image.Get(), SpriteNameList, index); }

void ImageAnimation::Update() {
  ImageEx* image = _image.Get();
  if (!_isPlaying || _isPause || !image) return;
  if (!_isLoopForever && !_isWaitingForLastSpecialFrame && _loopIndex >= LoopCount) return;
  _passedInterval += engine::Time::DeltaTime();
  if (_passedInterval < Interval) return;
  if (_isWaitingForLastSpecialFrame) {
    _isWaitingForLastSpecialFrame = false;
    image->SetSpriteName(SpeicalLastFrameSpriteName);
    return;
  }
  // One frame per call at most; the rest carries to the next.
  _passedInterval -= Interval;
  Show(_spriteIndex);
  if (_spriteIndex < Count(SpriteNameList) - 1) {
    ++_spriteIndex;
    return;
  }
  _spriteIndex = 0;
  if (_isLoopForever) return;
  ++_loopIndex;
  if (_loopIndex >= LoopCount && !SpeicalLastFrameSpriteName.empty()) _isWaitingForLastSpecialFrame = true;
}

// ---------------------------------------------------------------------------
// ImageSequence

void ImageSequence::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("autoPlay", autoPlay);
  s.Field("repeat", repeat);
  TransferNames(s, "sprites", sprites);
  s.Field("interval", interval);
  s.Field("m_addval", m_addval);
}

void ImageSequence::Awake() { m_img = gameObject()->GetComponent<ImageEx>(); }

void ImageSequence::OnEnable() {
  if (autoPlay) Play();
}

void ImageSequence::OnDisable() { Stop(); }

void ImageSequence::Play(int startIndex) {
  if (!gameObject()->activeSelf() || Count(sprites) == 0) return;
  m_start = 0;
  m_end = Count(sprites) - 1;
  m_index = startIndex;
  m_pause = false;
  Stop();
  m_co = StartCoroutine(PlaySequence());
}

void ImageSequence::Stop() {
  if (m_co) StopCoroutine(m_co);
  m_co = engine::RoutineHandle();
}

bool ImageSequence::isPlaying() const { return m_co.IsRunning(); }

void ImageSequence::SetSpriteList(SpriteNames spriteName) {
  Stop();
  sprites = std::move(spriteName);
}

engine::Routine ImageSequence::PlaySequence() {
  while (true) {
    if (m_index < 0 || m_index >= Count(sprites)) {
      engine::Debug::LogError(
          engine::StringFormat("PlaySequence Error, index:{0}, sprites count:{1}", m_index, Count(sprites)));
      co_return;
    }
    while (m_pause) co_yield nullptr;
    ShowName(m_img.Get(), sprites, m_index);
    m_index += m_addval;
    if (m_index > m_end) {
      if (!repeat) co_return;
      m_index = m_start;
    }
    co_yield engine::WaitForSeconds{interval};
  }
}

// ---------------------------------------------------------------------------
// ImageSpriteList

void ImageSpriteList::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("sprites", sprites);
}

void ImageSpriteList::Start() {
  curIndex = 0;
  lastIndex = 0;
  image = gameObject()->GetComponent<ImageEx>();
  if (ImageEx* target = image.Get(); target && !sprites.empty()) target->SetSprite(sprites[0].Get());
}

void ImageSpriteList::Update() {
  if (curIndex == lastIndex) return;
  if (ImageEx* target = image.Get(); target && !sprites.empty()) {
    const int last = static_cast<int>(sprites.size()) - 1;
    const int index = curIndex < 0 ? 0 : (curIndex > last ? last : curIndex);
    target->SetSprite(sprites[static_cast<size_t>(index)].Get());
  }
  lastIndex = curIndex;
}

// ---------------------------------------------------------------------------
// SimpleSpriteAnimation

std::string SimpleSpriteAnimation::FrameName(const std::string& prefix, int number, int zeroCount) {
  int digits = 1;
  for (long long n = number; n >= 10; n /= 10) ++digits;
  std::string name = prefix;
  if (zeroCount - digits > 0) name.append(static_cast<size_t>(zeroCount - digits), '0');
  name += std::to_string(number);
  return name;
}

void SimpleSpriteAnimation::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("fps", fps);
  s.Field("isPlayOnAwake", isPlayOnAwake);
  s.Field("isPlayRamdomOnAwake", isPlayRamdomOnAwake);
  s.Field("isReverse", isReverse);
  s.Field("isLoop", isLoop);
  s.Field("startPlayAnimationName", startPlayAnimationName);
  // The patterns as rows: [name, prefix, start, end, zeros].
  std::vector<std::vector<std::string>> rows;
  if (s.IsWriting()) {
    for (const AnimationInitData& d : animationInitDatas) {
      rows.push_back({d.animationName, d.prefix, std::to_string(d.startIndex), std::to_string(d.endIndex),
                      std::to_string(d.zeroCount)});
    }
  }
  s.Field("animationInitDatas", rows);
  if (!s.IsWriting()) {
    animationInitDatas.clear();
    for (const auto& row : rows) {
      if (row.size() != 5) continue;
      try {
        animationInitDatas.push_back({row[0], row[1], std::stoi(row[2]), std::stoi(row[3]), std::stoi(row[4])});
      } catch (const std::exception&) {
        engine::Debug::LogError(fmt::format("SimpleSpriteAnimation: bad pattern row for '{}'", row[0]));
      }
    }
  }
}

void SimpleSpriteAnimation::Awake() {
  img = gameObject()->GetComponent<ImageEx>();
  if (!isPlayOnAwake) return;
  for (const AnimationInitData& d : animationInitDatas) {
    AddAnimationByInfo(d.animationName, d.prefix, d.startIndex, d.endIndex, d.zeroCount);
  }
  if (!animations.empty() && !startPlayAnimationName.empty()) {
    Play(startPlayAnimationName, isPlayRamdomOnAwake, isLoop, isReverse);
  }
}

void SimpleSpriteAnimation::OnEnable() {
  if (isPlayOnAwake && !animations.empty()) Play(startPlayAnimationName, isPlayRamdomOnAwake, isLoop, isReverse);
}

void SimpleSpriteAnimation::AddAnimation(const std::string& animationName, SpriteNames spriteNames) {
  if (animationName.empty() || !spriteNames || spriteNames->empty()) return;
  auto data = std::make_shared<AnimationData>();
  data->name = animationName;
  data->spriteNames = std::move(spriteNames);
  animations.push_back(std::move(data));
}

void SimpleSpriteAnimation::AddAnimationByInfo(const std::string& animationName, const std::string& prefix,
                                               int startIndex, int endIndex, int zeroCount) {
  if (endIndex < startIndex) return;
  auto data = std::make_shared<AnimationData>();
  data->name = animationName;
  for (long long n = startIndex; n <= endIndex; ++n) data->spriteNames->push_back(FrameName(prefix, static_cast<int>(n), zeroCount));
  animations.push_back(std::move(data));
}

void SimpleSpriteAnimation::Play(const std::string& animationName, bool isRandomStart, bool loop, bool reverse) {
  std::shared_ptr<AnimationData> found;
  for (const auto& a : animations) {
    if (a && a->name == animationName) {
      found = a;
      break;
    }
  }
  if (!found) return;
  currentAnimation = found;
  maxIndex = Count(found->spriteNames) - 1;
  currentIndex = reverse ? maxIndex : 0;
  // The last frame is never a random start.
  if (isRandomStart) currentIndex = maxIndex > 0 ? engine::Random::Range(0, maxIndex) : 0;
  time = 0.0f;
  timeInterval = 1.0f / fps;
  ShowCurrent();
  isLoop = loop;
  isReverse = reverse;
  isPlay = true;
}

void SimpleSpriteAnimation::Stop() {
  isPlay = false;
  currentIndex = 0;
  if (currentAnimation) ShowCurrent();
}

void SimpleSpriteAnimation::Reset() {
  Stop();
  animations.clear();
}

void SimpleSpriteAnimation::SetPlaySpeed(float scalar) {
  fps *= scalar;
  timeInterval = 1.0f / fps;
}

void SimpleSpriteAnimation::SetFPS(float newFps) {
  if (!(newFps > 0.0f)) return;
  fps = newFps;
  timeInterval = 1.0f / newFps;
}

void SimpleSpriteAnimation::SetCurrentPlaySpeed(float scalar) { timeInterval = 1.0f / (fps * scalar); }

void SimpleSpriteAnimation::SetCurrentFPS(float newFps) {
  if (newFps > 0.0f) timeInterval = 1.0f / newFps;
}

void SimpleSpriteAnimation::OnCoTimer() {
  Advance();
  ShowCurrent();
}

void SimpleSpriteAnimation::Advance() {
  currentIndex += isReverse ? -1 : 1;
  if (isLoop) {
    if (currentIndex > maxIndex) currentIndex = 0;
    if (currentIndex < 0) currentIndex = maxIndex;
    return;
  }
  if (currentIndex > maxIndex) {
    currentIndex = maxIndex;
    isPlay = false;
  } else if (currentIndex < 0) {
    currentIndex = 0;
    isPlay = false;
  }
}

void SimpleSpriteAnimation::ShowCurrent() {
  if (currentAnimation) ShowName(img.Get(), currentAnimation->spriteNames, currentIndex);
}

void SimpleSpriteAnimation::Update() {
  if (!isPlay) return;
  // A speed that is not positive (a negative scalar or fps) would make the catch-up endless: it stands
  // still, and so does a frame time under kMinInterval.
  if (!(timeInterval >= kMinInterval)) return;
  time += engine::Time::DeltaTime();
  if (time < timeInterval) return;
  int frames = 0;
  do {
    Advance();
    time -= timeInterval;
  } while (time >= timeInterval && ++frames < kMaxFramesPerUpdate);
  if (time >= timeInterval) time = 0.0f;  // dropped, not caught up
  ShowCurrent();
}

}  // namespace Lumora::GameFramework
