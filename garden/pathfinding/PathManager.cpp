/*
 * Turns garden positions into path cells, keeps the walk and space grids up to date, and answers
 * path, nearest-target and reachability queries on them. Init must come first: it builds the grid
 * that the setters then open or close cell by cell. A path query copies its agent's settings into
 * a Request, lets Search run a solver over one PathGrid, and has GeneratePaths turn the cells
 * found into garden points. The nearest searches share RunNear and its cached solvers, while
 * DoArrivedTree does its own flood with the member sets as scratch space.
 */
#include "garden/pathfinding/PathManager.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "garden/GardenHelper.h"
#include "garden/GardenMapController.h"
#include "garden/pathfinding/IPathAgent.h"
#include "garden/pathfinding/IPathMask.h"
#include "garden/pathfinding/PathAstar.h"
#include "garden/pathfinding/PathFindNear.h"
#include "garden/pathfinding/PathSimple.h"

using Lumora::GameFramework::GardenHelper;
using Lumora::GameFramework::GardenMapController;
using Lumora::GameFramework::Loom;
using Lumora::GameFramework::LoomBase;

namespace {

using Clock = std::chrono::steady_clock;

// The cast truncates, so a run of 1.9 ms is reported as 1 and anything under a millisecond as 0.
int64_t ElapsedMs(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// With no free areas this is false, so callers can combine it with CanMove without a null check.
// The order is row, then column.
bool InEmpty(const EmptyData* empty, int row, int col) {
  return empty && empty->IsInEmptyGrid(static_cast<float>(row), static_cast<float>(col));
}

// An id no request ever has: the agent-less search is never cancelled.
const std::shared_ptr<const std::atomic<int>>& NeverChanging() {
  // One shared atomic serves all agent-less searches. Its -1 equals the sid that SearchPathNoAgent
  // sets, so comparing the two finds the search still current.
  static const auto live = std::make_shared<const std::atomic<int>>(-1);
  return live;
}

}  // namespace

// Starts with a 0 x 0 grid rather than a null pointer, so m_grid can be dereferenced before Init:
// each cell then counts as over the border and CanMove is false.
PathManager::PathManager() : m_grid(std::make_shared<PathGrid>(0, 0, 1, 0, 0, 0, 0)) {}

// The view was handed this manager by Link, so it has to be told before the manager goes.
// LinkedMask gives null for a view that died first, which is then left alone.
PathManager::~PathManager() {
  if (IPathMask* mask = LinkedMask()) mask->Unlink(*this);
}

std::shared_ptr<PathManager> PathManager::CreateInstance() { return std::make_shared<PathManager>(); }

// Shared second half of both Init forms. The arguments are checked before a field is written here,
// so a throw leaves the current grid and its geometry as they were.
void PathManager::BuildGrid(int x, int z, int width, int height, int scale) {
  if (scale < 1) throw std::invalid_argument(fmt::format("PathManager.Init: scale {} is below 1", scale));
  if (width < 0 || height < 0) {
    throw std::invalid_argument(fmt::format("PathManager.Init: size {} x {} is negative", width, height));
  }
  Scale = scale;
  initX = x;
  initZ = z;
  // Half a path cell in garden units: scale 2 gives 0.25, the distance from a cell's edge to its
  // centre.
  GridOffset = (1.0f / static_cast<float>(scale)) * 0.5f;
  mWidth = width;
  mHeight = height;
  // Path cells per side: a height of 30 at scale 2 makes 60 rows.
  const int rows = height * scale;
  const int cols = width * scale;
  // The flood solvers are sized for one grid: a new size needs new ones.
  if (rows != mRow || cols != mCol) {
    FindTreeAction.reset();
    FindNearAction.reset();
  }
  mRow = rows;
  mCol = cols;
  mAgents.clear();
  // A new object replaces the old one instead of being resized in place, because a search on a
  // worker may still hold and read the old one. All its cells start closed.
  m_grid = std::make_shared<PathGrid>(mRow, mCol, Scale, initX, initZ, mWidth, mHeight);
}

// The texture fields and the grid must both be in place before the last call, since SetItem reads
// the mask through them and writes into m_grid. With no controller or no mask texture SetItem
// returns early and the grid stays closed.
void PathManager::Init(GardenMapController* ctrl, int x, int z, int width, int height, int scale) {
  gardenMapCtrl = engine::Ref<GardenMapController>(ctrl);
  engine::Texture2D* texture = ctrl ? ctrl->GetMaskTexture() : nullptr;
  mTexture = engine::Ref<engine::Texture2D>(texture);
  tHeight = texture ? texture->height() : 0;
  tWidth = texture ? texture->width() : 0;
  BuildGrid(x, z, width, height, scale);
  SetItem(x, z, mWidth, mHeight, false);
}

// With no mask texture the integer SetItem does nothing, so cells open only through the setters
// that take the state as an argument.
void PathManager::Init(int x, int z, int width, int height, int scale) {
  gardenMapCtrl = engine::Ref<GardenMapController>();
  mTexture = engine::Ref<engine::Texture2D>();
  tWidth = tHeight = 0;
  BuildGrid(x, z, width, height, scale);
}

// Half-open on both axes: with initX 10 and mWidth 5, x = 10 is inside and x = 15 is not. Passing
// this test also makes the offset from initX and initZ non-negative, so the callers' int casts
// round down.
bool PathManager::InGardenRect(float x, float z) const {
  return x >= static_cast<float>(initX) && x < static_cast<float>(initX + mWidth) && z >= static_cast<float>(initZ) &&
         z < static_cast<float>(initZ + mHeight);
}

// Re-reads a footprint from the mask and copies each garden cell's state into the walk grid. Only
// the origin has to lie inside the garden; parts that stick out are clipped cell by cell further
// on.
void PathManager::SetItem(int x, int z, int w, int h, bool isSpace) {
  if (x < initX || x >= initX + mWidth || z < initZ || z >= initZ + mHeight) return;
  engine::Texture2D* texture = mTexture.Get();
  // The byte arithmetic below assumes three bytes a pixel, so other formats are refused.
  if (!texture || texture->format() != engine::TextureFormat::RGB24) return;
  const std::vector<uint8_t>& bytes = texture->GetRawTextureData();
  bool read = false;
  bool lastWalk = false;
  for (int r = z; r < z + h; ++r) {
    for (int c = x; c < x + w; ++c) {
      // The mask is indexed by garden coordinates as they are, without subtracting initX and
      // initZ. Cells beyond the texture keep their old state.
      if (c < 0 || r < 0 || c >= tWidth || r >= tHeight) continue;
      // Byte offset of the pixel: c = 3, r = 2 in a mask 10 wide gives (3 + 20) * 3 = 69, so bytes
      // 69 and 70 decide whether the cell is walkable.
      const size_t at = (static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(tWidth)) * 3;
      // Asks for the whole pixel to be present, which guards against a buffer shorter than the
      // texture's size suggests.
      if (at + 2 >= bytes.size()) continue;
      lastWalk = GardenHelper::IsCanMove(bytes[at], bytes[at + 1]);
      read = true;
      SetOneItem(r, c, lastWalk);
    }
  }
  // The last cell read stands for the whole footprint: walkable clears the ring, blocked lays a
  // new one. If no pixel was read there is no state to go by and the ring is left as it was.
  if (isSpace && read) ChangeGap(lastWalk, x, z, w, h);
  UpdateMask();
}

// Takes a garden cell and writes the Scale x Scale block of path cells it covers. With scale 2 and
// initZ 10, row 12 becomes path rows 4 and 5. Cells over the border are skipped, so footprints may
// overhang the grid.
void PathManager::SetOneItem(int row, int col, bool isEmpty) {
  const int r0 = (row - initZ) * Scale;
  const int c0 = (col - initX) * Scale;
  for (int r = r0; r < r0 + Scale; ++r) {
    for (int c = c0; c < c0 + Scale; ++c) {
      if (!m_grid->IsOverBorder(r, c)) m_grid->SetWalk(r, c, isEmpty);
    }
  }
}

// Marks only the outermost path cells of the footprint in the space grid. PathGrid::CanMove
// accepts a cell with a non-zero id, so the ring is passable even where the walk grid is closed,
// while the inside stays blocked.
void PathManager::ChangeGap(bool isEmpty, int x, int z, int w, int h) {
  // A footprint one garden cell wide or deep gets no ring.
  if (w < 2 || h < 2) return;
  int id = 0;
  // Taking the next number gives each new ring its own id and keeps it away from 0, which means no
  // ring.
  if (!isEmpty) id = ++spaceIndex;
  const int r0 = (z - initZ) * Scale;
  // Last row of the footprint, inclusive: r0 = 4 with h = 2 at scale 2 gives 4 + 4 - 1 = 7.
  const int r1 = r0 + h * Scale - 1;
  const int c0 = (x - initX) * Scale;
  const int c1 = c0 + w * Scale - 1;
  auto mark = [&](int r, int c) {
    if (!m_grid->IsOverBorder(r, c)) m_grid->SetSpace(r, c, id);
  };
  for (int r = r0; r <= r1; ++r) {
    mark(r, c0);
    mark(r, c1);
  }
  // The corners were already marked by the loop over the rows, so this one starts and ends a cell
  // further in.
  for (int c = c0 + 1; c <= c1 - 1; ++c) {
    mark(r0, c);
    mark(r1, c);
  }
}

// Changes a single path cell, unlike SetOneItem, which fills a whole garden cell. At scale 2 with
// initX 10, x = 11.6 falls in column 3.
void PathManager::SetItem(float x, float z, bool isEmpty) {
  if (InGardenRect(x, z)) {
    const int c = static_cast<int>((x - static_cast<float>(initX)) * static_cast<float>(Scale));
    const int r = static_cast<int>((z - static_cast<float>(initZ)) * static_cast<float>(Scale));
    if (!m_grid->IsOverBorder(r, c)) m_grid->SetWalk(r, c, isEmpty);
  }
  UpdateMask();
}

// Each gap opened here takes a fresh id, even on a cell that already has one; closing writes 0.
// The walk grid is untouched, so a walkable cell stays passable after its gap is closed.
void PathManager::SetGap(float x, float z, bool isGap) {
  if (InGardenRect(x, z)) {
    const int c = static_cast<int>((x - static_cast<float>(initX)) * static_cast<float>(Scale));
    const int r = static_cast<int>((z - static_cast<float>(initZ)) * static_cast<float>(Scale));
    if (!m_grid->IsOverBorder(r, c)) m_grid->SetSpace(r, c, isGap ? ++spaceIndex : 0);
  }
  UpdateMask();
}

// Writes a given state without reading the mask, and does not refresh a linked view: a caller that
// wants the change shown calls UpdateMask afterwards.
void PathManager::SetItems(int x, int z, int w, int h, bool isEmpty) {
  if (x < initX || x >= initX + mWidth || z < initZ || z >= initZ + mHeight) return;
  for (int r = z; r < z + h; ++r) {
    for (int c = x; c < x + w; ++c) SetOneItem(r, c, isEmpty);
  }
}

void PathManager::ClearItems() { SetItems(initX, initZ, mWidth, mHeight, false); }

bool PathManager::CanMove(int row, int col) const { return m_grid->CanMove(row, col); }

bool PathManager::IsOverBorder(int row, int col) const { return row < 0 || col < 0 || row >= mRow || col >= mCol; }

// ---------------------------------------------------------------- the debug view

IPathMask* PathManager::LinkedMask() const { return mPathMaskWatch.Alive() ? mPathMask : nullptr; }

void PathManager::UpdateMask() {
  if (IPathMask* mask = LinkedMask()) mask->FillMask();
}

// A view that is still alive keeps its place: another can be linked only after HideMask or once
// the first is gone.
void PathManager::ShowMask(engine::GameObject* maskObj) {
  if (LinkedMask() || !maskObj) return;
  IPathMask* mask = maskObj->GetComponent<IPathMask>();
  if (!mask) return;
  mPathMask = mask;
  // Pointer and watch are set together and before UpdateMask, because LinkedMask returns null
  // until the watch is alive and the first fill would be skipped.
  mPathMaskWatch = mask->MaskWatch();
  mask->Link(*this);
  UpdateMask();
}

void PathManager::HideMask() {
  mPathMask = nullptr;
  mPathMaskWatch = engine::LifetimeWatch();
}

// ---------------------------------------------------------------- agents

void PathManager::AddAgent(IPathAgent* agent) {
  if (agent) mAgents.insert(agent);
}

void PathManager::RemoveAgent(IPathAgent* agent) { mAgents.erase(agent); }

void PathManager::ResetPath() {
  // Works on a copy because an agent's ResetPath may add or remove agents, which could invalidate
  // an iterator into the set. The count test below then skips agents removed since the copy was
  // made, without touching their pointers.
  const std::vector<IPathAgent*> agents(mAgents.begin(), mAgents.end());
  for (IPathAgent* agent : agents) {
    if (mAgents.count(agent) && agent->IsSearchOrPathing()) agent->ResetPath();
  }
}

// Must run on the main thread, before the work is handed over, since it reads the agent directly.
// The live atomic is shared so that a worker can still read it after the agent is gone.
PathManager::Request PathManager::MakeRequest(const IPathAgent& agent) const {
  Request req;
  req.sid = agent.SearchID();
  req.live = agent.LiveSearchID();
  const IPathAgent::Settings settings = agent.SearchSettings();
  req.method = settings.method;
  req.isFix = settings.isFix;
  req.isPierce = settings.isPierce;
  req.isGap = settings.isGap;
  const EmptyData& areas = agent.FreeAreas();
  // Copied so that later changes to the agent's areas do not reach a running search. With no areas
  // the pointer stays null, which InEmpty takes as false.
  if (areas.Count() > 0) req.emptyData = std::make_shared<const EmptyData>(areas);
  return req;
}

void PathManager::FindPath(float startX, float startZ, float endX, float endZ, IPathAgent* agent) {
  if (!agent) return;
  const Request req = MakeRequest(*agent);
  if (!enableThread) {
    std::shared_ptr<PathData> data = Search(m_grid, req, startX, startZ, endX, endZ, true, ShowLog, this);
    agent->OnHandleResult(*data);
    return;
  }
  std::shared_ptr<CustomParam> param = Pop();
  std::shared_ptr<const PathGrid> grid = m_grid;
  // Copied like the grid and the request: the worker's lambda calls only static functions and so
  // does not depend on this manager still existing.
  const bool showLog = ShowLog;
  // The agent may be gone by the time the result is back on the main
  // thread; its watch says so there, and the pointer is touched only then.
  const engine::LifetimeWatch alive = agent->AgentWatch();
  Loom::RunAsync(param, [=](LoomBase* p) {
    auto* record = static_cast<CustomParam*>(p);
    // Checked before the search to save the work if the agent has already moved on to another
    // request, and again after it so that an outdated result is not queued.
    if (req.live->load(std::memory_order_relaxed) != req.sid) return;
    record->mData = Search(grid, req, startX, startZ, endX, endZ, true, showLog, nullptr);
    if (req.live->load(std::memory_order_relaxed) != req.sid) return;
    Loom::QueueOnMainThread(param, [agent, alive, sid = req.sid, param](LoomBase*) {
      // Order matters: the agent may be dereferenced only after the watch has shown it alive. The
      // id is compared once more because it can change while this callback waits in the queue.
      if (alive.Expired() || agent->SearchID() != sid) return;
      // Keeps the result alive through Push, which clears param's own reference. A dropped result
      // never gets to Push; its param is simply freed with the last reference.
      std::shared_ptr<PathData> data = param->mData;
      agent->OnHandleResult(*data);
      Push(param);
    });
  });
}

std::shared_ptr<PathData> PathManager::SearchPath(float startX, float startZ, float endX, float endZ, IPathAgent* agent) {
  if (!agent) return SearchPathNoAgent(startX, startZ, endX, endZ);
  return Search(m_grid, MakeRequest(*agent), startX, startZ, endX, endZ, true, ShowLog, this);
}

std::shared_ptr<PathData> PathManager::SearchPathNoAgent(float startX, float startZ, float endX, float endZ,
                                                         std::shared_ptr<const EmptyData> emptyData) {
  Request req;
  req.sid = -1;
  req.live = NeverChanging();
  req.method = PathMethod::Astar;
  req.isFix = false;
  req.isGap = true;
  if (emptyData && emptyData->Count() > 0) req.emptyData = std::move(emptyData);
  const auto began = Clock::now();
  // Passes false for checkStart, so a start on a blocked cell is not a failure in itself.
  std::shared_ptr<PathData> data = Search(m_grid, req, startX, startZ, endX, endZ, false, ShowLog, this);
  data->costTime = ElapsedMs(began);
  return data;
}

bool PathManager::IsArrivePoint(float startX, float startZ, float endX, float endZ) {
  // Only a full Success counts. The request has isFix off, and any other result, such as Failed or
  // Cancel, answers false.
  return SearchPathNoAgent(startX, startZ, endX, endZ)->mResult == SearchResult::Success;
}

// Picks one of three outcomes: failure for ends outside the grid or a blocked start, a solver run
// for distant cells, or a direct answer for neighbouring ones. It uses the grid passed in and not
// the manager's, which may have been replaced meanwhile.
std::shared_ptr<PathData> PathManager::Search(const std::shared_ptr<const PathGrid>& gridPtr, const Request& req,
                                              float startX, float startZ, float endX, float endZ, bool checkStart,
                                              bool showLog, const PathManager*) {
  const PathGrid& grid = *gridPtr;
  const float scale = static_cast<float>(grid.Scale);
  // Garden position to path cell: startX 11.3 with initX 10 at scale 2 is 2.6, so column 2.
  const int sx = static_cast<int>((startX - static_cast<float>(grid.initX)) * scale);
  const int sz = static_cast<int>((startZ - static_cast<float>(grid.initZ)) * scale);
  const int tx = static_cast<int>((endX - static_cast<float>(grid.initX)) * scale);
  const int tz = static_cast<int>((endZ - static_cast<float>(grid.initZ)) * scale);
  auto data = std::make_shared<PathData>(sx, sz, tx, tz, req.isFix, req.sid, req.emptyData);
  data->beginX = startX;
  data->beginZ = startZ;
  data->endX = endX;
  data->endZ = endZ;
  const auto began = Clock::now();
  const EmptyData* empty = req.emptyData.get();
  // The border tests come first because the later ones are only worth asking for cells of the
  // grid. A blocked start is let through if the request may pierce or if the cell lies in one of
  // the agent's free areas.
  if (grid.IsOverBorder(sz, sx) || grid.IsOverBorder(tz, tx) ||
      (checkStart && !req.isPierce && !grid.CanMove(sz, sx) && !InEmpty(empty, sz, sx))) {
    data->mResult = SearchResult::Failed;
  } else if (std::abs(sx - tx) > 1 || std::abs(sz - tz) > 1) {
    std::unique_ptr<IPath> solver;
    if (req.method == PathMethod::Simple) {
      solver = std::make_unique<PathSimple>(gridPtr);
    } else if (req.method == PathMethod::Astar) {
      solver = std::make_unique<PathAstar>(gridPtr);
    }
    // No solver exists for methods other than Simple and Astar, and those end as Failed.
    if (solver) {
      solver->Reset();
      solver->SetDest(sx, sz, tx, tz, req.isGap);
      solver->SearchPath(*data, req.sid, *req.live);
      // Needed because the solver's cells are in data.mGrid while agents follow garden points in
      // mPaths. It must follow SearchPath, since it also depends on mResult.
      GeneratePaths(grid, *data);
    } else {
      data->mResult = SearchResult::Failed;
    }
  } else {
    // Start and target are the same cell or touch, diagonals included, so there is nothing to
    // search. The path is one point: the requested end if its cell is open, otherwise a point of
    // the start cell.
    data->mResult = SearchResult::Success;
    if (grid.CanMove(tz, tx) || InEmpty(empty, tz, tx)) {
      data->mPaths.emplace_back(endX, 0.0f, endZ);
    } else {
      data->mPaths.emplace_back(static_cast<float>(sx) / scale + static_cast<float>(grid.initX), 0.0f,
                                static_cast<float>(sz) / scale + static_cast<float>(grid.initZ));
    }
  }
  if (showLog) PrintLog(*data, ElapsedMs(began));
  return data;
}

// Hands out a new solver bound to the current grid and owned by the caller; it stays on that grid
// if Init runs later.
std::unique_ptr<IPath> PathManager::PopIPath(PathMethod method) const {
  if (method == PathMethod::Simple) return std::make_unique<PathSimple>(m_grid);
  if (method == PathMethod::Astar) return std::make_unique<PathAstar>(m_grid);
  return nullptr;
}

// The pool is static, shared by all managers, and has no lock, so Pop and Push belong on the main
// thread.
std::shared_ptr<PathManager::CustomParam> PathManager::Pop() {
  if (ms_pool.empty()) return std::make_shared<CustomParam>();
  std::shared_ptr<CustomParam> param = std::move(ms_pool.front());
  ms_pool.pop_front();
  return param;
}

void PathManager::Push(std::shared_ptr<CustomParam> param) {
  if (!param) return;
  // Drops the result so that an idle pool entry does not keep a whole path in memory.
  param->mData.reset();
  ms_pool.push_back(std::move(param));
}

// ---------------------------------------------------------------- points and text

void PathManager::ConvertPos(float& x, float& z) const {
  x = (x - static_cast<float>(initX)) * static_cast<float>(Scale);
  z = (z - static_cast<float>(initZ)) * static_cast<float>(Scale);
}

// Exact reverse of ConvertPos up to rounding. Given a whole cell index it yields the cell's lower
// corner, not its centre.
void PathManager::UnconvertPos(float& x, float& z) const {
  x = x / static_cast<float>(Scale) + static_cast<float>(initX);
  z = z / static_cast<float>(Scale) + static_cast<float>(initZ);
}

// A size has no origin, so only the scale applies.
void PathManager::ConvertSize(float& width, float& height) const {
  width *= static_cast<float>(Scale);
  height *= static_cast<float>(Scale);
}

namespace {

// Relative to the garden's origin; ToGarden adds initX and initZ. Column 3 at scale 2 gives 0.25 +
// 1.5 = 1.75.
engine::Vector3 Centre(const PathGrid& g, const Point& p) {
  const float s = static_cast<float>(g.Scale);
  return {g.GridOffset + static_cast<float>(p.x) / s, 0.0f, g.GridOffset + static_cast<float>(p.y) / s};
}

// A point one cell width from a's centre towards b's. At scale 2, from (0, 0) towards (4, 0) it
// goes from x = 0.25 to 0.75.
engine::Vector3 Cross(const PathGrid& g, const Point& a, const Point& b) {
  const engine::Vector3 ca = Centre(g, a);
  const engine::Vector3 cb = Centre(g, b);
  engine::Vector3 d(cb.x - ca.x, 0.0f, cb.z - ca.z);
  const float len = std::sqrt(d.x * d.x + d.z * d.z);
  // Two equal cells have no direction; skipping the division leaves d at zero and the result is
  // a's own centre.
  if (len > 0) d = engine::Vector3(d.x / len, 0.0f, d.z / len);
  const float step = 1.0f / static_cast<float>(g.Scale);
  return {ca.x + d.x * step, 0.0f, ca.z + d.z * step};
}

engine::Vector3 ToGarden(const PathGrid& g, const engine::Vector3& p) {
  return {p.x + static_cast<float>(g.initX), p.y, p.z + static_cast<float>(g.initZ)};
}

}  // namespace

engine::Vector3 PathManager::GetPosByGrid(const Point& p) const { return Centre(*m_grid, p); }

engine::Vector3 PathManager::GetPosByGrid(const std::vector<Point>& points, int index1, int) const {
  // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
  // as well.
  return Centre(*m_grid, points.at(static_cast<size_t>(index1)));
}

engine::Vector3 PathManager::GetCrossByGrid(const Point& pos1, const Point& pos2) const {
  return Cross(*m_grid, pos1, pos2);
}

engine::Vector3 PathManager::ConvertPoint(const engine::Vector3& pos) const { return ToGarden(*m_grid, pos); }

void PathManager::GeneratePaths(PathData& data) const { GeneratePaths(*m_grid, data); }

// Replaces mPaths in all cases, so a failed or cancelled search, or one with fewer than two cells,
// ends with an empty path.
void PathManager::GeneratePaths(const PathGrid& g, PathData& data) {
  std::vector<engine::Vector3> points;
  const std::vector<Point>& cells = data.mGrid;
  const size_t n = cells.size();
  if (data.mResult == SearchResult::Success && n >= 2) {
    points.push_back(ToGarden(g, Cross(g, cells[0], cells[1])));
    for (size_t i = 1; i + 1 < n; ++i) points.push_back(ToGarden(g, Centre(g, cells[i])));
    // The arguments are swapped compared with the first point: this one lies a cell width back
    // from the last cell, and the exact requested end follows it.
    points.push_back(ToGarden(g, Cross(g, cells[n - 1], cells[n - 2])));
    points.emplace_back(data.endX, 0.0f, data.endZ);
  } else if (data.mResult == SearchResult::FixPath && n >= 2) {
    points.push_back(ToGarden(g, Cross(g, cells[0], cells[1])));
    // A corrected path stops at the centre of its last cell, and the requested end is not added.
    for (size_t i = 1; i < n; ++i) points.push_back(ToGarden(g, Centre(g, cells[i])));
  }
  data.mPaths = std::move(points);
}

// Prints nothing itself: it puts a summary in front of the text already in data.mLog. Coordinates
// are written with z before x.
void PathManager::PrintLog(PathData& data, int64_t time) {
  std::string prefix;
  switch (data.mResult) {
    case SearchResult::Failed: prefix = ">>>寻路失败"; break;
    case SearchResult::Success: prefix = ">>>寻路成功"; break;
    case SearchResult::FixPath: prefix = ">>>寻路修正"; break;
    case SearchResult::Cancel: prefix = fmt::format(">>>寻路中断 SearchID:{}", data.searchID); break;
    default: break;
  }
  std::string text = prefix + fmt::format("({}ms) 起点[{}:{}]=>终点[{}:{}]=>[{:.1f}:{:.1f}]  距离:{:.1f}m  修正:{} ", time,
                                          data.startZ, data.startX, data.targetZ, data.targetX, data.endZ, data.endX,
                                          data.GetPathLength(), data.isFix ? "True" : "False");
  text += data.mLog;
  data.mLog = std::move(text);
}

// ---------------------------------------------------------------- nearest searches

int PathManager::CandidateIndex(float x, float z) const {
  ConvertPos(x, z);
  // A position whose cell lies outside the grid would index another cell.
  if (!(x >= 0.0f && z >= 0.0f && x < static_cast<float>(mCol) && z < static_cast<float>(mRow))) return -1;
  // The cell the position lies in; trunc(x' + z' × columns) would add a
  // fraction of a row for a z' between rows.
  return static_cast<int>(x) + static_cast<int>(z) * mCol;
}

// Rebuilds both sets only when the controller has flagged a change, and clears the flag, so
// calling it before each query is cheap.
void PathManager::InitTreePoints() {
  GardenMapController* ctrl = gardenMapCtrl.Get();
  if (!ctrl || !ctrl->m_changeUnSurroundTrees) return;
  ctrl->m_changeUnSurroundTrees = false;
  treePoints.clear();
  treePointsAll.clear();
  for (const engine::Vector2Int& tree : ctrl->GetUnSurroundTrees()) {
    if (ctrl->IsLockTree(tree.x, tree.y)) continue;
    const float x = static_cast<float>(tree.x);
    const float z = static_cast<float>(tree.y);
    const int origin = CandidateIndex(x, z);
    if (origin >= 0) {
      treePoints.insert(origin);
      treePointsAll.insert(origin);
    }
    // Half-unit steps reach the other cells of the tree's garden cell: at scale 2 a tree at (3, 4)
    // covers columns 6 and 7 in rows 8 and 9. At scale 1 they fall on the origin's cell again and
    // the set drops the duplicates.
    for (const auto& [ox, oz] : {std::pair{0.5f, 0.0f}, std::pair{0.0f, 0.5f}, std::pair{0.5f, 0.5f}}) {
      const int index = CandidateIndex(x + ox, z + oz);
      if (index >= 0) treePointsAll.insert(index);
    }
  }
}

bool PathManager::ExistTree() {
  InitTreePoints();
  return !treePoints.empty();
}

void PathManager::FindNearTree(float startX, float startZ, IPathAgent* agent) {
  if (!agent) return;
  std::shared_ptr<PathData> data = DoFindNearTree(startX, startZ, agent, agent->SearchID());
  // The handler gets a raw pointer, null if DoFindNearTree refused to run. The local reference
  // ends with this call.
  agent->OnHandleResultTree(data.get());
}

void PathManager::FindNearPoints(float startX, float startZ, IPathAgent* agent, const std::vector<float>& points) {
  if (!agent) return;
  std::shared_ptr<PathData> data = DoFindNearPoints(startX, startZ, agent, agent->SearchID(), points);
  agent->OnHandleResultPoints(data.get());
}

// Common body of both nearest searches. The solver reference is one of the two cached members,
// created on first use and reset before each run.
std::shared_ptr<PathData> PathManager::RunNear(std::unique_ptr<PathFindNear>& solver, float startX, float startZ,
                                               IPathAgent* agent, int sid, const std::unordered_set<int>& points) {
  std::shared_ptr<const EmptyData> empty;
  if (agent && agent->FreeAreas().Count() > 0) empty = std::make_shared<const EmptyData>(agent->FreeAreas());
  auto data = std::make_shared<PathData>(0, 0, 0, 0, false, sid, empty);
  float x = startX, z = startZ;
  ConvertPos(x, z);
  const int col = static_cast<int>(x);
  const int row = static_cast<int>(z);
  if (IsOverBorder(row, col)) {
    // The flood starts from a cell of the grid or not at all.
    data->mResult = SearchResult::Failed;
    return data;
  }
  if (!solver) solver = std::make_unique<PathFindNear>(m_grid);
  solver->Reset();
  solver->SetDest(col, row, points, false);
  if (agent) {
    solver->SearchPath(*data, sid, *agent->LiveSearchID());
  } else {
    // Without an agent there is no id to watch, so a local atomic equal to sid keeps the search
    // from being cancelled. It can live on the stack because the search finishes before this
    // returns.
    const std::atomic<int> fixed{sid};
    solver->SearchPath(*data, sid, fixed);
  }
  return data;
}

std::shared_ptr<PathData> PathManager::DoFindNearTree(float startX, float startZ, IPathAgent* agent, int sid) {
  // Main thread only: a flag still set means a re-entrant call (from a
  // handler of this search); waiting for it would never end.
  if (isFindTree) return nullptr;
  if (agent && sid != agent->SearchID()) return nullptr;
  isFindTree = true;
  // Clears the flag on every way out, including an exception; left set, it would make all later
  // tree searches return null.
  struct ClearFlag {
    bool& flag;
    ~ClearFlag() { flag = false; }
  } clearFlag{isFindTree};
  InitTreePoints();
  const auto began = Clock::now();
  std::shared_ptr<PathData> data = RunNear(FindTreeAction, startX, startZ, agent, sid, treePointsAll);
  if (ShowLog) PrintLog(*data, ElapsedMs(began));
  return data;
}

std::shared_ptr<PathData> PathManager::DoFindNearPoints(float startX, float startZ, IPathAgent* agent, int sid,
                                                        const std::vector<float>& points) {
  const auto began = Clock::now();
  std::unordered_set<int> cells;
  // The list holds x, z pairs; an odd value at the end is ignored, as are points outside the grid.
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    const int index = CandidateIndex(points[i], points[i + 1]);
    if (index >= 0) cells.insert(index);
  }
  std::shared_ptr<PathData> data = RunNear(FindNearAction, startX, startZ, agent, sid, cells);
  if (ShowLog) PrintLog(*data, ElapsedMs(began));
  return data;
}

bool PathManager::IsArrivedTree(float startX, float startZ, IPathAgent*) { return DoArrivedTree(startX, startZ); }

// Handles one neighbour of the flood. An open cell is put on the stack and is not itself an
// answer; a blocked one ends the flood if it is the origin cell of a tree.
bool PathManager::FindTree(int row, int col) {
  if (IsOverBorder(row, col)) return false;
  const int index = col + row * mCol;
  // Marks the cell as seen whatever it turns out to be, so none is examined twice and the flood
  // must end.
  if (!arrivedPoints.insert(index).second) return false;
  if (CanMove(row, col)) {
    searchPoints.emplace_back(col, row);
    return false;
  }
  return treePoints.count(index) != 0;
}

// Depth-first flood over open cells, asking whether a tree can be touched from the start, not how
// near it is. The start cell itself is not tested for being open.
bool PathManager::DoArrivedTree(float startX, float startZ) {
  const auto began = Clock::now();
  arrivedPoints.clear();
  searchPoints.clear();
  InitTreePoints();
  float x = startX, z = startZ;
  ConvertPos(x, z);
  const int col = static_cast<int>(x);
  const int row = static_cast<int>(z);
  searchPoints.emplace_back(col, row);
  arrivedPoints.insert(col + row * mCol);
  int count = 1;
  bool answer = false;
  while (true) {
    if (searchPoints.empty()) {
      // Makes count the number of cells taken from the stack: it starts at 1 and grows after each
      // miss, so running dry after three cells leaves 4 - 1 = 3, and a hit on the third also gives
      // 3.
      --count;
      break;
    }
    const Point p = searchPoints.back();
    searchPoints.pop_back();
    // Points hold x as column and y as row, while FindTree takes the row first. The first hit
    // stops the chain, so the remaining neighbours are not visited.
    if (FindTree(p.y + 1, p.x) || FindTree(p.y - 1, p.x) || FindTree(p.y, p.x - 1) || FindTree(p.y, p.x + 1)) {
      answer = true;
      break;
    }
    ++count;
  }
  if (ShowLog) {
    engine::Debug::Log(fmt::format("执行搜索树，耗时:[{}ms]=>结果:{} 次数:{}", ElapsedMs(began), answer ? "True" : "False", count));
  }
  return answer;
}
