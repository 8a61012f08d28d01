// Numbers as text in the current language (GameConfig::Language): digit
// grouping with the language's separator, decimals, the K/M/B/T abbreviation
// and its reading back; and translation, rotation and scale written into an
// existing matrix without allocating (sprite instancing).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class Util {
 public:
  // Language code to digit-group separator; a language it does not list uses ",".
  static const std::map<std::string, std::string, std::less<>>& SeparatorMap();
  // Divisor and unit letter, tried in this order.
  static constexpr std::array<std::pair<double, char>, 4> convertUnit = {
      {{1e12, 'T'}, {1e9, 'B'}, {1e6, 'M'}, {1e3, 'K'}}};

  // Digits grouped by three from the right with the language's separator; a negative
  // number is "-" and its grouped magnitude. strRst, when given, is cleared and
  // holds the result too (texts of one or two characters leave it alone).
  static std::string FormatNum(int64_t num, std::string* strRst = nullptr);
  // num in the invariant fixed-point format with count decimals (a tie on the exact
  // value rounds away from zero); "." becomes "," for the languages whose groups are
  // separated by points.
  static std::string FormatDecimal(double num, int count);
  // The first unit whose quotient lies in [1, 1000], cut (not rounded) to one decimal,
  // then the letter: 1999 -> "1.9K". Otherwise the plain digits.
  static std::string ConvertNum(int64_t num);
  // A number in the invariant culture, or, after removing the unit letters it holds
  // (in the table's order, the removals adding up), that number times the unit;
  // 0 when nothing parses.
  static double ConvertNum(std::string_view text);
  // The text without the current language's separator.
  static std::string ClearSign(std::string_view text);

  // The matrix is column-major (mRC: row R, column C).
  // The 3x3 part becomes the rotation of the unit quaternion q, the bottom row 0 0 0 1;
  // the translation column is left alone.
  static void SetMatrixRotation(engine::Matrix4x4& m, const engine::Quaternion& q);
  // Columns 0, 1 and 2 of the 3x3 part multiplied by s.x, s.y and s.z.
  static void SetMatrixScale(engine::Matrix4x4& m, const engine::Vector3& s);
  static void SetMatrixPosition(engine::Matrix4x4& m, const engine::Vector3& p);
  // Rotation, scale, position: the engine's TRS matrix.
  static void SetTRS(engine::Matrix4x4& m, const engine::Vector3& p, const engine::Quaternion& q,
                     const engine::Vector3& s);
  // A rotation about Y only (q.y and q.w are read) with the x and y scale; m01, m10,
  // m12, m21 and the bottom row must already be 0 0 0 1 (an identity or a matrix last
  // written by this call): they are not all written.
  static void SetTRSHorizontal(engine::Matrix4x4& m, const engine::Vector3& p, const engine::Quaternion& q,
                               const engine::Vector3& s);
};

}  // namespace Lumora::GameFramework
