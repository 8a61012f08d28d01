// InlineVector against std::vector: the same resizes and writes, moving
// between the elements kept in place and the heap block, must leave the
// same elements (new ones value-initialised, never an earlier value).
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/InlineVector.h"

namespace {

using List = engine::InlineVector<int, 2>;

void ExpectSame(const List& list, const std::vector<int>& model, size_t step) {
  ASSERT_EQ(list.size(), model.size()) << "after step " << step;
  for (size_t i = 0; i < model.size(); ++i) EXPECT_EQ(list[i], model[i]) << "element " << i << " after step " << step;
}

TEST(InlineVectorTest, ResizesInPlaceAndOnTheHeapKeepTheFirstElementsAndClearTheNewOnes) {
  // Sizes across the in-place count, within and past the heap block's room.
  const size_t sizes[] = {1, 2, 5, 3, 4, 5, 12, 2, 0, 3, 9, 6, 9, 1};
  List list;
  std::vector<int> model;
  int next = 1;
  for (size_t step = 0; step < std::size(sizes); ++step) {
    list.resize(sizes[step]);
    model.resize(sizes[step]);
    ExpectSame(list, model, step);
    // Fill every element, so that a shrink followed by a grow shows any
    // element that was not cleared.
    for (size_t i = 0; i < model.size(); ++i) list[i] = model[i] = next++;
  }

  const List copy = list;
  list[0] = -1;
  ExpectSame(copy, model, std::size(sizes));
  List big;
  big.assign(7, 4);
  big = copy;
  ExpectSame(big, model, std::size(sizes));
  big.assign(3, 8);
  ExpectSame(big, {8, 8, 8}, std::size(sizes) + 1);
}

}  // namespace
