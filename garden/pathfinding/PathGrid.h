// The walk grid and the space grid of one PathManager::Init, with the
// geometry they were built for. Cells are relaxed atomics: the main thread
// edits them while searches on workers read them, and a search keeps the
// grid it started on (shared ownership) even when Init replaces it. A third
// byte per cell, kept by the setters, says whether either grid opens it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

struct PathGrid {
  PathGrid(int rows, int cols, int scale, int ix, int iz, int width, int height)
      : mRow(rows),
        mCol(cols),
        Scale(scale),
        initX(ix),
        initZ(iz),
        mWidth(width),
        mHeight(height),
        GridOffset((1.0f / static_cast<float>(scale)) * 0.5f),
        walk(new std::atomic<uint8_t>[Count()]),
        space(new std::atomic<int32_t>[Count()]),
        pass(new std::atomic<uint8_t>[Count()]) {
    for (size_t i = 0; i < Count(); ++i) {
      walk[i].store(0, std::memory_order_relaxed);
      space[i].store(0, std::memory_order_relaxed);
      pass[i].store(0, std::memory_order_relaxed);
    }
  }

  size_t Count() const { return static_cast<size_t>(mRow) * static_cast<size_t>(mCol); }
  bool IsOverBorder(int row, int col) const { return row < 0 || col < 0 || row >= mRow || col >= mCol; }
  size_t Index(int row, int col) const { return static_cast<size_t>(col) + static_cast<size_t>(row) * static_cast<size_t>(mCol); }

  bool Walk(int row, int col) const { return walk[Index(row, col)].load(std::memory_order_relaxed) != 0; }
  int32_t Space(int row, int col) const { return space[Index(row, col)].load(std::memory_order_relaxed); }
  // The main thread is the only writer, so it can keep pass up to date from
  // its own last stores.
  void SetWalk(int row, int col, bool value) {
    const size_t i = Index(row, col);
    walk[i].store(value ? 1 : 0, std::memory_order_relaxed);
    UpdatePass(i);
  }
  void SetSpace(int row, int col, int32_t id) {
    const size_t i = Index(row, col);
    space[i].store(id, std::memory_order_relaxed);
    UpdatePass(i);
  }

  // Walkable, or passable through a space ring; false outside.
  bool CanMove(int row, int col) const {
    if (IsOverBorder(row, col)) return false;
    return pass[Index(row, col)].load(std::memory_order_relaxed) != 0;
  }

  const int mRow, mCol, Scale, initX, initZ, mWidth, mHeight;
  const float GridOffset;
  std::unique_ptr<std::atomic<uint8_t>[]> walk;
  std::unique_ptr<std::atomic<int32_t>[]> space;
  // Walkable or in a ring, one byte a cell: what a search reads.
  std::unique_ptr<std::atomic<uint8_t>[]> pass;

 private:
  void UpdatePass(size_t i) {
    const bool open = walk[i].load(std::memory_order_relaxed) != 0 || space[i].load(std::memory_order_relaxed) != 0;
    pass[i].store(open ? 1 : 0, std::memory_order_relaxed);
  }
};
