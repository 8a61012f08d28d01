/*
 * Spreads from the start cell in order of cost and then picks the cheapest candidate reached. The
 * calls must run Reset, SetDest, SearchPath: SetDest closes the start as the current cell, and
 * SearchPath repeats ExecutePath, which opens or cheapens the neighbours and takes the cheapest
 * open cell next. When none is open, Finish compares the candidates. The node store and the
 * per-cell arrays are shared by successive searches, and Reset makes them ready again.
 */
#include "garden/pathfinding/PathFindNear.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include <fmt/format.h>

#include "garden/pathfinding/EmptyData.h"
#include "garden/pathfinding/Neighbours.h"
#include "garden/pathfinding/PathData.h"

// The memory came from the aligned operator new[], so it must go back through the aligned delete.
void PathFindNear::NodeStore::operator()(PathNode* p) const {
  ::operator delete[](p, std::align_val_t(alignof(PathNode)));
}

namespace {
int CellCount(const std::shared_ptr<const PathGrid>& grid) { return grid ? grid->mRow * grid->mCol : 0; }

// Raw memory only; CreatePathNode constructs each node in place. A missing grid still gets room
// for one.
PathNode* AllocateNodes(int cells) {
  const size_t count = static_cast<size_t>(std::max(cells, 1));
  return static_cast<PathNode*>(::operator new[](count * sizeof(PathNode), std::align_val_t(alignof(PathNode))));
}
}  // namespace

// The heap is given the node store's address, so m_nodes has to stay declared before openSet.
PathFindNear::PathFindNear(std::shared_ptr<const PathGrid> grid)
    : m_grid(std::move(grid)), m_nodes(AllocateNodes(CellCount(m_grid))), openSet(CellCount(m_grid), m_nodes.get()) {
  mRow = m_grid ? m_grid->mRow : 0;
  mCol = m_grid ? m_grid->mCol : 0;
  mCount = mRow * mCol;
  const size_t count = static_cast<size_t>(std::max(mCount, 1));
  // Left unset on purpose of speed alone would not hold without m_state, which starts zeroed: a
  // slot is read only where the state says a node exists.
  m_slot.reset(new int32_t[count]);
  m_state.reset(new uint8_t[count]());
  m_candidate.assign(count, 0);
  MaxSearch = mCount;
}

PathFindNear::~PathFindNear() = default;

bool PathFindNear::Passable(int row, int col) const {
  // The bounds test comes first because the lookups below index by row and col.
  if (row < 0 || col < 0 || row >= mRow || col >= mCol) return false;
  if (m_grid->CanMove(row, col)) return true;
  if (emptyData && emptyData->IsInEmptyGrid(static_cast<float>(row), static_cast<float>(col))) return true;
  return m_candidate[static_cast<size_t>(col + row * mCol)] != 0;
}

void PathFindNear::Clear() {
  // Open and closed nodes all go back to the free list.
  cacheNum += openNum + poolNum;
  openNum = 0;
  poolNum = 0;
  PathNode* nodes = m_nodes.get();
  // Resets only the cells that got a node, so clearing costs as much as the last flood and not the
  // whole grid. It needs m_used before that is zeroed.
  for (int i = 0; i < m_used; ++i) m_state[static_cast<size_t>(nodes[i].x + nodes[i].y * mCol)] = kNone;
  m_used = 0;
  curNode = nullptr;
  if (openSet.Count() > 0) openSet.Clear();
}

void PathFindNear::Reset() {
  Clear();
  targetNode = nullptr;
  countPath = 0;
  countCheck = 0;
}

void PathFindNear::SetDest(int startX, int startY, const std::unordered_set<int>& points, bool) {
  StartX = startX;
  StartY = startY;
  pathing = true;
  for (int cell : m_candidates) m_candidate[static_cast<size_t>(cell)] = 0;
  m_candidates.clear();
  for (int cell : points) {
    // Indices outside the grid are dropped, as they would write past m_candidate.
    if (cell < 0 || cell >= mCount) continue;
    m_candidate[static_cast<size_t>(cell)] = 1;
    m_candidates.push_back(cell);
  }
  // The start isn't tested with Passable, so a flood can begin on a blocked cell; it must lie
  // inside the grid, since its index is used unchecked.
  CreatePathNode(startX, startY, 0.0f);
  SetCurNode(openSet.Count() > 0 ? openSet.RemoveFirst() : nullptr);
}

PathNode* PathFindNear::CreatePathNode(int x, int y, float g) {
  if (cacheNum >= 1) --cacheNum;
  const int index = x + y * mCol;
  m_slot[static_cast<size_t>(index)] = m_used;
  // A node is made only for a cell in state kNone, so one per cell is enough and m_used stays
  // within the store. cacheNum is a tally and hands out no memory.
  PathNode* node = new (&m_nodes.get()[m_used++]) PathNode();
  node->Init(static_cast<float>(x), static_cast<float>(y), 0.0f, g);
  openSet.Add(node);
  m_state[static_cast<size_t>(index)] = kOpen;
  ++openNum;
  return node;
}

void PathFindNear::SetCurNode(PathNode* node) {
  if (!node) return;
  curNode = node;
  m_state[static_cast<size_t>(node->x + node->y * mCol)] = kClosed;
  --openNum;
  ++poolNum;
}

bool PathFindNear::CheckPath(int dx, int dy) {
  const int nx = curNode->x + dx;
  const int ny = curNode->y + dy;
  if (!Passable(ny, nx)) return false;
  ++countCheck;
  const int index = nx + ny * mCol;
  const uint8_t state = m_state[static_cast<size_t>(index)];
  // The result means passable, not changed: VisitNeighbours needs it for the corner rule. A closed
  // cell's cost is final, because cells close in rising order of cost.
  if (state == kClosed) return true;
  const float g = curNode->G + ((dx != 0 && dy != 0) ? Diagonal : 1.0f);
  if (state == kNone) {
    CreatePathNode(nx, ny, g)->SetParent(curNode);
  } else {
    PathNode* open = &m_nodes.get()[m_slot[static_cast<size_t>(index)]];
    // A cell opened at 3.41 by a diagonal from cost 2 drops to 3 when a straight step from another
    // cell of cost 2 reaches it; the heap must then be told of the smaller key.
    if (open->G > g) {
      open->Reset(g, curNode);
      if (openSet.Count() > 0) openSet.UpdateItem(open);
    }
  }
  return true;
}

void PathFindNear::ExecutePath() {
  ++countPath;
  VisitNeighbours([this](int dx, int dy) { return CheckPath(dx, dy); });
  if (openSet.Count() > 0) {
    SetCurNode(openSet.RemoveFirst());
  } else {
    Finish();
  }
}

void PathFindNear::Finish() {
  pathing = false;
  // By linear index, strictly smaller costs only: equal costs keep the lowest index.
  float best = std::numeric_limits<float>::infinity();
  // The list follows the unordered set's iteration order, so a copy is sorted to make ties
  // repeatable: at equal cost, cell 7 beats cell 12.
  std::vector<int> cells = m_candidates;
  std::sort(cells.begin(), cells.end());
  for (int cell : cells) {
    if (m_state[static_cast<size_t>(cell)] != kClosed) continue;
    PathNode* node = &m_nodes.get()[m_slot[static_cast<size_t>(cell)]];
    if (!targetNode || node->G < best) {
      targetNode = node;
      best = node->G;
    }
  }
}

void PathFindNear::SearchPath(PathData& data, int id, const std::atomic<int>& live) {
  // Borrowed from data, which must stay alive while the flood runs.
  emptyData = data.emptyData.get();
  while (pathing) {
    if (live.load(std::memory_order_relaxed) != id) {
      data.mResult = SearchResult::Cancel;
      pathing = false;
      Clear();
      return;
    }
    ExecutePath();
    // With MaxSearch at the cell count the flood runs out of cells first. A smaller limit gives up
    // with Failed, even if candidates were already reached.
    if (pathing && countPath >= MaxSearch) {
      pathing = false;
      targetNode = nullptr;
      Clear();
    }
  }
  if (targetNode) {
    data.mResult = SearchResult::Success;
    data.targetX = targetNode->x;
    data.targetZ = targetNode->y;
    float gx = static_cast<float>(targetNode->x);
    float gz = static_cast<float>(targetNode->y);
    // Back from path cells to garden coordinates: column 7 at Scale 2 with initX 10 is 13.5, cut
    // to 13.
    gx = gx / static_cast<float>(m_grid->Scale) + static_cast<float>(m_grid->initX);
    gz = gz / static_cast<float>(m_grid->Scale) + static_cast<float>(m_grid->initZ);
    data.endX = std::trunc(gx);
    data.endZ = std::trunc(gz);
    // Indexed by garden width, not by path columns: endX 13 and endZ 4 with mWidth 30 give 133.
    data.endIndex = static_cast<int>(data.endX) + m_grid->mWidth * static_cast<int>(data.endZ);
  } else {
    data.mResult = SearchResult::Failed;
  }
  data.mLog = fmt::format("Search_ID:{} 寻路次数：{}，检查次数：{}，缓存：{}", id, countPath, countCheck, cacheNum);
  if (targetNode) {
    data.mLog += fmt::format("，树木坐标：{}:{} index:{}", static_cast<int>(data.endX), static_cast<int>(data.endZ),
                             data.endIndex);
  }
}
