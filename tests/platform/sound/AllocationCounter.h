// Counts the allocations of this test program while one counter lives. The
// replaced operator new lives in its own file, apart from its callers.
#pragma once

#include <cstddef>

namespace testing_support {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  size_t Count() const;
};

}  // namespace testing_support
