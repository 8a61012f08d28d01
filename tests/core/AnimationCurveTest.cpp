// The engine's animation curves as the configuration assets and the scripts
// read them: Hermite pieces, weighted pieces, steps, wrap modes, and the data
// form, against values worked out by hand from the documented semantics.
#include "engine/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::AnimationCurve;
using engine::Json;
using engine::JsonCodec;
using engine::Keyframe;
using engine::WeightedMode;
using engine::WrapMode;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurveTest, PiecesEvaluateToTheirDocumentedValues) {
  struct Case {
    const char* what;
    std::vector<Keyframe> keys;
    float time;
    float expected;
  };
  const Case cases[] = {
      {"no keys", {}, 3.0f, 0.0f},
      {"one key everywhere", {Keyframe(2, 7)}, -5.0f, 7.0f},
      {"flat tangents: smoothstep", {Keyframe(0, 0), Keyframe(1, 1)}, 0.25f, 0.15625f},
      {"flat tangents, midpoint", {Keyframe(0, 0), Keyframe(1, 1)}, 0.5f, 0.5f},
      // h10(.5) d out + h11(.5) d in = 0.125 * 2 + (-0.125) * (-2)
      {"tangents only", {Keyframe(0, 0, 0, 2), Keyframe(1, 0, -2, 0)}, 0.5f, 0.5f},
      {"a segment of length 2", {Keyframe(0, 0, 0, 1), Keyframe(2, 2, 1, 0)}, 1.0f, 1.0f},
      {"on a key", {Keyframe(0, 0), Keyframe(1, 4), Keyframe(2, 0)}, 1.0f, 4.0f},
      {"infinite out tangent: a step", {Keyframe(0, 3, 0, kInf), Keyframe(1, 9)}, 0.99f, 3.0f},
      {"infinite in tangent: a step", {Keyframe(0, 3), Keyframe(1, 9, kInf, 0)}, 0.5f, 3.0f},
      // Bezier with control times 0, 1, 0, 1 and values 0, 0, 1, 1 (both weights 1).
      {"both sides weighted 1, t=0.25",
       {Keyframe(0, 0, 0, 0, 1.0f / 3, 1, WeightedMode::Out), Keyframe(1, 1, 0, 0, 1, 1.0f / 3, WeightedMode::In)},
       0.25f,
       0.0297246f},
      {"both sides weighted 1, t=0.1",
       {Keyframe(0, 0, 0, 0, 1, 1, WeightedMode::Both), Keyframe(1, 1, 0, 0, 1, 1, WeightedMode::Both)},
       0.1f,
       0.00376167f},
      // Only the left key weighted: the right side keeps 1/3.
      {"one side weighted",
       {Keyframe(0, 0, 0, 0, 0.2f, 1, WeightedMode::Out), Keyframe(1, 1, 0, 0, 0.9f, 0.9f, WeightedMode::Out)},
       0.5f,
       0.132412f},
      {"weight 0.5 with a tangent over 2 s",
       {Keyframe(0, 0, 0, 2, 0, 0.5f, WeightedMode::Out), Keyframe(2, 1)},
       0.5f,
       0.836539f},
      {"weights beyond 1 are clamped",
       {Keyframe(0, 0, 0, 0, 1, 5, WeightedMode::Both), Keyframe(1, 1, 0, 0, 7, 1, WeightedMode::Both)},
       0.25f,
       0.0297246f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(AnimationCurve(c.keys).Evaluate(c.time), c.expected, 1e-5f) << c.what;
  }
}

TEST(AnimationCurveTest, DefaultWeightsGiveTheHermiteValue) {
  const Keyframe a(0, 1, 0, 3), b(1.5f, -2, -1, 0);
  Keyframe wa = a, wb = b;
  wa.weightedMode = WeightedMode::Out;
  wb.weightedMode = WeightedMode::In;
  const AnimationCurve plain({a, b}), weighted({wa, wb});
  for (float t = 0.0f; t <= 1.5f; t += 0.125f) {
    EXPECT_NEAR(weighted.Evaluate(t), plain.Evaluate(t), 1e-5f) << t;
  }
}

TEST(AnimationCurveTest, WrapModesOutsideTheKeys) {
  // A straight line from (1, 0) to (3, 2): the value equals time - 1 inside.
  AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
  struct Case {
    WrapMode pre, post;
    float time;
    float expected;
  };
  const Case cases[] = {
      {WrapMode::Default, WrapMode::Default, -4.0f, 0.0f},
      {WrapMode::Clamp, WrapMode::ClampForever, 9.0f, 2.0f},
      {WrapMode::Loop, WrapMode::Loop, 3.5f, 0.5f},
      {WrapMode::Loop, WrapMode::Loop, 7.25f, 0.25f},
      {WrapMode::Loop, WrapMode::Loop, 0.5f, 1.5f},
      {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 1.5f},
      {WrapMode::PingPong, WrapMode::PingPong, 5.5f, 0.5f},
      {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 0.5f},
      {WrapMode::Loop, WrapMode::Once, 4.0f, 2.0f},
      {WrapMode::Once, WrapMode::Loop, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    curve.SetPreWrapMode(c.pre);
    curve.SetPostWrapMode(c.post);
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << c.time;
  }
  // A span of zero length holds its values whatever the mode.
  AnimationCurve point({Keyframe(1, 5), Keyframe(1, 6)});
  point.SetPostWrapMode(WrapMode::Loop);
  EXPECT_FLOAT_EQ(point.Evaluate(4.0f), 6.0f);
}

TEST(AnimationCurveTest, TheDataFormKeepsWeightsAndWrapModes) {
  AnimationCurve curve({Keyframe(0, 1, 0, 2, 0.25f, 0.5f, WeightedMode::Out), Keyframe(1, 3)});
  curve.SetPostWrapMode(WrapMode::PingPong);
  const Json j = JsonCodec<AnimationCurve>::Encode(curve);
  EXPECT_EQ(j["keys"][0].size(), 7u);
  EXPECT_EQ(j["keys"][1].size(), 4u) << "keys without weights keep the short form";
  EXPECT_EQ(j.count("preWrapMode"), 0u);
  AnimationCurve back;
  ASSERT_TRUE(JsonCodec<AnimationCurve>::Decode(j, back));
  EXPECT_EQ(back, curve);

  // The short forms of older data: weights at 1/3, unweighted.
  ASSERT_TRUE(JsonCodec<AnimationCurve>::Decode(Json::parse(R"({"keys": [[1, 2], [0, 0, 1]]})"), back));
  ASSERT_EQ(back.length(), 2);
  EXPECT_EQ(back.keys()[0], Keyframe(0, 0, 1, 0)) << "sorted by time";
  EXPECT_EQ(back.postWrapMode(), WrapMode::Default);

  const char* bad[] = {
      R"({"keys": [[0, 1, 2, 3, 4]]})",                 // weights need all three numbers
      R"({"keys": [[0, 1, 0, 0, 0.3, 0.3, 7]]})",       // no such weighted mode
      R"({"keys": [[0, 1]], "postWrapMode": 3})",       // no such wrap mode
      R"({"keys": [["0", 1]]})",
      R"([[0, 1]])",
  };
  for (const char* text : bad) {
    AnimationCurve untouched = curve;
    EXPECT_FALSE(JsonCodec<AnimationCurve>::Decode(Json::parse(text), untouched)) << text;
    EXPECT_EQ(untouched, curve) << text;
  }
}

}  // namespace
