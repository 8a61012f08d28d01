// PathOpenHeap: the open list of the grid solvers. The same binary heap as
// core/Heap.h, step for step (the same comparisons, the same sift paths), so
// nodes with equal keys leave in exactly the order Heap<PathNode> gives them;
// only the storage differs. Each entry carries its node's F and H by value
// with the node's place in the solver's arena, so sifting compares inside the
// heap's own array instead of through node pointers, and a moved entry is
// written once where Heap<T> swaps at every level. Nodes keep their HeapIndex
// as with Heap<T>. The nodes belong to the caller; one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "garden/pathfinding/PathNode.h"

class PathOpenHeap {
 public:
  // nodes: the arena every added node comes from.
  PathOpenHeap(int maxHeapSize, PathNode* nodes)
      : m_items(new Entry[static_cast<size_t>(maxHeapSize > 0 ? maxHeapSize : 0)]),
        m_capacity(maxHeapSize > 0 ? maxHeapSize : 0),
        m_nodes(nodes) {}

  // A full heap ignores the node, leaving its HeapIndex alone.
  void Add(PathNode* node) {
    if (m_count + 1 > m_capacity) return;
    node->HeapIndex = m_count;
    SortUp(m_count, Entry{node->F, node->H, static_cast<int32_t>(node - m_nodes)});
    ++m_count;
  }

  // The top node; its HeapIndex is left as it was. An empty heap throws, as Heap<T> does.
  PathNode* RemoveFirst() {
    if (m_count <= 0) throw std::out_of_range("PathOpenHeap.RemoveFirst on an empty heap");
    PathNode* first = &m_nodes[m_items[0].node];
    --m_count;
    SortDown(0, m_items[static_cast<size_t>(m_count)]);
    return first;
  }

  int Count() const { return m_count; }

  // After the node's key improved: it can only move up.
  void UpdateItem(PathNode* node) {
    SortUp(node->HeapIndex, Entry{node->F, node->H, static_cast<int32_t>(node - m_nodes)});
  }

  void Clear() { m_count = 0; }

 private:
  struct Entry {
    float F;
    float H;
    int32_t node;
  };

  // CompareKeys(a, b) < 0, i.e. b leaves first. The same answer without the
  // nested branches: F decides when it differs by more than the tolerance,
  // else H does by the same rule (a difference is exactly antisymmetric).
  static bool Below(const Entry& a, const Entry& b) {
    const float df = a.F - b.F;
    const float dh = a.H - b.H;
    bool below = (df > PathNode::MinFloat) | ((df >= -PathNode::MinFloat) & (dh > PathNode::MinFloat));
    // Kept as one value: left alone, the compiler splits it into two jumps,
    // the first of which (on H) goes either way at random.
    asm("" : "+r"(below));
    return below;
  }

  // Heap<T>'s SortUp with the moving entry held aside: each parent it passes
  // moves down one place, where Heap<T> swaps the two. At the root Heap<T>
  // compares the entry with itself (0) and stops.
  void SortUp(int pos, const Entry item) {
    while (pos > 0) {
      const int parentPos = (pos - 1) / 2;
      const Entry& parent = m_items[static_cast<size_t>(parentPos)];
      if (!Below(parent, item)) break;
      Place(pos, parent);
      pos = parentPos;
    }
    Place(pos, item);
  }

  // Heap<T>'s SortDown the same way: the greater child (the left one unless
  // it compares below the right) moves up while the entry compares below it.
  // The pick of the child is arithmetic (the right child sits just after
  // the left): which child wins is a coin toss, and a branch on it would
  // mispredict at every other level.
  void SortDown(int pos, const Entry item) {
    while (true) {
      const int left = pos * 2 + 1;
      if (left >= m_count) break;
      int child = left;
      if (left + 1 < m_count) {
        const Entry* pair = &m_items[static_cast<size_t>(left)];
        child = left + static_cast<int>(Below(pair[0], pair[1]));
      }
      if (!Below(item, m_items[static_cast<size_t>(child)])) break;
      Place(pos, m_items[static_cast<size_t>(child)]);
      pos = child;
    }
    Place(pos, item);
  }

  void Place(int pos, const Entry& entry) {
    m_items[static_cast<size_t>(pos)] = entry;
    m_nodes[entry.node].HeapIndex = pos;
  }

  std::unique_ptr<Entry[]> m_items;  // left uninitialised: a search touches only what it fills
  int m_capacity = 0;
  int m_count = 0;
  PathNode* m_nodes;
};
