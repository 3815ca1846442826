/*
 * Declares a wrapper with a grid half and a node half, whose methods work on one gfx object
 * through the handle used in CTVAI.cpp. An instance comes from create; the Init, Set and Add calls
 * then send values to that object and the Get calls ask for them.
 */
#pragma once
// CTVAI: a class of the engine the game carries but never calls. The stand-in keeps what
// each setter gives and answers the matching getter with it (zeros otherwise); see
// platform/gfx/Carried.h. Arrays are used up to their own length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVAI : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVAI"; }
  // Static because it is given the handle itself and needs no live wrapper.
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVAI> create();
  int InitGridSystem(int width, int height, float cellSize);
  int SetGridWeightArray(std::span<const int> weights, int x, int y, int width, int height);
  int SetGridWeight(int x, int y, int weight);
  int GetGridWeight(int x, int y);
  int SetGridParameters(int diagonal, float heuristic);
  // Results come back in two ways: the path as a shared_ptr and its length through the reference,
  // which the call overwrites with 0.
  std::shared_ptr<CTVPath> FindGridPath(int fromX, int fromY, int toX, int toY, int& length);
  int InitNodeSystem(int maxNodes);
  int AddNode(const cTV_3DVECTOR& position, float weight);
  int AddNodeEx(float x, float y, float z, float weight);
  // Returns the index of the first node added, not the number added. A negative count adds none.
  int AddNodeArray(std::span<const cTV_3DVECTOR> positions, std::span<const float> weights,
                   int count);
  int RemoveNode(int node);
  int SetNodeWeight(int node, float weight);
  float GetNodeWeight(int node);
  int EnableNode(int node, int enable);
  int IsNodeEnabled(int node);
  int CreateNodeGraph(float linkDistance);
  int SetNodeSystemParameters(float maxLink, int flags);
  std::shared_ptr<CTVPath> FindNodePath(const cTV_3DVECTOR& from, const cTV_3DVECTOR& to,
                                        int& length);
  int GetNearestNode(const cTV_3DVECTOR& position);
  int GetNodeByPosition(const cTV_3DVECTOR& position);
  int GetNodeCount();
  // Ends the gfx object while the wrapper itself lives on, so it should follow the other calls.
  int Destroy();
  int Save(const std::string& file);
  int Load(const std::string& file);
  int SetNodePosition(int node, const cTV_3DVECTOR& position);
  cTV_3DVECTOR GetNodePosition(int node);
  int RemoveNodeLink(int from, int to);
  int AddNodeLink(int from, int to);
  int SetTag(const std::string& tag);
  int SetUserData(int value);
  int GetUserData();
  std::string GetTag();
  // The caller provides the storage, and the length of pathX limits how many entries are
  // requested.
  int FindGridPathEx(int fromX, int fromY, int toX, int toY, std::span<int> pathX,
                     std::span<int> pathY, int& length);
  int FindNodePathEx(const cTV_3DVECTOR& from, const cTV_3DVECTOR& to, std::span<int> nodes,
                     int& length);
};
