// PinBallUI: replays a ball's precomputed flight on its UI rectangle. The
// scripts hand over timed points (position, rotation, the id of what is hit
// there); every late frame the ball moves along the segment it is in, and the
// hit callback hears each hit once per segment and -1 when the flight ends
// (not when the callback destroyed the ball at once on the last point's hit).
// The text form of a path is read by a small scanner (PathText) instead of
// regular expressions: it keeps their matching rules, but runs in one pass
// without recursion, so long or hostile texts cannot exhaust the stack.
// Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {
class RectTransform;
}

namespace Lumora::GameFramework {

class PinBallUI : public engine::Behaviour {
 public:
  struct PathPoint {
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    int id = 0;
  };

  struct PathData {
    float total = 0.0f;
    int enter = 0;
    int exit = 0;
    int hit1 = 0;
    int hit2 = 0;
    std::vector<PathPoint> points;
    PathPoint pp;  // scratch: every interpolated point is written here

    // The point at time t (clamped to 0..total); index only moves forward.
    // Needs at least one point.
    const PathPoint& GetPathPoint(float t, int& index);
  };

  std::string TypeName() const override { return "PinBallUI"; }
  void Transfer(engine::Serializer& s) override;

  // Ignored while playing. A time that is missing, written without a
  // fractional part or not above 0 plays nothing; a path without points or
  // with a value that does not parse logs one error and plays nothing.
  void PlayPath(const std::string& text);
  // Ignored while playing; five values per point (time, id, x, y, angle), a
  // short tail ignored; x and y are multiplied by Scale.
  void PlayPath(float time, int enter, int exit, int hit1, int hit2, const std::vector<float>& paths);
  void Play(const PathData* data);
  void Stop() { isPlay = false; }
  void RegisterEvent(std::function<void(int)> func) { hitFunc = std::move(func); }

  float total() const { return data.total; }
  int enter() const { return data.enter; }
  int exit() const { return data.exit; }
  int hit1() const { return data.hit1; }
  int hit2() const { return data.hit2; }
  bool isPlaying() const { return isPlay; }
  float playTime() const { return time; }

  // Reads a path text into out (points scaled by scale). False with a reason
  // when a value does not parse or there are no points; a time of 0 or
  // below (also a missing one) is returned as read, for the caller to refuse.
  static bool AnalyzePathData(std::string_view text, float scale, PathData& out, std::string& error);

  float Scale = 100.0f;
  float Speed = 1.0f;
  bool FixedLag = false;
  engine::Vector2 Offset;
  float TargetDelta = 1.0f / 60.0f;

 protected:
  void LateUpdate() override;

 private:
  void UpdatePath(float dt);
  // Turns five-value groups into points; false (with a reason) on a
  // non-finite value or an id outside the int range.
  static bool BuildPoints(const std::vector<float>& values, float scale, PathData& out, std::string& error);

  engine::Ref<engine::RectTransform> tran;
  std::function<void(int)> hitFunc;
  PathData data;
  bool isPlay = false;
  float time = 0.0f;
  int index = 0;
  int hitIndex = -1;
};

// The scanner of path texts, apart so that tests, the fuzzer and the
// benchmark reach it. Each Find returns false when the key has no match.
namespace PathText {
// The first "key=" followed by digits, '.', digits; value is that number's text.
bool FindDecimal(std::string_view text, std::string_view key, std::string_view& value);
// The first "key=" followed by at least one digit; value is the digit run.
bool FindInteger(std::string_view text, std::string_view key, std::string_view& value);
// The first "key={" whose line holds a later '}' with text between; value is
// everything up to the line's last '}'.
bool FindBraced(std::string_view text, std::string_view key, std::string_view& value);
// Splits at ',' and parses each part (spaces around it allowed) as a decimal
// number in the invariant form; false at the first part that does not parse.
bool ParseNumbers(std::string_view list, std::vector<float>& out);
}  // namespace PathText

}  // namespace Lumora::GameFramework
