/*
 * Lets a script write a cutscene as a chain of timed steps. Most calls take a start time, find
 * their subject, hand the step to a VelmorCutscene builder and return the time at which the next
 * step can start, which the script can pass to its next call. When a subject or tile is missing,
 * the step is skipped and the start time comes back unchanged. Arguments are read in script order
 * and closed with Done before any lookup. GetLastTriggeredActorName and Skip stand outside the
 * chain: they neither take nor return a time.
 */
#include "game/script/bindings/VelmorCutsceneBindings.h"

#include <cstddef>
#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/BindingCall.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"

using velmor::script::BindingCall;
using velmor::script::Register;

namespace {

using Cutscene = VelmorCutscene;

constexpr float kStep = 0.1f;

// The steps a cutscene queues at most: each is kept on this side until the cutscene plays, so a
// script's loop would otherwise grow the queue without end. A cutscene of the game's has a few
// hundred.
constexpr std::size_t kMostQueuedSteps = 100000;

// The start time of a step (the first argument of each), once the queue has room for the step.
float StartTime(BindingCall& call) {
  // With 99999 steps queued one more call is taken; with 100000 it is refused. Handlers call this
  // first, both because the time is argument 1 and because nothing later in them tests the queue
  // again.
  if (Cutscene::QueuedEvents().size() >= kMostQueuedSteps) {
    call.Done();
    call.Fail("the cutscene has " + std::to_string(kMostQueuedSteps) +
              " steps queued already; no more are taken");
  }
  return call.Time();
}

// Whether (x, z) is on the current level's grid; off it the step is skipped. Coordinates are sums
// of a tile and an offset, which may leave the range of an Int.
bool InGrid(BindingCall& call, long long x, long long z) {
  // The comparison is made in long long, so an oversized sum fails it instead of wrapping: MapX 5
  // plus an offset of 2147483647 is 2147483652, past the grid's width. A true answer also means
  // that the level and its PathSystem exist, which Tile and VirtualTile rely on.
  const auto& level = VelmorGame::CurrentLevel;
  if (level && level->PathSystem && x >= 0 && z >= 0 && x < level->PathSystem->MapWidth &&
      z < level->PathSystem->MapHeight) {
    return true;
  }
  call.Skip("no tile at " + std::to_string(x) + "," + std::to_string(z));
  return false;
}

// The tile of the current level's grid at (x, z), or null after the step is skipped.
std::shared_ptr<VelmorPathNode> Tile(BindingCall& call, long long x, long long z) {
  if (!InGrid(call, x, z)) return nullptr;
  // InGrid has bounded x and z by the map's size, so the narrowing casts lose nothing. The node is
  // still tested, and a null one skips the step as well.
  std::shared_ptr<VelmorPathNode> node =
      VelmorGame::CurrentLevel->PathSystem->GetNode(static_cast<int>(x), static_cast<int>(z));
  if (!node) call.Skip("no tile at " + std::to_string(x) + "," + std::to_string(z));
  return node;
}

// Steps that take only the start time.
template <int (*Builder)(float)>
int TimeOnly(BindingCall& call) {
  // The time handed back is t plus kStep and does not depend on the builder's int result, which is
  // dropped.
  const float t = StartTime(call);
  call.Done();
  Builder(t);
  return call.ReturnFloat(t + kStep);
}

// GetVirtualNode hands over ownership of the node; it becomes shared ownership here because
// Subject and the builders work with shared_ptr.
std::shared_ptr<VelmorVirtualPathNode> VirtualTile(BindingCall& call, int x, int z) {
  if (!InGrid(call, x, z)) return nullptr;
  std::unique_ptr<VelmorVirtualPathNode> node =
      VelmorGame::CurrentLevel->PathSystem->GetVirtualNode(x, z);
  return node ? std::shared_ptr<VelmorVirtualPathNode>(std::move(node)) : nullptr;
}

// The noun used in the skip message of Subject::Find. The general case serves VelmorActor, so a
// new class found by name needs its own specialization, or its messages will call it an actor.
template <class Object>
constexpr const char* kNoun = "actor";
template <>
constexpr const char* kNoun<VelmorEntity> = "entity";
template <>
constexpr const char* kNoun<VelmorInvisibleActor> = "invisible actor";

// How a step names its subject, the argument after the start time: an actor, an entity or an
// invisible actor by its name in the level, a tile by its x and z. Find skips the step, and
// answers null, when there is none.
template <class Object>
struct Subject {
  // Read and Find are separate so that a handler can take all its arguments and call Done before
  // anything is looked up or skipped.
  std::string name;
  static Subject Read(BindingCall& call) { return {call.Text()}; }
  std::shared_ptr<Object> Find(BindingCall& call) const {
    return call.NamedOrSkip<Object>(name, kNoun<Object>);
  }
};

template <>
struct Subject<VelmorVirtualPathNode> {
  int x = 0, z = 0;
  // The braces matter: items of a braced list are evaluated from left to right, so the first Int
  // is x. As arguments in parentheses the two reads could come in either order. Glide::Read and
  // Framing::Read rest on the same rule.
  static Subject Read(BindingCall& call) { return {call.Int(), call.Int()}; }
  std::shared_ptr<VelmorVirtualPathNode> Find(BindingCall& call) const {
    return VirtualTile(call, x, z);
  }
};

// A glide's duration and ease mode.
struct Glide {
  float duration = 0.0f;
  int ease = 0;
  static Glide Read(BindingCall& call) { return {call.Time(), call.Int()}; }
};

// The horizontal and vertical angles and the radius a glide ends on.
struct Framing {
  float horizontal = 0.0f, vertical = 0.0f, radius = 0.0f;
  static Framing Read(BindingCall& call) { return {call.Float(), call.Float(), call.Float()}; }
};

// Queues the step on its subject when the subject is there. The script's next step comes `lasts`
// after this one's start (and a step more); a skipped step takes no time.
template <class Object, class QueueStep>
int OnSubject(BindingCall& call, float t, const Subject<Object>& subject, float lasts,
              const QueueStep& queue) {
  // The queue callable runs before this function returns, so the callers' lambdas can capture
  // their locals by reference. With t 4.0 and lasts 2.0 the result is 6.1 when the subject is
  // found and 4.0 when it is not.
  const auto object = subject.Find(call);
  if (!object) return call.ReturnFloat(t);
  queue(object);
  return call.ReturnFloat(t + lasts + kStep);
}

// Steps that take the start time and their subject only.
template <class Object, int (*Builder)(float, const std::shared_ptr<Object>&)>
int OneObject(BindingCall& call) {
  // No playing time is counted for these steps: EntityOpen or ActorDie at 3.0 lets the script go
  // on at 3.1, however long the action takes to show.
  const float t = StartTime(call);
  const auto subject = Subject<Object>::Read(call);
  call.Done();
  return OnSubject(call, t, subject, 0.0f, [&](const auto& object) { Builder(t, object); });
}

// Answers at once instead of queuing a step, so the queue limit does not apply. With no hook set
// the script gets an empty string, not an error.
int GetLastTriggeredActorName(BindingCall& call) {
  call.Done();
  const auto& hook = Cutscene::Hooks().LastTriggeredActorName;
  return call.ReturnText(hook ? hook() : std::string());
}

int SetCameraDefaults(BindingCall& call) {
  // Declarators in one declaration are evaluated in order, so these reads follow the script's
  // argument order; swapping them would change which argument goes where.
  const float t = StartTime(call), h = call.Float(), v = call.Float(), r = call.Float();
  call.Done();
  Cutscene::SetCameraDefaults(t, h, v, r);
  return call.ReturnFloat(t + kStep);
}

// The camera put on a subject at once, by the zoom and rotation flags.
template <class Object, int (*Builder)(float, const std::shared_ptr<Object>&, int, int)>
int SetCameraTo(BindingCall& call) {
  // Subject decides how many arguments are read: an actor makes the call t, name, zoom, rotation,
  // and a tile makes it t, x, z, zoom, rotation.
  const float t = StartTime(call);
  const auto subject = Subject<Object>::Read(call);
  const int zoom = call.Bool(), rotation = call.Bool();
  call.Done();
  return OnSubject(call, t, subject, 0.0f,
                   [&](const auto& object) { Builder(t, object, zoom, rotation); });
}

// The camera's glide to a subject.
template <class Object, int (*Builder)(float, const std::shared_ptr<Object>&, float, int)>
int MoveCameraTo(BindingCall& call) {
  const float t = StartTime(call);
  const auto subject = Subject<Object>::Read(call);
  const Glide glide = Glide::Read(call);
  call.Done();
  // The glide's duration is passed as the step's length so that the next step waits for the
  // camera: t 1.0 and duration 2.0 return 3.1.
  return OnSubject(call, t, subject, glide.duration,
                   [&](const auto& object) { Builder(t, object, glide.duration, glide.ease); });
}

// Separate from MoveCameraTo because its builder also takes the three values of the closing
// framing, which the template's Builder type has no room for.
int MoveCameraToActorEx(BindingCall& call) {
  const float t = StartTime(call);
  const auto subject = Subject<VelmorActor>::Read(call);
  const Glide glide = Glide::Read(call);
  const Framing end = Framing::Read(call);
  call.Done();
  return OnSubject(call, t, subject, glide.duration, [&](const auto& actor) {
    Cutscene::MoveCameraToActorEx(t, actor, glide.duration, glide.ease, end.horizontal,
                                  end.vertical, end.radius);
  });
}

// The camera's glide to a speaker, then the speaker's line.
template <class Speaker,
          int (*Builder)(float, const std::shared_ptr<Speaker>&, const std::string&, float, int)>
int Speak(BindingCall& call) {
  const float t = StartTime(call);
  const auto subject = Subject<Speaker>::Read(call);
  const Glide glide = Glide::Read(call);
  // The script gives the text after the duration and ease, while the builder takes it before them.
  // Only the glide counts towards the returned time, not the length of the line.
  const std::string text = call.Text();
  call.Done();
  return OnSubject(call, t, subject, glide.duration, [&](const auto& speaker) {
    Builder(t, speaker, text, glide.duration, glide.ease);
  });
}

int ActorSpeakEx(BindingCall& call) {
  const float t = StartTime(call);
  const auto subject = Subject<VelmorActor>::Read(call);
  const Glide glide = Glide::Read(call);
  const std::string text = call.Text();
  const Framing end = Framing::Read(call);
  call.Done();
  return OnSubject(call, t, subject, glide.duration, [&](const auto& actor) {
    Cutscene::ActorSpeakEx(t, actor, text, glide.duration, glide.ease, end.horizontal, end.vertical,
                           end.radius);
  });
}

// Turns an offset into a tile at once and queues an EntityPosition step for it. The offset counts
// from the tile under the entity when the script makes the call: from (5, 3), dx 2 and dz -1 give
// (7, 2).
int EntityMove(BindingCall& call) {
  const float t = StartTime(call);
  const std::string name = call.Text();
  const int dx = call.Int(), dz = call.Int();
  call.Done();
  const auto entity = call.NamedOrSkip<VelmorEntity>(name, "entity");
  if (!entity || !VelmorGame::CurrentLevel->PathSystem) return call.ReturnFloat(t);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  entity->GetGlobalPosition(x, y, z);
  const auto under = VelmorGame::CurrentLevel->PathSystem->FindNode(x, y, z, 0);
  if (!under) {
    call.Skip("the entity \"" + name + "\" stands on no tile");
    return call.ReturnFloat(t);
  }
  // Widened before the addition, because an int sum of a tile and a large offset could overflow,
  // which is undefined.
  const auto node = Tile(call, static_cast<long long>(under->MapX) + dx,
                         static_cast<long long>(under->MapZ) + dz);
  if (!node) return call.ReturnFloat(t);
  Cutscene::EntityPosition(t, entity, node);
  return call.ReturnFloat(t + kStep);
}

// Takes a tile's own coordinates where EntityMove takes an offset. A missing entity ends the call
// before the tile is looked up, so only one reason for skipping is reported.
int EntityPosition(BindingCall& call) {
  const float t = StartTime(call);
  const std::string name = call.Text();
  const int x = call.Int(), z = call.Int();
  call.Done();
  const auto entity = call.NamedOrSkip<VelmorEntity>(name, "entity");
  if (!entity) return call.ReturnFloat(t);
  const auto node = Tile(call, x, z);
  if (!node) return call.ReturnFloat(t);
  Cutscene::EntityPosition(t, entity, node);
  return call.ReturnFloat(t + kStep);
}

int ActorWalk(BindingCall& call) {
  const float t = StartTime(call);
  const std::string name = call.Text();
  const int dx = call.Int(), dz = call.Int();
  call.Done();
  const auto actor = call.NamedOrSkip<VelmorActor>(name, "actor");
  if (!actor) return call.ReturnFloat(t);
  // The walk starts where the actor will stand by then: its end tile must be on the grid.
  const VelmorProspectiveActorState planned = Cutscene::GetActorStateAtTime(actor, t);
  if (!planned.PathNode) {
    call.Skip("the actor \"" + name + "\" stands on no tile");
    return call.ReturnFloat(t);
  }
  // Only the end tile is tested: a planned MapX of 4 with dx 3 tests column 7. The builder gets
  // the offsets, not the tile.
  if (!InGrid(call, static_cast<long long>(planned.PathNode->MapX) + dx,
              static_cast<long long>(planned.PathNode->MapZ) + dz)) {
    return call.ReturnFloat(t);
  }
  // The builder returns the time at which the walk ends, so kStep is added to that and not to t.
  return call.ReturnFloat(Cutscene::ActorWalk(t, actor, dx, dz) + kStep);
}

int ActorStance(BindingCall& call) {
  const float t = StartTime(call);
  const std::string name = call.Text();
  int from = call.Int(), to = call.Int();
  call.Done();
  const auto actor = call.NamedOrSkip<VelmorActor>(name, "actor");
  if (!actor) return call.ReturnFloat(t);
  // A -1 in either place stands for the actor's stance when this call runs. Both are filled in
  // before the comparison, so from -1 and to 2, for an actor already in stance 2, queue nothing
  // and return t.
  if (to == -1) to = actor->GetStance();
  if (from == -1) from = actor->GetStance();
  if (from == to) return call.ReturnFloat(t);
  return call.ReturnFloat(Cutscene::ActorChangeStance(t, actor, from, to) + kStep);
}

int ActorPosition(BindingCall& call) {
  const float t = StartTime(call);
  const std::string name = call.Text();
  const int x = call.Int(), z = call.Int();
  call.Done();
  const auto actor = call.NamedOrSkip<VelmorActor>(name, "actor");
  // Tile is called for its test and skip message alone, since the builder takes the coordinates.
  // When the actor is missing, the || keeps it from running.
  if (!actor || !Tile(call, x, z)) return call.ReturnFloat(t);
  Cutscene::ActorPosition(t, actor, x, z);
  return call.ReturnFloat(t + kStep);
}

int ActorDirection(BindingCall& call) {
  const float t = StartTime(call);
  const auto subject = Subject<VelmorActor>::Read(call);
  const int direction = call.Int();
  call.Done();
  return OnSubject(call, t, subject, 0.0f,
                   [&](const auto& actor) { Cutscene::ActorDirection(t, actor, direction); });
}

// An actor's attack on a target of either kind; the result is the builder's end time as it is.
template <class Target, float (*Builder)(float, const std::shared_ptr<VelmorActor>&,
                                         const std::shared_ptr<Target>&, int)>
int ActorAttack(BindingCall& call) {
  const float t = StartTime(call);
  const auto attackerName = Subject<VelmorActor>::Read(call);
  const auto targetName = Subject<Target>::Read(call);
  const int moveCamera = call.Bool();
  call.Done();
  const auto attacker = attackerName.Find(call);
  // The target is looked up only once the attacker is found, so a call with both missing reports
  // just the attacker.
  const auto target = attacker ? targetName.Find(call) : nullptr;
  if (!attacker || !target) return call.ReturnFloat(t);
  return call.ReturnFloat(Builder(t, attacker, target, moveCamera));
}

int ActorSetAttackMode(BindingCall& call) {
  const float t = StartTime(call);
  const std::string name = call.Text();
  const int mode = call.Int();
  call.Done();
  const auto actor = call.NamedOrSkip<VelmorActor>(name, "actor");
  if (!actor) return call.ReturnFloat(t);
  // The builder's Int result, not a time.
  return call.ReturnFloat(static_cast<float>(Cutscene::ActorSetAttackMode(t, actor, mode)));
}

int SetDynamicLighting(BindingCall& call) {
  const float t = StartTime(call);
  // The values follow the start time, so v[0] is the script's second argument and v[11] its
  // thirteenth. They go to the builder in the order read.
  float v[12];
  for (float& value : v) value = call.Float();
  call.Done();
  Cutscene::SetDynamicLighting(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                               v[11]);
  return call.ReturnFloat(t + kStep);
}

// No subject is looked up, so this step has no skipped case; the name goes to the builder as
// given.
int SetNamedSwitch(BindingCall& call) {
  const float t = StartTime(call);
  const std::string name = call.Text();
  const int value = call.Bool();
  call.Done();
  Cutscene::SetNamedSwitch(t, name, value);
  return call.ReturnFloat(t + kStep);
}

template <int (*Builder)(float, float)>
int Fade(BindingCall& call) {
  const float t = StartTime(call), duration = call.Time();
  call.Done();
  // The whole fade counts towards the result: a duration of 2.0 from 5.0 lets the next step start
  // at 7.1.
  Builder(t, duration);
  return call.ReturnFloat(t + duration + kStep);
}

int ShakeCamera(BindingCall& call) {
  const float t = StartTime(call), power = call.Float(), duration = call.Time();
  const int wait = call.Bool();
  call.Done();
  Cutscene::ShakeCamera(t, power, duration, wait);
  // With t 2.0 and duration 1.5 the result is 3.6 when the script asks to wait and 2.1 when it
  // does not, which lets later steps play during the shake.
  return call.ReturnFloat(wait == 1 ? t + duration + kStep : t + kStep);
}

// Takes effect when the script calls it, not at a queued time, and sends nothing back, so no step
// can be chained on its result.
int Skip(BindingCall& call) {
  call.Done();
  Cutscene::SkipToEnd();
  return 0;
}

}  // namespace

// Templates such as OneObject and MoveCameraTo are instantiated once per builder, so a new step
// with a familiar argument shape needs only a line here. The binding script stays last, when the
// names it may use are registered.
int Lua_VelmorCutscene::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorCutscene_GetLastTriggeredActorName", GetLastTriggeredActorName>(machine);
  Register<"VelmorCutscene_PauseMusic", TimeOnly<&Cutscene::PauseMusic>>(machine);
  Register<"VelmorCutscene_ResumeMusic", TimeOnly<&Cutscene::ResumeMusic>>(machine);
  Register<"VelmorCutscene_SetCameraDefaults", SetCameraDefaults>(machine);
  Register<"VelmorCutscene_RestoreCameraDefaults", TimeOnly<&Cutscene::RestoreCameraDefaults>>(
      machine);
  Register<"VelmorCutscene_SetCameraToActor",
           SetCameraTo<VelmorActor, &Cutscene::SetCameraToActor>>(machine);
  Register<"VelmorCutscene_MoveCameraToActor",
           MoveCameraTo<VelmorActor, &Cutscene::MoveCameraToActor>>(machine);
  Register<"VelmorCutscene_MoveCameraToActorEx", MoveCameraToActorEx>(machine);
  // Goes through OneObject because, unlike the actor and tile versions, it takes no zoom or
  // rotation flags from the script.
  Register<"VelmorCutscene_SetCameraToEntity",
           OneObject<VelmorEntity, &Cutscene::SetCameraToEntity>>(machine);
  Register<"VelmorCutscene_MoveCameraToEntity",
           MoveCameraTo<VelmorEntity, &Cutscene::MoveCameraToEntity>>(machine);
  Register<"VelmorCutscene_SetCameraToPathNode",
           SetCameraTo<VelmorVirtualPathNode, &Cutscene::SetCameraToPathNode>>(machine);
  Register<"VelmorCutscene_MoveCameraToPathNode",
           MoveCameraTo<VelmorVirtualPathNode, &Cutscene::MoveCameraToPathNode>>(machine);
  Register<"VelmorCutscene_InvisibleActorSpeak",
           Speak<VelmorInvisibleActor, &Cutscene::InvisibleActorSpeak>>(machine);
  Register<"VelmorCutscene_EntityOpen", OneObject<VelmorEntity, &Cutscene::EntityOpen>>(machine);
  Register<"VelmorCutscene_EntityClose", OneObject<VelmorEntity, &Cutscene::EntityClose>>(machine);
  Register<"VelmorCutscene_EntityMove", EntityMove>(machine);
  Register<"VelmorCutscene_EntityPosition", EntityPosition>(machine);
  Register<"VelmorCutscene_EntityExplode", OneObject<VelmorEntity, &Cutscene::EntityExplode>>(
      machine);
  Register<"VelmorCutscene_EntityDestroy", OneObject<VelmorEntity, &Cutscene::EntityDestroy>>(
      machine);
  Register<"VelmorCutscene_EntityEnable", OneObject<VelmorEntity, &Cutscene::EntityEnable>>(
      machine);
  Register<"VelmorCutscene_EntityDisable", OneObject<VelmorEntity, &Cutscene::EntityDisable>>(
      machine);
  Register<"VelmorCutscene_ActorSpeak", Speak<VelmorActor, &Cutscene::ActorSpeak>>(machine);
  Register<"VelmorCutscene_ActorSpeakEx", ActorSpeakEx>(machine);
  Register<"VelmorCutscene_ActorWalk", ActorWalk>(machine);
  Register<"VelmorCutscene_ActorStance", ActorStance>(machine);
  Register<"VelmorCutscene_ActorPosition", ActorPosition>(machine);
  Register<"VelmorCutscene_ActorDirection", ActorDirection>(machine);
  Register<"VelmorCutscene_ActorEnable", OneObject<VelmorActor, &Cutscene::ActorEnable>>(machine);
  Register<"VelmorCutscene_ActorDisable", OneObject<VelmorActor, &Cutscene::ActorDisable>>(machine);
  Register<"VelmorCutscene_ActorDie", OneObject<VelmorActor, &Cutscene::ActorDie>>(machine);
  Register<"VelmorCutscene_ActorDestroy", OneObject<VelmorActor, &Cutscene::ActorDestroy>>(machine);
  Register<"VelmorCutscene_ActorAttackActor",
           ActorAttack<VelmorActor, &Cutscene::ActorAttackActor>>(machine);
  Register<"VelmorCutscene_ActorAttackEntity",
           ActorAttack<VelmorEntity, &Cutscene::ActorAttackEntity>>(machine);
  Register<"VelmorCutscene_ActorSetAttackMode", ActorSetAttackMode>(machine);
  Register<"VelmorCutscene_SetDynamicLighting", SetDynamicLighting>(machine);
  Register<"VelmorCutscene_UpdateLOS", TimeOnly<&Cutscene::UpdateLOS>>(machine);
  Register<"VelmorCutscene_EndCutscene", TimeOnly<&Cutscene::EndCutscene>>(machine);
  Register<"VelmorCutscene_SetNamedSwitch", SetNamedSwitch>(machine);
  Register<"VelmorCutscene_FadeOut", Fade<&Cutscene::FadeOut>>(machine);
  Register<"VelmorCutscene_FadeIn", Fade<&Cutscene::FadeIn>>(machine);
  Register<"VelmorCutscene_ShakeCamera", ShakeCamera>(machine);
  Register<"VelmorCutscene_Skip", Skip>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Cutscene.lua");
  return 0;
}
