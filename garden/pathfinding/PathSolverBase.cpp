#include "garden/pathfinding/PathSolverBase.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <fmt/format.h>

#include "garden/pathfinding/EmptyData.h"
#include "garden/pathfinding/Neighbours.h"
#include "garden/pathfinding/PathData.h"
#include "garden/pathfinding/PathManager.h"

void PathSolverBase::NodeStore::operator()(PathNode* p) const {
  ::operator delete[](p, std::align_val_t(alignof(PathNode)));
}

PathSolverBase::PathSolverBase(const PathManager& mgr) : PathSolverBase(mgr.GridData()) {}

namespace {
int CellCount(const std::shared_ptr<const PathGrid>& grid) { return grid ? grid->mRow * grid->mCol : 0; }

// Raw storage: a node is built when its cell first gets one, so a search
// pays only for the cells it reaches.
PathNode* AllocateNodes(int cells) {
  const size_t count = static_cast<size_t>(std::max(cells, 1));
  return static_cast<PathNode*>(::operator new[](count * sizeof(PathNode), std::align_val_t(alignof(PathNode))));
}
}  // namespace

[[gnu::always_inline]] inline PathNode* PathSolverBase::CreatePathNode(int x, int y, float g) {
  if (cacheNum >= 1) --cacheNum;
  const int index = x + y * mCol;
  m_slot[static_cast<size_t>(index)] = m_used;
  PathNode* node = new (&m_nodes.get()[m_used++]) PathNode();
  const int h = std::abs(TargetX - x) + std::abs(TargetY - y);
  node->Init(static_cast<float>(x), static_cast<float>(y), static_cast<float>(h), g);
  if (h > 0 && isFix && (!nearNode || node->H < nearNode->H)) nearNode = node;
  openSet.Add(node);
  m_state[static_cast<size_t>(index)] = kOpen;
  ++openNum;
  return node;
}

PathSolverBase::PathSolverBase(std::shared_ptr<const PathGrid> grid)
    : m_grid(std::move(grid)),
      m_nodes(AllocateNodes(CellCount(m_grid))),
      openSet(CellCount(m_grid), m_nodes.get()),
      pierceCache(0) {
  mRow = m_grid ? m_grid->mRow : 0;
  mCol = m_grid ? m_grid->mCol : 0;
  mCount = mRow * mCol;
  const size_t count = static_cast<size_t>(std::max(mCount, 1));
  m_slot.reset(new int32_t[count]);
  m_state.reset(new CellState[count]());
  if (m_grid && mCount > 0) {
    m_pass = m_grid->pass.get();
  }
  MaxSearch = mCount;
}

PathSolverBase::~PathSolverBase() = default;

void PathSolverBase::Reset() {
  Clear();
  nearNode = nullptr;
  countPath = 0;
  countCheck = 0;
  fixTarget = false;
  grids.clear();
}

void PathSolverBase::Clear() {
  if (curNode) {
    curNode = nullptr;
    // Every open node goes to the free list; closed ones follow from the pool.
    cacheNum += openNum;
    // The states are put back only when another pass starts: most solvers
    // run one pass and are dropped.
    m_stale = m_used;
    m_used = 0;
    closeNum = 0;
    openNum = 0;
  }
  cacheNum += poolNum;
  poolNum = 0;
  if (openSet.Count() > 0) openSet.Clear();
}

void PathSolverBase::WipeStates() {
  const PathNode* nodes = m_nodes.get();
  for (int i = 0; i < m_stale; ++i) m_state[static_cast<size_t>(nodes[i].x + nodes[i].y * mCol)] = kNone;
  m_stale = 0;
  for (int index : m_blocked) m_state[static_cast<size_t>(index)] = kNone;
  m_blocked.clear();
}

void PathSolverBase::SetDest(int startX, int startY, int targetX, int targetY, bool) {
  WipeStates();
  StartX = startX;
  StartY = startY;
  TargetX = targetX;
  TargetY = targetY;
  pathing = true;
  m_startIndex = startX + startY * mCol;
  CreatePathNode(startX, startY, 0.0f);
  SetCurNode(openSet.Count() > 0 ? openSet.RemoveFirst() : nullptr);
  AfterSetDest();
}

[[gnu::always_inline]] inline void PathSolverBase::SetCurNode(PathNode* node) {
  if (!node) return;
  curNode = node;
  m_state[static_cast<size_t>(node->x + node->y * mCol)] = kClosed;
  ++closeNum;
  --openNum;
  ++poolNum;
  if (node->x == TargetX && node->y == TargetY) {
    GenerateGrids();
    StopPath();
  }
}

void PathSolverBase::StopPath() {
  pathing = false;
  Clear();
}

void PathSolverBase::RunPass(PathData& data, int id, const std::atomic<int>& live, bool& cancelled) {
  while (pathing) {
    if (live.load(std::memory_order_relaxed) != id) {
      data.mResult = SearchResult::Cancel;
      StopPath();
      cancelled = true;
      return;
    }
    ExecutePath();
    if (countPath >= MaxSearch) StopPath();
  }
}

void PathSolverBase::SearchPath(PathData& data, int id, const std::atomic<int>& live) {
  isFix = data.isFix;
  emptyData = data.emptyData.get();
  BeforeSearch();
  bool cancelled = false;
  RunPass(data, id, live, cancelled);
  if (cancelled) return;
  if (isFix && grids.empty() && nearNode) {
    const int nx = nearNode->x;
    const int ny = nearNode->y;
    countPath = 0;
    isFix = false;
    fixTarget = true;
    SetDest(StartX, StartY, nx, ny, false);
    RunPass(data, id, live, cancelled);
    if (cancelled) return;
  }
  if (!grids.empty()) {
    data.mGrid = grids;
    data.mResult = fixTarget ? SearchResult::FixPath : SearchResult::Success;
  } else {
    data.mResult = SearchResult::Failed;
  }
  data.mLog = fmt::format("Search_ID:{} 寻路次数：{}，检查次数：{}，缓存：{}", id, countPath, countCheck, cacheNum);
  if (!grids.empty()) data.mLog += fmt::format("，路径数量：{}=>{}", gridCount, grids.size());
}

// The neighbour steps are constants at each call, so the corner rule and the
// step cost fold away; inlined, the eight checks of an expansion keep the
// current node and the arrays in registers. A cell's state is read before
// the grids: a cell with a node passed the test when the node was made (but
// the start cell, made unchecked), and a failed cell is marked blocked for
// the rest of the pass, so each cell reads the grids once a pass.
[[gnu::always_inline]] inline bool PathSolverBase::Visit(int dx, int dy) {
  PathNode* const cur = curNode;
  const int nx = cur->x + dx;
  const int ny = cur->y + dy;
  // The current node lies in the grid, so only the side a step moves toward
  // can be crossed (with constant steps the other tests fold away).
  if ((dx < 0 && nx < 0) || (dx > 0 && nx >= mCol) || (dy < 0 && ny < 0) || (dy > 0 && ny >= mRow)) return false;
  const int index = nx + ny * mCol;
  CellState* const state = m_state.get();
  const CellState st = state[static_cast<size_t>(index)];
  if (st == kBlocked) return false;
  if (st == kNone || index == m_startIndex) {
    if (!CanMoveAt(index, ny, nx) && !(isPierce && pierceList[static_cast<size_t>(index)])) {
      if (st == kNone) {
        state[static_cast<size_t>(index)] = kBlocked;
        m_blocked.push_back(index);
      }
      return false;
    }
  }
  ++countCheck;
  if (st == kClosed) return true;
  const float g = cur->G + ((dx != 0 && dy != 0) ? Diagonal : 1.0f);
  if (st == kNone) {
    CreatePathNode(nx, ny, g)->SetParent(cur);
  } else {
    PathNode* open = &m_nodes.get()[m_slot[static_cast<size_t>(index)]];
    if (open->G > g) {
      open->Reset(g, cur);
      if (openSet.Count() > 0) openSet.UpdateItem(open);
    }
  }
  return true;
}

void PathSolverBase::ExecutePath() {
  ++countPath;
  VisitNeighbours([this](int dx, int dy) __attribute__((always_inline)) { return Visit(dx, dy); });
  if (openSet.Count() > 0) {
    SetCurNode(openSet.RemoveFirst());
  } else {
    StopPath();
  }
}

bool PathSolverBase::CheckPath(int dx, int dy) { return Visit(dx, dy); }

void PathSolverBase::FloodPierce(bool markStart) {
  isPierce = false;
  if (CanMove(StartY, StartX)) return;
  isPierce = true;
  pierceList.assign(static_cast<size_t>(mCount), 0);
  pierceCache.Count = 0;
  if (markStart) {
    SetPierce(StartY, StartX);
  } else {
    pierceCache.Add(Point(StartX, StartY));
  }
  while (pierceCache.Count > 0) {
    const Point p = pierceCache.Items[static_cast<size_t>(pierceCache.Count - 1)];
    --pierceCache.Count;
    SetPierce(p.y + 1, p.x);
    SetPierce(p.y - 1, p.x);
    SetPierce(p.y, p.x - 1);
    SetPierce(p.y, p.x + 1);
  }
}

void PathSolverBase::SetPierce(int row, int col) {
  if (row < 0 || col < 0 || row >= mRow || col >= mCol) return;
  const size_t index = static_cast<size_t>(col + row * mCol);
  if (pierceList[index] || CanMove(row, col)) return;
  pierceList[index] = 1;
  pierceCache.Add(Point(col, row));
}

void PathSolverBase::GenerateGrids() {
  gridCount = 0;
  for (PathNode* node = curNode; node; node = node->parent) {
    const size_t n = grids.size();
    if (n >= 2) {
      const Point& last = grids[n - 1];
      const Point& prev = grids[n - 2];
      double ax = node->x - last.x, ay = node->y - last.y;
      double bx = last.x - prev.x, by = last.y - prev.y;
      const double la = std::sqrt(ax * ax + ay * ay);
      const double lb = std::sqrt(bx * bx + by * by);
      if (la > 0) ax /= la, ay /= la;
      if (lb > 0) bx /= lb, by /= lb;
      if (std::fabs(ax - bx) <= 0.01 && std::fabs(ay - by) <= 0.01) {
        grids[n - 1] = Point(node->x, node->y);
      } else {
        grids.emplace_back(node->x, node->y);
      }
    } else {
      grids.emplace_back(node->x, node->y);
    }
    ++gridCount;
  }
  std::reverse(grids.begin(), grids.end());
}
