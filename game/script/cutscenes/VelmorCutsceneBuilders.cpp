// The timeline's builders: each makes the events of one script step and queues them at their
// start times. The builders that compute a duration plan from the actor's state at the start time,
// so that a script can chain one actor's steps by feeding each end time into the next call.

#include <cmath>
#include <cstddef>

#include "game/actors/VelmorActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorCutsceneActorEvents.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/objects/VelmorBaseObject.h"

namespace {

using State = VelmorProspectiveActorState;

// The same mapping as the playing steps use, so a direction out of range is planned and played
// with slot 0 alike.
std::size_t Slot(int direction) {
  return direction >= 0 && direction <= 8 ? static_cast<std::size_t>(direction) : 0;
}

cTV_3DQUATERNION StandardQuat(int direction) {
  return VelmorBaseObject::StandardDirectionQuats()[Slot(direction)];
}

// A prone body lies along its tile, so its orientation comes from the planned tile. Without one it
// falls back to the upright orientation for that direction.
cTV_3DQUATERNION CrawlQuat(const State& state, int direction) {
  return state.PathNode ? state.PathNode->CrawlQuat[Slot(direction)] : StandardQuat(direction);
}

}  // namespace

namespace {

// A step on one subject of any kind; the caller fills in what its kind adds.
template <class Event, class Object>
std::shared_ptr<Event> QueueOn(float time, const std::shared_ptr<Object>& subject) {
  // The event is already in the queue when its fields are filled in. That works because Queue
  // returns the queued object itself and nothing plays while the script runs.
  auto event = VelmorCutscene::Queue<Event>(time);
  event->Subject() = subject;
  return event;
}

// The type of the subject picks the event class, so actors, entities and path nodes share this one
// body.
template <class Object>
int QueueCameraSet(float time, const std::shared_ptr<Object>& subject, int changeZoom,
                   int changeRotation) {
  auto e = QueueOn<SetCameraToEvent<Object>>(time, subject);
  e->ChangeZoom = changeZoom;
  e->ChangeRotation = changeRotation;
  return 0;
}

// Returns the event so that a caller can add more to it, as QueueFramedGlide does with the angles
// and radius.
template <class Event, class Object>
std::shared_ptr<Event> QueueGlide(float time, const std::shared_ptr<Object>& subject,
                                  float duration, int easeMode) {
  auto e = QueueOn<Event>(time, subject);
  e->Duration = duration;
  e->EaseMode = easeMode;
  return e;
}

// A glide to an actor that ends on these angles and radius.
template <class Event>
void QueueFramedGlide(float time, const VelmorCutscene::ActorPtr& actor, float duration,
                      int easeMode, float horizontal, float vertical, float radius) {
  auto e = QueueGlide<Event>(time, actor, duration, easeMode);
  e->HorizontalTargetAngle = horizontal;
  e->VerticalTargetAngle = vertical;
  e->TargetRadius = radius;
}

// The speaker's line, shown once the glide to the speaker is over.
template <class Line, class Speaker>
int QueueLine(float time, const std::shared_ptr<Speaker>& speaker, const std::string& text) {
  QueueOn<Line>(time, speaker)->Dialogue = text;
  return 0;
}

template <class Event, class Object>
int QueueWith(float time, const std::shared_ptr<Object>& subject) {
  QueueOn<Event>(time, subject);
  return 0;
}

}  // namespace

int VelmorCutscene::RestoreCameraDefaults(float time) {
  Queue<RestoreCameraDefaultsEvent>(time);
  return 0;
}

int VelmorCutscene::SetCameraDefaults(float time, float horizontal, float vertical, float radius) {
  auto e = Queue<SetCameraDefaultsEvent>(time);
  e->HorizontalAngle = horizontal;
  e->VerticalAngle = vertical;
  e->Radius = radius;
  return 0;
}

int VelmorCutscene::SetCameraToActor(float time, const ActorPtr& actor, int changeZoom,
                                     int changeRotation) {
  return QueueCameraSet(time, actor, changeZoom, changeRotation);
}
int VelmorCutscene::SetCameraToEntity(float time, const EntityPtr& entity) {
  // Entities offer the script no choice of zoom or rotation, so both flags are 0.
  return QueueCameraSet(time, entity, 0, 0);
}
int VelmorCutscene::SetCameraToPathNode(float time, const VirtualNodePtr& node, int changeZoom,
                                        int changeRotation) {
  return QueueCameraSet(time, node, changeZoom, changeRotation);
}

int VelmorCutscene::MoveCameraToActor(float time, const ActorPtr& actor, float duration,
                                      int easeMode) {
  QueueGlide<MoveCameraToActorEvent>(time, actor, duration, easeMode);
  return 0;
}
int VelmorCutscene::MoveCameraToEntity(float time, const EntityPtr& entity, float duration,
                                       int easeMode) {
  QueueGlide<MoveCameraToEntityEvent>(time, entity, duration, easeMode);
  return 0;
}
int VelmorCutscene::MoveCameraToPathNode(float time, const VirtualNodePtr& node, float duration,
                                         int easeMode) {
  QueueGlide<MoveCameraToPathNodeEvent>(time, node, duration, easeMode);
  return 0;
}
int VelmorCutscene::MoveCameraToActorEx(float time, const ActorPtr& actor, float duration,
                                        int easeMode, float horizontal, float vertical,
                                        float radius) {
  QueueFramedGlide<MoveCameraToActorExEvent>(time, actor, duration, easeMode, horizontal, vertical,
                                             radius);
  return 0;
}

int VelmorCutscene::ShakeCamera(float time, float power, float duration, int waitForShakeToFinish) {
  auto e = Queue<ShakeCameraEvent>(time);
  e->Power = power;
  e->Duration = duration;
  e->WaitForShakeToFinish = waitForShakeToFinish;
  return 0;
}

int VelmorCutscene::ActorSpeak(float time, const ActorPtr& actor, const std::string& text,
                               float duration, int easeMode) {
  QueueGlide<ActorSpeakEvent>(time, actor, duration, easeMode);
  // With time 2 and duration 1.5 the glide runs from 2 to 3.5 and the line is queued at 3.5. The
  // return value is not an end time, so the script has to work out for itself when the next step
  // may start.
  return QueueLine<DisplayDialogueEvent>(time + duration, actor, text);
}

int VelmorCutscene::ActorSpeakEx(float time, const ActorPtr& actor, const std::string& text,
                                 float duration, int easeMode, float horizontal, float vertical,
                                 float radius) {
  QueueFramedGlide<ActorSpeakExEvent>(time, actor, duration, easeMode, horizontal, vertical,
                                      radius);
  // Timed like ActorSpeak; only the glide differs, as it also ends on the given framing.
  return QueueLine<DisplayDialogueEvent>(time + duration, actor, text);
}

int VelmorCutscene::InvisibleActorSpeak(float time, const InvisiblePtr& actor,
                                        const std::string& text, float duration, int easeMode) {
  QueueGlide<InvisibleActorSpeakEvent>(time, actor, duration, easeMode);
  // An invisible speaker has its own dialogue event, because the subject is of another type than
  // VelmorActor.
  return QueueLine<DisplayInvisibleDialogueEvent>(time + duration, actor, text);
}

int VelmorCutscene::EntityOpen(float time, const EntityPtr& entity) {
  return QueueWith<EntityOpenEvent>(time, entity);
}
int VelmorCutscene::EntityClose(float time, const EntityPtr& entity) {
  return QueueWith<EntityCloseEvent>(time, entity);
}
int VelmorCutscene::EntityExplode(float time, const EntityPtr& entity) {
  return QueueWith<EntityExplodeEvent>(time, entity);
}
int VelmorCutscene::EntityDestroy(float time, const EntityPtr& entity) {
  return QueueWith<EntityDestroyEvent>(time, entity);
}
int VelmorCutscene::EntityEnable(float time, const EntityPtr& entity) {
  return QueueWith<EntityEnableEvent>(time, entity);
}
int VelmorCutscene::EntityDisable(float time, const EntityPtr& entity) {
  return QueueWith<EntityDisableEvent>(time, entity);
}

int VelmorCutscene::EntityPosition(float time, const EntityPtr& entity, const NodePtr& node) {
  auto e = QueueOn<EntityPositionEvent>(time, entity);
  e->PathNode = node;
  return 0;
}

int VelmorCutscene::ActorPosition(float time, const ActorPtr& actor, int x, int z) {
  auto e = QueueOn<ActorPositionEvent>(time, actor);
  // The coordinates are stored unchecked; the step tests them against the grid when it plays.
  e->XPos = x;
  e->ZPos = z;
  return 0;
}

int VelmorCutscene::ActorDirection(float time, const ActorPtr& actor, int direction) {
  auto e = QueueOn<ActorDirectionEvent>(time, actor);
  e->Direction = direction;
  return 0;
}

int VelmorCutscene::ActorEnable(float time, const ActorPtr& actor) {
  return QueueWith<ActorEnableEvent>(time, actor);
}
int VelmorCutscene::ActorDisable(float time, const ActorPtr& actor) {
  return QueueWith<ActorDisableEvent>(time, actor);
}
// Death is not a planned step, so later builders go on planning from the tile, direction and
// stance the actor had.
int VelmorCutscene::ActorDie(float time, const ActorPtr& actor) {
  return QueueWith<ActorDieEvent>(time, actor);
}
int VelmorCutscene::ActorDestroy(float time, const ActorPtr& actor) {
  return QueueWith<ActorDestroyEvent>(time, actor);
}

int VelmorCutscene::ActorSetAttackMode(float time, const ActorPtr& actor, int attackMode) {
  auto e = QueueOn<ActorSetAttackModeEvent>(time, actor);
  e->NewAttackMode = attackMode;
  return 0;
}

float VelmorCutscene::ActorTurn(float time, const ActorPtr& actor, int fromDirection,
                                int toDirection, int steps) {
  // The plan is read before this turn is queued, so it cannot include the turn itself. The stance,
  // tile and position come from it, while both directions come from the caller.
  const State state = GetActorStateAtTime(actor, time);
  auto e = QueueOn<ActorTurnEvent>(time, actor);
  if (actor) {
    float turnTime = 0.0f;
    // The planned stance sets the pace, not the live one: an earlier step of the script may have
    // the actor prone by then although it is standing now.
    switch (state.Stance) {
      case State::STANCE_STANDING:
        turnTime = actor->StandingTurnTime;
        break;
      case State::STANCE_DUCKED:
      case State::STANCE_UNABLETOLIEPRONE:
        turnTime = actor->DuckedTurnTime;
        break;
      case State::STANCE_PRONE:
        turnTime = actor->ProneTurnTime;
        break;
      case State::STANCE_RUNNING:
        turnTime = actor->RunningTurnTime;
        break;
      // Any other stance keeps a turn time of 0, so the turn ends on its first update.
      default:
        break;
    }
    e->TurnTime = turnTime;
    // Three steps at 0.2 seconds give 0.6, so a turn queued at 4 returns 4.6. Without an actor
    // this is left out and Duration keeps its default.
    e->Duration = static_cast<float>(steps) * turnTime;
  }
  e->ToDirection = toDirection;
  // Lying down, both ends of the turn follow the tile's surface, so the height has to change along
  // with the orientation. Upright turns rotate in place and leave DoPos at 0.
  if (state.Stance == State::STANCE_PRONE) {
    e->FromQuat = CrawlQuat(state, fromDirection);
    e->ToQuat = CrawlQuat(state, toDirection);
    e->FromPos = state.Position;
    e->ToPos = state.Position;
    if (state.PathNode) {
      // A tile height of 2 with an offset of 0.3 for the new direction ends the turn at 2.3.
      // Without a planned tile the height stays as it was.
      e->ToPos.y = state.PathNode->Y[0] + state.PathNode->CrawlYOffset[Slot(toDirection)];
    }
    e->NumSteps = steps;
    e->DoPos = 1;
  } else {
    e->FromQuat = StandardQuat(fromDirection);
    e->ToQuat = StandardQuat(toDirection);
    e->NumTurns = steps;
  }
  return time + e->Duration;
}

float VelmorCutscene::ActorChangeStance(float time, const ActorPtr& actor, int fromStance,
                                        int toStance) {
  // Only the direction and the tile are taken from the plan; both stances are the caller's, so
  // fromStance has to fit the steps queued before.
  const State state = GetActorStateAtTime(actor, time);
  auto e = QueueOn<ActorChangeStanceEvent>(time, actor);
  // The actor's animation for this pair of stances sets the length. Without an actor the change
  // takes no time and the start time is returned.
  e->Duration = actor ? actor->GetStanceChangeAnimationDuration(fromStance, toStance) : 0.0f;
  e->FromStance = fromStance;
  e->ToStance = toStance;
  const int d = state.StandardDirection;
  if (fromStance == State::STANCE_PRONE) {
    e->FromQuat = CrawlQuat(state, d);
    e->ToQuat = StandardQuat(d);
  } else if (toStance == State::STANCE_PRONE) {
    e->FromQuat = StandardQuat(d);
    e->ToQuat = CrawlQuat(state, d);
  } else {
    // Between two upright stances the orientation does not change, so both ends are equal and the
    // blend holds still.
    e->FromQuat = e->ToQuat = StandardQuat(d);
  }
  return time + e->Duration;
}

float VelmorCutscene::ActorWalk(float time, const ActorPtr& actor, int xOffset, int zOffset) {
  // Read before the walk is queued. Only the stance is needed, as it sets the pace; the tiles are
  // worked out when the walk starts.
  const State state = GetActorStateAtTime(actor, time);
  auto e = QueueOn<ActorWalkEvent>(time, actor);
  e->XOffset = xOffset;
  e->ZOffset = zOffset;
  const auto dx = static_cast<float>(xOffset), dz = static_cast<float>(zOffset);
  // The straight-line length in tiles, so a diagonal costs more than either side: offsets 3 and 4
  // give 5 tiles. At 0.5 seconds a tile that is 2.5 seconds, and a walk queued at 1 returns 3.5.
  // The grid is not consulted, so a walk that leads off it still takes its full time.
  const float length = std::sqrt(dx * dx + dz * dz);
  e->Duration = actor ? length * VelmorCutsceneMoveTime(*actor, state.Stance) : 0.0f;
  return time + e->Duration;
}

// Lays out a whole shot. With time 10, a shot of 0.5 seconds and a death animation of 1.5, the
// attack animation starts at 10.1, the shot at 10.2, the death at 10.7 and idling at 12.3. The
// value returned is 12.2 with moveCamera 1 and 12.1 with 0.
float VelmorCutscene::ActorAttackActor(float time, const ActorPtr& attacker, const ActorPtr& target,
                                       int moveCamera) {
  if (moveCamera == 1) SetCameraToActor(time, attacker, 0, 0);
  auto attack = QueueOn<ActorAttackActorEvent>(time + 0.1f, attacker);
  attack->ClearLineOfSight = 1;
  float w = 0.0f;
  // Without an attacker or a weapon there is no shot and no death. Only the attack and idle steps
  // are queued, both at time + 0.1, and w stays 0.
  const bool armed = attacker && attacker->Weapon;
  if (armed) {
    auto fire = QueueOn<WeaponFireEvent>(time + 0.2f, attacker);
    fire->Weapon = attacker->Weapon;
    fire->TargetActor = target;
    // Stays 0 if no service gives the shot's length; the death then falls at the same moment as
    // the shot.
    float f = 0.0f;
    if (Hooks().AttackActorDuration) {
      // Both actors are planned for the moment of firing, so earlier steps that move either of
      // them are taken into account.
      f = Hooks().AttackActorDuration(attacker->Weapon, attacker, target,
                                      GetActorStateAtTime(attacker, time + 0.2f),
                                      GetActorStateAtTime(target, time + 0.2f));
    }
    // The death is a step of its own and does not depend on what the shot does. This is also what
    // kills the target when the cutscene is skipped.
    ActorDie(time + f + 0.2f, target);
    // The wait covers the shot and the target's death animation, so the attacker does not go idle
    // before the target is down.
    w = f + (Hooks().DieAnimationLength && target ? Hooks().DieAnimationLength(target) : 0.0f);
  }
  QueueOn<ActorIdleEvent>(armed ? time + w + 0.3f : time + 0.1f, attacker);
  return time + w + 0.1f * static_cast<float>(moveCamera + 1);
}

// Laid out like ActorAttackActor but with no death to wait for, so w is the shot's length alone.
// With time 10 and a shot of 0.5 seconds, the shot starts at 10.2 and idling at 10.7; the value
// returned is 10.8 with moveCamera 1 and 10.7 with 0.
float VelmorCutscene::ActorAttackEntity(float time, const ActorPtr& attacker,
                                        const EntityPtr& target, int moveCamera) {
  if (moveCamera == 1) SetCameraToActor(time, attacker, 0, 0);
  auto attack = QueueOn<ActorAttackEntityEvent>(time + 0.1f, attacker);
  attack->ClearLineOfSight = 1;
  float w = 0.0f;
  const bool armed = attacker && attacker->Weapon;
  if (armed) {
    auto fire = QueueOn<WeaponFireAtEntityEvent>(time + 0.2f, attacker);
    fire->Weapon = attacker->Weapon;
    fire->TargetEntity = target;
    // Without the service w stays 0, so the attacker goes idle at the moment of the shot.
    if (Hooks().AttackEntityDuration) {
      w = Hooks().AttackEntityDuration(attacker->Weapon, attacker, target,
                                       GetActorStateAtTime(attacker, time + 0.2f));
    }
  }
  // An unarmed attacker goes idle at time + 0.1, the same start time as its attack step.
  QueueOn<ActorIdleEvent>(armed ? time + w + 0.2f : time + 0.1f, attacker);
  return time + w + 0.1f * static_cast<float>(moveCamera + 2);
}

int VelmorCutscene::SetNamedSwitch(float time, const std::string& name, int value) {
  auto e = Queue<SetNamedSwitchEvent>(time);
  e->SwitchName = name;
  e->SwitchValue = value;
  return 0;
}

// The two lights are stored exactly as given, each as a direction followed by a colour; nothing is
// normalised or clamped here.
int VelmorCutscene::SetDynamicLighting(float time, float x1, float y1, float z1, float r1, float g1,
                                       float b1, float x2, float y2, float z2, float r2, float g2,
                                       float b2) {
  auto e = Queue<DynamicLightEvent>(time);
  e->LightOneXDir = x1;
  e->LightOneYDir = y1;
  e->LightOneZDir = z1;
  e->LightOneRed = r1;
  e->LightOneGreen = g1;
  e->LightOneBlue = b1;
  e->LightTwoXDir = x2;
  e->LightTwoYDir = y2;
  e->LightTwoZDir = z2;
  e->LightTwoRed = r2;
  e->LightTwoGreen = g2;
  e->LightTwoBlue = b2;
  return 0;
}

int VelmorCutscene::UpdateLOS(float time) {
  Queue<UpdateLOSEvent>(time);
  return 0;
}
int VelmorCutscene::PauseMusic(float time) {
  Queue<PauseMusicEvent>(time);
  return 0;
}
int VelmorCutscene::ResumeMusic(float time) {
  Queue<ResumeMusicEvent>(time);
  return 0;
}
int VelmorCutscene::FadeOut(float time, float duration) {
  // Returns 0 rather than the end of the fade, so a script that waits for it adds the duration
  // itself. FadeIn does the same.
  Queue<FadeOutEvent>(time)->Duration = duration;
  return 0;
}
int VelmorCutscene::FadeIn(float time, float duration) {
  Queue<FadeInEvent>(time)->Duration = duration;
  return 0;
}
// Playback stops when this event finishes, so its time must not come before the end of a step that
// should be seen in full. For chained steps, pass the latest end time that their builders
// returned.
int VelmorCutscene::EndCutscene(float time) {
  Queue<EndCutsceneEvent>(time);
  return 0;
}
