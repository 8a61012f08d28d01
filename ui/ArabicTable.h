// The process-wide Arabic letter table: base letters to their isolated presentation forms.
#pragma once

#include <vector>

#include "ui/ArabicMapping.h"

namespace Lumora::GameFramework {

class ArabicTable {
 public:
  // The one table, built on first use.
  static const ArabicTable& ArabicMapper();

  // The isolated form of c, or c itself when the table does not hold it.
  char16_t Convert(char16_t c) const;

  // 40 rows: the 36 letters U+0621..U+063A and U+0641..U+064A, then peh, tcheh, jeh, gaf.
  std::vector<ArabicMapping> mapList;

 private:
  ArabicTable();
};

}  // namespace Lumora::GameFramework
