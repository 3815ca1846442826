/*
 * Keeps the settings of a grid and a node graph in named gfx slots, most of them through Store,
 * and does no path search of its own. Values for one cell or node use a key that includes its
 * coordinates or index, and the getter must build that key in the same way. The node count lives
 * in the slot __items, which the AddNode methods advance and GetNodeCount reads. The two path
 * finders that return an object hand out a newly created CTVPath and a length of 0.
 */
#include "foundation/tv3d65/carried/CTVAI.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/carried/CTVPath.h"
#include "foundation/tv3d65/carried/TVCarriedSupport.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::AI;
}  // namespace

int CTVAI::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVAI> CTVAI::create() {
  return tvsurf::MakeOwned<CTVAI>(gfx::CreateCarried(kKind));
}

int CTVAI::InitGridSystem(int width, int height, float cellSize) {
  return Store(kKind, WrapperHandle, "InitGridSystem", width, height, cellSize);
}

int CTVAI::SetGridWeightArray(std::span<const int> weights, int x, int y, int width, int height) {
  // The span goes in ahead of the four numbers, all under one name. GetGridWeight asks for
  // per-cell keys, so it does not look in this slot.
  return Store(kKind, WrapperHandle, "GridWeightArray", weights, x, y, width, height);
}

int CTVAI::SetGridWeight(int x, int y, int weight) {
  // The order of x and y in the key matters: cell (2, 5) and cell (5, 2) are different keys, and
  // GetGridWeight builds them in the same order.
  return Store(kKind, WrapperHandle, Key("GridWeight", {float(x), float(y)}), weight);
}

int CTVAI::GetGridWeight(int x, int y) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("GridWeight", {float(x), float(y)}), 1);
  return int(v[0]);
}

int CTVAI::SetGridParameters(int diagonal, float heuristic) {
  return Store(kKind, WrapperHandle, "GridParameters", diagonal, heuristic);
}

std::shared_ptr<CTVPath> CTVAI::FindGridPath(int fromX, int fromY, int toX, int toY, int& length) {
  (void)toY;
  (void)toX;
  (void)fromY;
  (void)fromX;
  // Written before returning so that the caller's variable holds a defined value, namely no steps.
  length = 0;
  // The kind here is Path and not kKind, since the handle is to be wrapped as a CTVPath. Each call
  // creates another object, even for the same end points.
  return WrapEngineHandle<CTVPath>(gfx::CreateCarried(gfx::ObjectKind::Path));
}

int CTVAI::InitNodeSystem(int maxNodes) {
  std::vector<float> values;
  Put(values, maxNodes);
  gfx::CarriedSet(kKind, WrapperHandle, "InitNodeSystem", std::move(values));
  // A fixed 1, whereas the methods built on Store pass on whatever Store returns.
  return 1;
}

int CTVAI::AddNode(const cTV_3DVECTOR& position, float weight) {
  (void)weight;
  (void)position;
  // The old count serves as the index of the new node and is returned after the slot is raised by
  // one. Starting from 0, three calls return 0, 1 and 2 and leave 3 in the slot.
  int index = int(gfx::CarriedGet1(kKind, WrapperHandle, "__items"));
  gfx::CarriedSet(kKind, WrapperHandle, "__items", {float(index + 1)});
  return index;
}

int CTVAI::AddNodeEx(float x, float y, float z, float weight) {
  (void)weight;
  (void)z;
  (void)y;
  (void)x;
  // Shares the counter with AddNode, so indexes run on without a gap when the two are mixed.
  int index = int(gfx::CarriedGet1(kKind, WrapperHandle, "__items"));
  gfx::CarriedSet(kKind, WrapperHandle, "__items", {float(index + 1)});
  return index;
}

int CTVAI::AddNodeArray(std::span<const cTV_3DVECTOR> positions, std::span<const float> weights,
                        int count) {
  (void)weights;
  int index = int(gfx::CarriedGet1(kKind, WrapperHandle, "__items"));
  // The count grows by the smaller of the span's length and count. With 2 nodes present, 3
  // positions and a count of 5, the slot becomes 5 and the result is 2, the index of the first
  // added node. The max with 0 is needed before the cast: a count of -1 would otherwise become a
  // huge size_t and the whole span would be counted.
  gfx::CarriedSet(kKind, WrapperHandle, "__items",
                  {float(index + int(std::min(positions.size(), size_t(std::max(count, 0)))))});
  return index;
}

// Leaves __items alone, so an index is not handed out again: with 3 nodes, AddNode after
// RemoveNode(1) returns 3.
int CTVAI::RemoveNode(int node) {
  return Store(kKind, WrapperHandle, "RemoveNode", node);
}

int CTVAI::SetNodeWeight(int node, float weight) {
  return Store(kKind, WrapperHandle, Key("NodeWeight", {float(node)}), weight);
}

float CTVAI::GetNodeWeight(int node) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("NodeWeight", {float(node)}), 1);
  return v[0];
}

int CTVAI::EnableNode(int node, int enable) {
  return Store(kKind, WrapperHandle, "EnableNode", node, enable);
}

int CTVAI::IsNodeEnabled(int node) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("NodeEnabled", {float(node)}), 1);
  return int(v[0]);
}

int CTVAI::CreateNodeGraph(float linkDistance) {
  return Store(kKind, WrapperHandle, "CreateNodeGraph", linkDistance);
}

int CTVAI::SetNodeSystemParameters(float maxLink, int flags) {
  return Store(kKind, WrapperHandle, "NodeSystemParameters", maxLink, flags);
}

std::shared_ptr<CTVPath> CTVAI::FindNodePath(const cTV_3DVECTOR& from, const cTV_3DVECTOR& to,
                                             int& length) {
  (void)to;
  (void)from;
  length = 0;
  return WrapEngineHandle<CTVPath>(gfx::CreateCarried(gfx::ObjectKind::Path));
}

int CTVAI::GetNearestNode(const cTV_3DVECTOR& position) {
  (void)position;
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "NearestNode", 1);
  return int(v[0]);
}

int CTVAI::GetNodeByPosition(const cTV_3DVECTOR& position) {
  (void)position;
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "NodeByPosition", 1);
  return int(v[0]);
}

// Reads the same slot that the AddNode methods advance; any change to that name has to be made in
// all four places.
int CTVAI::GetNodeCount() {
  return int(gfx::CarriedGet1(kKind, WrapperHandle, "__items"));
}

int CTVAI::Destroy() {
  tvsurf::DestroyCarried(kKind, WrapperHandle);
  return 0;
}

// Records the file name as text under Save and opens nothing. Load uses a slot of its own, so
// neither call sees the name given to the other.
int CTVAI::Save(const std::string& file) {
  SetText(kKind, WrapperHandle, "Save", file);
  return 0;  // no such files or devices here
}

int CTVAI::Load(const std::string& file) {
  SetText(kKind, WrapperHandle, "Load", file);
  return 0;  // no such files or devices here
}

int CTVAI::SetNodePosition(int node, const cTV_3DVECTOR& position) {
  // Keyed by node index, without a check against the node count.
  return Store(kKind, WrapperHandle, Key("NodePosition", {float(node)}), position);
}

cTV_3DVECTOR CTVAI::GetNodePosition(int node) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("NodePosition", {float(node)}), 3);
  return {v[0], v[1], v[2]};
}

int CTVAI::RemoveNodeLink(int from, int to) {
  return Store(kKind, WrapperHandle, "RemoveNodeLink", from, to);
}

// The pair is stored in the order given, from and then to, under a name separate from that of
// RemoveNodeLink.
int CTVAI::AddNodeLink(int from, int to) {
  return Store(kKind, WrapperHandle, "AddNodeLink", from, to);
}

int CTVAI::SetTag(const std::string& tag) {
  SetText(kKind, WrapperHandle, "Tag", tag);
  return 0;
}

int CTVAI::SetUserData(int value) {
  return Store(kKind, WrapperHandle, "UserData", value);
}

int CTVAI::GetUserData() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "UserData", 1);
  return int(v[0]);
}

std::string CTVAI::GetTag() {
  return GetText(kKind, WrapperHandle, "Tag");
}

int CTVAI::FindGridPathEx(int fromX, int fromY, int toX, int toY, std::span<int> pathX,
                          std::span<int> pathY, int& length) {
  (void)length;
  (void)pathY;
  // All four coordinates are in the key, so each pair of end points asks for its own result. The
  // size of pathX sets how many floats are requested, and an empty span asks for none.
  std::vector<float> v = gfx::CarriedGet(
      kKind, WrapperHandle,
      Key("FindGridPathEx", {float(fromX), float(fromY), float(toX), float(toY)}), pathX.size());
  // The copy does not test the room in pathX, so CarriedGet must not return more than was asked
  // for. Each float is cut to an int on assignment.
  std::copy(v.begin(), v.end(), pathX.begin());
  return 0;
}

int CTVAI::FindNodePathEx(const cTV_3DVECTOR& from, const cTV_3DVECTOR& to, std::span<int> nodes,
                          int& length) {
  (void)length;
  (void)to;
  (void)from;
  // The end points are not in the key here, unlike in FindGridPathEx, so the same slot is asked
  // for whatever from and to are.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "FindNodePathEx", nodes.size());
  std::copy(v.begin(), v.end(), nodes.begin());
  return 0;
}
