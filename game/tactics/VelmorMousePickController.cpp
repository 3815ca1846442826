/*
 * Turns mouse picks against meshes and actors into enter, over, exit, click and drag callbacks.
 * Create files a controller in the list of all and in the list of its test type. UpdateAll makes
 * at most one pick per test type through Pass, which sets Over on the controllers, then walks the
 * full list and compares Over with WasOver to choose the callbacks. Controllers on the same mesh
 * or actor share a counting record, so that collision is switched on for the first active one and
 * off after the last.
 */
#include "game/tactics/VelmorMousePickController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/input/VelmorMouseState.h"

using MPC = VelmorMousePickController;

MPC::List MPC::AllControllers;
MPC::List MPC::BoundingBoxControllers;
MPC::List MPC::BoundingSphereControllers;
MPC::List MPC::AccurateControllers;
std::map<const Velmor3DMesh*, std::shared_ptr<VelmorMouseControllerEntityRecord>> MPC::MeshRecords;
std::map<const Velmor3DActor*, std::shared_ptr<VelmorMouseControllerEntityRecord>>
    MPC::ActorRecords;
MPC::Result MPC::PickResult;
int MPC::BoundingBoxCount = 0;
int MPC::BoundingSphereCount = 0;
int MPC::AccurateCount = 0;
int MPC::AllTemporarilyDisabled = 0;
std::function<void(int)> MPC::PickObserver;

namespace {

// Counts living controller objects, listed or not. ResetClassState leaves it alone, since owners
// may still hold controllers after the lists are cleared.
int g_resourceUse = 0;

velmor::ClassStateReset g_reset("VelmorMousePickController", velmor::StateLayer::Game,
                                &MPC::ResetClassState);

// The pointer as the game's mouse state has it for this step.
struct Pointer {
  // As UpdateAll reads it, mb1c above 0 starts a click and below 0 ends one. All fields stay 0
  // when there is no mouse state.
  int mx = 0, my = 0, dx = 0, dy = 0, mb1c = 0, obstructed = 0;
};

Pointer ReadPointer() {
  Pointer p;
  const auto& m = VelmorGame::MouseState;
  if (!m) return p;
  p.mx = m->MX;
  p.my = m->MY;
  p.dx = m->MX - m->previous_MX;
  p.dy = m->MY - m->previous_MY;
  p.mb1c = m->MB1C;
  p.obstructed = m->ObstructedByGUI;
  return p;
}

// A snapshot of a list, so that callbacks may create and destroy controllers while it is walked.
std::vector<MPC::Ptr> Snapshot(const MPC::List& list) {
  return {list.begin(), list.end()};
}

}  // namespace

VelmorMousePickController::VelmorMousePickController() {
  ++g_resourceUse;
}

VelmorMousePickController::~VelmorMousePickController() {
  --g_resourceUse;
}

void MPC::ResetClassState() {
  // Controllers still listed are left to their owners, unlisted: a later Destroy has no list to
  // leave.
  for (const auto& c : AllControllers) {
    c->linked_ = false;
    c->testList_ = nullptr;
  }
  AllControllers.clear();
  BoundingBoxControllers.clear();
  BoundingSphereControllers.clear();
  AccurateControllers.clear();
  MeshRecords.clear();
  ActorRecords.clear();
  PickResult.reset();
  BoundingBoxCount = BoundingSphereCount = AccurateCount = 0;
  AllTemporarilyDisabled = 0;
  PickObserver = nullptr;
}

int MPC::GetResourceUse() {
  return g_resourceUse;
}

// Counts by the Enabled flag alone, so a temporarily disabled controller is still included.
int MPC::CountActive() {
  int n = 0;
  for (const auto& c : AllControllers) n += c->Enabled == 1 ? 1 : 0;
  return n;
}

MPC::Ptr MPC::Create(const std::string& name, int objectType, int testType, int groups) {
  auto c = std::make_shared<VelmorMousePickController>();
  c->Name = name;
  c->ObjectType = objectType;
  c->TestType = testType;
  c->Groups = groups;
  // The iterators are kept so that Destroy can erase both entries without a search. A test type
  // outside the three known ones gets no test list, so no pick ever looks at that controller.
  c->link_ = AllControllers.insert(AllControllers.end(), c);
  c->linked_ = true;
  List* list = testType == TESTTYPE_BOUNDINGBOX      ? &BoundingBoxControllers
               : testType == TESTTYPE_BOUNDINGSPHERE ? &BoundingSphereControllers
               : testType == TESTTYPE_ACCURATE       ? &AccurateControllers
                                                     : nullptr;
  if (list) {
    c->testLink_ = list->insert(list->end(), c);
    c->testList_ = list;
  }
  return c;
}

MPC::Ptr MPC::CreateForMesh(const std::string& name, const std::shared_ptr<Velmor3DMesh>& mesh,
                            int testType, int groups) {
  Ptr c = Create(name, OBJECTTYPE_MESH, testType, groups);
  // The mesh must be set before the count is raised, because the shared record is looked up by the
  // mesh pointer. Calling Enable instead would depend on the initial value of Enabled.
  c->Mesh = mesh;
  c->IncrementRefCount();
  c->Enabled = 1;
  c->GUIBlockingEnabled = 1;
  return c;
}

MPC::Ptr MPC::CreateForActor(const std::string& name, const std::shared_ptr<Velmor3DActor>& actor,
                             int testType, int groups) {
  Ptr c = Create(name, OBJECTTYPE_ACTOR, testType, groups);
  c->Actor = actor;
  c->IncrementRefCount();
  c->Enabled = 1;
  c->GUIBlockingEnabled = 1;
  return c;
}

void MPC::SwitchCollision(bool on) {
  if (ObjectType == OBJECTTYPE_MESH && Mesh) {
    on ? Mesh->EnableCollision(Groups, TestType) : Mesh->DisableCollision(Groups, TestType);
  } else if (ObjectType == OBJECTTYPE_ACTOR && Actor) {
    on ? Actor->EnableCollision(Groups, TestType) : Actor->DisableCollision(Groups, TestType);
  }
}

// Two controllers on one mesh raise the shared count to 1 and then 2, and only the first step
// switches collision on. Disabling one brings it back to 1 with no effect; disabling the other
// reaches 0 and switches collision off.
int MPC::IncrementRefCount() {
  if (!EntityRecord) {
    // Indexing the map creates an empty slot for an entity seen for the first time, and the
    // reference lets the new record be stored there for later controllers.
    auto& slot =
        ObjectType == OBJECTTYPE_MESH ? MeshRecords[Mesh.get()] : ActorRecords[Actor.get()];
    if (!slot) slot = std::make_shared<VelmorMouseControllerEntityRecord>();
    EntityRecord = slot;
  }
  if (++EntityRecord->EnabledControllers == 1) SwitchCollision(true);
  return 0;
}

int MPC::DecrementRefCount() {
  if (!EntityRecord) return 0;
  if (--EntityRecord->EnabledControllers == 0) SwitchCollision(false);
  return 0;
}

void MPC::Call(const Callback& f, int x, int y, const Result& result,
               const std::shared_ptr<void>& custom) {
  if (f) f(x, y, result, custom);
}

int MPC::Enable() {
  // While temporarily disabled, only the Enabled flag changes here; RestoreTempDisabled reads the
  // flag later and takes the count then. Calling Enable twice therefore counts once.
  if (Enabled == 0 && TempDisabled == 0) {
    IncrementRefCount();
    if (Over == 1) {
      const Pointer p = ReadPointer();
      Call(OnMouseEnterCallback, p.mx, p.my, Collision, CustomObject);
    }
  }
  Enabled = 1;
  return 0;
}

int MPC::Disable() {
  // A temporarily disabled controller has already given up its count, so taking it again here
  // would leave the shared record one too low.
  if (Enabled == 1 && TempDisabled == 0) {
    if (Over == 1) {
      const Pointer p = ReadPointer();
      Call(OnMouseExitCallback, p.mx, p.my, Collision, CustomObject);
    }
    DecrementRefCount();
    Over = 0;
  }
  Enabled = 0;
  return 0;
}

int MPC::EnableOnClickEvent() {
  OnMouseClickEnabled = 1;
  return 0;
}

int MPC::DisableOnClickEvent() {
  OnMouseClickEnabled = 0;
  return 0;
}

int MPC::TemporarilyDisable() {
  // UpdateAll delivers a pending enter callback before it looks at TempDisabled, so the mark has
  // to be dropped here.
  MarkedForEnterCallback = 0;
  if (Enabled == 1 && TempDisabled == 0) {
    DecrementRefCount();
    if (Over == 1) {
      const Pointer p = ReadPointer();
      Call(OnMouseExitCallback, p.mx, p.my, Collision, CustomObject);
    }
    Over = 0;
  }
  // This is a flag, not a depth: several calls in a row give up the count once, and a single
  // restore undoes them all.
  TempDisabled = 1;
  return 0;
}

int MPC::RestoreTempDisabled() {
  if (TempDisabled != 1) return 0;
  TempDisabled = 0;
  if (Enabled == 1) {
    IncrementRefCount();
    if (Over == 1) {
      const Pointer p = ReadPointer();
      Call(OnMouseEnterCallback, p.mx, p.my, Collision, CustomObject);
    }
  }
  return 0;
}

int MPC::EnableGUIBlocking() {
  GUIBlockingEnabled = 1;
  return 0;
}

int MPC::DisableGUIBlocking() {
  GUIBlockingEnabled = 0;
  return 0;
}

int MPC::ToggleGUIBlocking() {
  GUIBlockingEnabled = 1 - GUIBlockingEnabled;
  return 0;
}

int MPC::SetCustomObject(std::shared_ptr<void> object) {
  CustomObject = std::move(object);
  return 0;
}

int MPC::SetOnClickCallback(Callback f) {
  OnMouseClickCallback = std::move(f);
  return 0;
}

int MPC::SetOnEnterCallback(Callback f) {
  OnMouseEnterCallback = std::move(f);
  return 0;
}

int MPC::SetOnExitCallback(Callback f) {
  OnMouseExitCallback = std::move(f);
  return 0;
}

int MPC::SetOnDragCallback(Callback f) {
  OnMouseDragCallback = std::move(f);
  return 0;
}

int MPC::SetOnOverCallback(Callback f) {
  OnMouseOverCallback = std::move(f);
  return 0;
}

int MPC::Destroy() {
  // Disabling first gives back the collision count and, if the pointer is over the object, runs
  // the exit callback while the controller is still listed. A second Destroy finds nothing left to
  // undo.
  Disable();
  if (testList_) {
    testList_->erase(testLink_);
    testList_ = nullptr;
  }
  if (linked_) {
    linked_ = false;
    AllControllers.erase(link_);  // may release the last reference to this controller
  }
  return 0;
}

int MPC::DisableAll() {
  for (const auto& c : Snapshot(AllControllers)) c->Disable();
  return 0;
}

int MPC::EnableAll() {
  for (const auto& c : Snapshot(AllControllers)) c->Enable();
  return 0;
}

int MPC::TemporarilyDisableAll() {
  // The class-wide flag follows only while the actors' selection controllers are enabled, but the
  // controllers themselves are disabled in either case.
  if (VelmorActor::SelectionMPControllersEnabled == 1) AllTemporarilyDisabled = 1;
  for (const auto& c : Snapshot(AllControllers)) c->TemporarilyDisable();
  return 0;
}

int MPC::RestoreAllTempDisabled() {
  if (VelmorActor::SelectionMPControllersEnabled == 1) AllTemporarilyDisabled = 0;
  for (const auto& c : Snapshot(AllControllers)) c->RestoreTempDisabled();
  return 0;
}

int MPC::CancelMarks() {
  for (const auto& c : AllControllers) c->MarkedForEnterCallback = 0;
  return 0;
}

// A mesh controller needs a result of type 1 and an actor controller one of type 8, each with the
// matching engine index. A pick blocked by the GUI counts as a miss unless blocking is off for
// this controller.
bool MPC::Hits(const Result& result, int meshIndex, int actorIndex, int obstructed) const {
  if (!result || result->IsCollision() == 0) return false;
  if (GUIBlockingEnabled == 1 && obstructed == 1) return false;
  const int type = result->GetCollisionObjectType();
  if (ObjectType == OBJECTTYPE_MESH) return type == 1 && Mesh && meshIndex == Mesh->getIndex();
  if (ObjectType == OBJECTTYPE_ACTOR) return type == 8 && Actor && actorIndex == Actor->GetIndex();
  return false;
}

bool MPC::Reaches(const Result& result, int obstructed) const {
  if (!OverReach || (GUIBlockingEnabled == 1 && obstructed == 1)) return false;
  return OverReach(result);
}

// Returns how many active controllers were tested, not how many were hit. With always set, the
// pick is made even for an empty list, and Over is also cleared on disabled controllers.
int MPC::Pass(List& list, int testType, bool always, int obstructed) {
  int count = 0;
  if (list.empty() && !always) return 0;
  // A fresh result per pick: a controller keeps the pick of its step (a pending enter callback
  // reports the step the pointer arrived in), while later picks go elsewhere.
  PickResult = CTVCollisionResult::create();
  if (VelmorGame::GraphicsEngine) VelmorGame::GraphicsEngine->MousePickTo(PickResult, 9, testType);
  if (PickObserver) PickObserver(testType);
  // The hit object's engine index, found once: every controller compares with it.
  int meshIndex = -1, actorIndex = -1;
  if (PickResult->IsCollision() == 1) {
    const int type = PickResult->GetCollisionObjectType();
    if (type == 1) {
      if (auto mesh = PickResult->GetCollisionMesh()) meshIndex = mesh->GetMeshIndex();
    } else if (type == 8) {
      if (auto actor = PickResult->GetCollisionActor()) actorIndex = actor->GetIndex();
    }
  }
  // A pick that met an object some controller answers for is that object's alone: no other
  // controller's reach takes it too. Asked only once a controller with a reach misses.
  int claimed = -1;
  const auto claimedByAHit = [&] {
    if (claimed < 0) {
      claimed = std::any_of(list.begin(), list.end(), [&](const auto& c) {
        return c->Enabled == 1 && c->TempDisabled == 0 &&
               c->Hits(PickResult, meshIndex, actorIndex, obstructed);
      });
    }
    return claimed == 1;
  };
  for (const auto& c : list) {
    if (always) c->Over = 0;
    if (c->Enabled != 1 || c->TempDisabled != 0) continue;
    ++count;
    if (c->Hits(PickResult, meshIndex, actorIndex, obstructed) ||
        (c->OverReach && !claimedByAHit() && c->Reaches(PickResult, obstructed))) {
      c->Over = 1;
      // Stored only on a hit. After a miss the controller keeps its last hit, which is what the
      // exit callback receives.
      c->Collision = PickResult;
    } else {
      c->Over = 0;
    }
  }
  return count;
}

int MPC::UpdateAll() {
  const Pointer p = ReadPointer();
  // Must come before the passes, which overwrite Over; the enter and exit decisions below depend
  // on the old value.
  for (const auto& c : AllControllers) c->WasOver = c->Over;
  BoundingBoxCount = Pass(BoundingBoxControllers, TESTTYPE_BOUNDINGBOX, false, p.obstructed);
  BoundingSphereCount =
      Pass(BoundingSphereControllers, TESTTYPE_BOUNDINGSPHERE, false, p.obstructed);
  // The accurate pick is made every step, even for an empty list.
  AccurateCount = Pass(AccurateControllers, TESTTYPE_ACCURATE, true, p.obstructed);

  for (const auto& c : Snapshot(AllControllers)) {
    if (!c->linked_) continue;  // destroyed by an earlier callback of this step
    // Enter runs one step late. If the pointer arrives in step 5 at 120, 80, the over callback
    // runs in step 5 and enter in step 6, still with 120, 80. If the pointer has left by step 6,
    // exit follows enter in that same step.
    if (c->MarkedForEnterCallback == 1) {
      c->MarkedForEnterCallback = 0;
      Call(c->OnMouseEnterCallback, c->MarkedMX, c->MarkedMY, c->MarkedCollision, c->CustomObject);
      c->MarkedCollision.reset();
    }
    if (c->Enabled != 1 || c->TempDisabled != 0) continue;
    if (c->Over == 1) {
      Call(c->OnMouseOverCallback, p.mx, p.my, c->Collision, c->CustomObject);
      if (c->WasOver == 0) {
        c->MarkedForEnterCallback = 1;
        c->MarkedMX = p.mx;
        c->MarkedMY = p.my;
        // Kept apart from Collision, which the next step's pick may replace before the enter
        // callback runs.
        c->MarkedCollision = c->Collision;
      }
    } else if (c->WasOver == 1) {
      Call(c->OnMouseExitCallback, p.mx, p.my, c->Collision, c->CustomObject);
    }
    // A press in step 10 released in step 13 gives drag calls in steps 11, 12 and 13, even when
    // the pointer has left the object. The click comes in step 13, before that step's drag, and
    // only if the pointer is over the object again or still.
    if (c->ClickBegan == 1) {
      if (p.mb1c < 0) {
        if (c->Over == 1 && c->OnMouseClickEnabled == 1) {
          Call(c->OnMouseClickCallback, p.mx, p.my, c->Collision, c->CustomObject);
        }
        c->ClickBegan = 0;
      }
      Call(c->OnMouseDragCallback, p.dx, p.dy, c->Collision, c->CustomObject);
    } else if (c->Over == 1 && p.mb1c > 0) {
      c->ClickBegan = 1;
    }
  }
  return 0;
}

int MPC::DebugAll() {
  TDebugger::DebugLog("VelmorMousePickController->DebugAll", 0);
  // Walks the three test lists, not the list of all, so a controller without a test list is not
  // printed.
  const auto lines = [](const char* title, const List& list) {
    TDebugger::DebugLog(title, 0);
    for (const auto& c : list) {
      TDebugger::DebugLog(c->Name + ":" + " Enabled:" + std::to_string(c->Enabled) +
                              " Occluded:" + std::to_string(c->Occluded) +
                              " TempDisabled:" + std::to_string(c->TempDisabled),
                          0);
    }
  };
  lines("Accurate Test List:", AccurateControllers);
  lines("Bounding Box List:", BoundingBoxControllers);
  lines("Bounding Sphere List:", BoundingSphereControllers);
  return 0;
}
