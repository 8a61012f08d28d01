// One row of the Arabic letter table: a letter and its isolated presentation form.
#pragma once

namespace Lumora::GameFramework {

struct ArabicMapping {
  int from = 0;  // code point of the letter
  int to = 0;    // its isolated form; final, initial and medial follow at +1, +2, +3
};

}  // namespace Lumora::GameFramework
