#pragma once
// Makes one 3D mesh or actor of the scene answer the mouse. Once a step every enabled controller is
// judged against one pick per test kind (bounding box, bounding sphere, accurate), so the picks
// cost at most three scene queries whatever the number of controllers; each controller then calls
// its over, enter (one step after the pointer arrives), exit, click (press and release both over
// the object) and drag callbacks.
//
// Controllers can be switched off for good (Disable) or for a while (TemporarilyDisable: pause,
// busy phases, cutscenes, computer turns); the two are independent. An object's pick collision is
// on exactly while at least one active controller uses it: a shared record per object counts them.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

class CTVCollisionResult;
class Velmor3DActor;
class Velmor3DMesh;

class VelmorMouseControllerEntityRecord {
 public:
  // Enabled, not temporarily disabled controllers on the object.
  int EnabledControllers = 0;
};

class VelmorMousePickController {
 public:
  static constexpr int OBJECTTYPE_MESH = 1;
  static constexpr int OBJECTTYPE_ACTOR = 2;
  static constexpr int TESTTYPE_BOUNDINGBOX = 1;
  static constexpr int TESTTYPE_BOUNDINGSPHERE = 2;
  static constexpr int TESTTYPE_ACCURATE = 3;

  using Result = std::shared_ptr<CTVCollisionResult>;
  // (x, y, collision result, custom object) -> Int.
  using Callback = std::function<int(int, int, const Result&, const std::shared_ptr<void>&)>;
  using Ptr = std::shared_ptr<VelmorMousePickController>;
  using List = std::list<Ptr>;

  VelmorMousePickController();
  ~VelmorMousePickController();
  VelmorMousePickController(const VelmorMousePickController&) = delete;
  VelmorMousePickController& operator=(const VelmorMousePickController&) = delete;

  int ObjectType = 0;
  int TestType = 0;
  std::shared_ptr<Velmor3DMesh> Mesh;
  std::shared_ptr<Velmor3DActor> Actor;
  int Groups = 0;
  int OnMouseClickEnabled = 1;
  Callback OnMouseOverCallback, OnMouseClickCallback, OnMouseDragCallback, OnMouseEnterCallback,
      OnMouseExitCallback;
  std::shared_ptr<void> CustomObject;
  // Asked with the step's pick when it met no object a controller of the same test kind answers
  // for: true when the pointer counts as over this one all the same (an item lying on the floor
  // answers over the whole of its tile). Unset for most controllers.
  using ReachTest = std::function<bool(const Result&)>;
  ReachTest OverReach;
  // The pick of the last step in which the pointer was over the object.
  Result Collision;
  // A pending enter callback, with the pointer and pick of the step the pointer arrived in.
  int MarkedForEnterCallback = 0;
  Result MarkedCollision;
  int MarkedMX = 0, MarkedMY = 0;
  int WasOver = 0;
  int Over = 0;
  // 1: the pointer does not count as over the object while it is over an interface gadget.
  int GUIBlockingEnabled = 0;
  // 1 from a left press over the object until the release.
  int ClickBegan = 0;
  std::shared_ptr<VelmorMouseControllerEntityRecord> EntityRecord;
  int Enabled = 0;
  int TempDisabled = 0;
  int Occluded = 0;
  std::string Name;

  // ---- Class-wide state ----
  // Every controller in creation order, and the controllers of each test kind.
  static List AllControllers, BoundingBoxControllers, BoundingSphereControllers,
      AccurateControllers;
  static std::map<const Velmor3DMesh*, std::shared_ptr<VelmorMouseControllerEntityRecord>>
      MeshRecords;
  static std::map<const Velmor3DActor*, std::shared_ptr<VelmorMouseControllerEntityRecord>>
      ActorRecords;
  // The pick of the latest pass of UpdateAll.
  static Result PickResult;
  // Active controllers met by the last UpdateAll in each test list.
  static int BoundingBoxCount, BoundingSphereCount, AccurateCount;
  // 1 between TemporarilyDisableAll and RestoreAllTempDisabled (while the soldiers' selection
  // controllers are switched on).
  static int AllTemporarilyDisabled;
  // Test seam: told the test type of every scene pick UpdateAll makes (unset in the game).
  static std::function<void(int testType)> PickObserver;

  // ---- Class-wide operations ----
  // Back to the state at start-up (the class-state reset).
  static void ResetClassState();
  // Controller objects alive.
  static int GetResourceUse();
  static int CountActive();
  static int CountBoundingBoxControllers() { return BoundingBoxCount; }
  static int CountBoundingSphereControllers() { return BoundingSphereCount; }
  static int CountAccurateControllers() { return AccurateCount; }
  static Ptr CreateForMesh(const std::string& name, const std::shared_ptr<Velmor3DMesh>& mesh,
                           int testType, int groups);
  static Ptr CreateForActor(const std::string& name, const std::shared_ptr<Velmor3DActor>& actor,
                            int testType, int groups);
  static int DisableAll();
  static int EnableAll();
  static int TemporarilyDisableAll();
  static int RestoreAllTempDisabled();
  // Drops every pending enter callback (the end of a turn).
  static int CancelMarks();
  static int UpdateAll();
  static int DebugAll();

  // ---- Methods ----
  int IncrementRefCount();
  int DecrementRefCount();
  int Enable();
  int Disable();
  int EnableOnClickEvent();
  int DisableOnClickEvent();
  int TemporarilyDisable();
  int RestoreTempDisabled();
  // Nothing in the game calls it; it completes the class's operations.
  int EnableGUIBlocking();
  int DisableGUIBlocking();
  int IsGUIBlockingEnabled() const { return GUIBlockingEnabled; }
  int ToggleGUIBlocking();
  int SetCustomObject(std::shared_ptr<void> object);
  int SetOnClickCallback(Callback f);
  int SetOnEnterCallback(Callback f);
  int SetOnExitCallback(Callback f);
  int SetOnDragCallback(Callback f);
  int SetOnOverCallback(Callback f);
  // Disables the controller and takes it out of every list; it is never stepped again.
  int Destroy();

 private:
  static Ptr Create(const std::string& name, int objectType, int testType, int groups);
  // Switches the object's pick collision.
  void SwitchCollision(bool on);
  static void Call(const Callback& f, int x, int y, const Result& result,
                   const std::shared_ptr<void>& custom);
  // One pass over a test list: picks (unless the list is empty and `always` is 0) and sets Over.
  static int Pass(List& list, int testType, bool always, int obstructed);
  bool Hits(const Result& result, int meshIndex, int actorIndex, int obstructed) const;
  // The pointer counts as over the object through OverReach.
  bool Reaches(const Result& result, int obstructed) const;

  // Entries in AllControllers and in the list of the test kind.
  List::iterator link_, testLink_;
  List* testList_ = nullptr;
  bool linked_ = false;
};
