/*
 * Drives one timed transition of an object's position, scale or rotation. Move, Scale and
 * ChangeOrientation store the end points, restart the clock and choose the mode; Update then adds
 * each step to the clock and applies the eased value for that mode, or hands over to Finish once
 * time has run out. All three kinds share one object, clock, duration and curve, so starting one
 * replaces another. Update does not test Enabled, so a caller that wants to respect it asks
 * IsEnabled first.
 */
#include "game/script/VelmorScriptControlSystem.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/easing/Easing.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "game/world/objects/VelmorBaseObject.h"

int VelmorScriptControlSystem::Move(VelmorBaseObject* obj, float fromX, float fromY, float fromZ,
                                    float toX, float toY, float toZ, float duration, int easeMode) {
  Obj = obj;
  FromPos = {fromX, fromY, fromZ};
  ToPos = {toX, toY, toZ};
  Time = 0.0f;
  Duration = duration;
  EaseMode = easeMode;
  Enable();
  Mode = MODE_MOVE;
  return 0;
}

int VelmorScriptControlSystem::Scale(VelmorBaseObject* obj, float fromX, float fromY, float fromZ,
                                     float toX, float toY, float toZ, float duration,
                                     int easeMode) {
  Obj = obj;
  FromScale = {fromX, fromY, fromZ};
  ToScale = {toX, toY, toZ};
  Time = 0.0f;
  Duration = duration;
  EaseMode = easeMode;
  Enable();
  Mode = MODE_SCALE;
  return 0;
}

int VelmorScriptControlSystem::ChangeOrientation(VelmorBaseObject* obj, float fromX, float fromY,
                                                 float fromZ, float fromW, float toX, float toY,
                                                 float toZ, float toW, float duration,
                                                 int easeMode) {
  Obj = obj;
  FromQuat = {fromX, fromY, fromZ, fromW};
  ToQuat = {toX, toY, toZ, toW};
  Time = 0.0f;
  Duration = duration;
  EaseMode = easeMode;
  Enable();
  Mode = MODE_REORIENT;
  return 0;
}

int VelmorScriptControlSystem::Update(float dt) {
  Time += dt;
  // Strictly greater: with a duration of 2 and steps of 0.5, the clock at 2.0 still interpolates
  // and 2.5 finishes. Tested before Obj, so a tween whose object was dropped still runs out.
  if (Time > Duration) return Finish();
  // Dropped by its owner's Destroy: nothing left to move.
  if (!Obj) return 0;
  switch (Mode) {
    case MODE_MOVE:
      Obj->SetPosition(InterpolateValue(FromPos.x, ToPos.x), InterpolateValue(FromPos.y, ToPos.y),
                       InterpolateValue(FromPos.z, ToPos.z));
      break;
    case MODE_SCALE:
      Obj->SetScale(InterpolateValue(FromScale.x, ToScale.x),
                    InterpolateValue(FromScale.y, ToScale.y),
                    InterpolateValue(FromScale.z, ToScale.z));
      break;
    case MODE_REORIENT: {
      // A rotation is blended as a whole, so the curve eases a single weight between 0 and 1
      // instead of each component.
      const float f = InterpolateValueTD(0.0f, 1.0f, Time, Duration);
      if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
          engine && engine->TVMathLibrary) {
        engine->TVMathLibrary->TVQuaternionSlerp(ResQuat, FromQuat, ToQuat, f);
      } else {
        // Turns also work with no graphics engine or maths library present, using a temporary one.
        CTVMathLibrary maths;
        maths.TVQuaternionSlerp(ResQuat, FromQuat, ToQuat, f);
      }
      Obj->SetQuaternion(ResQuat);
      break;
    }
    default:
      break;
  }
  return 0;
}

int VelmorScriptControlSystem::Finish() {
  Time = 0.0f;
  // Comes before the Obj test so that the tween is switched off even when its object is gone.
  Disable();
  if (!Obj) return 0;
  if (Mode == MODE_MOVE) {
    Obj->SetPosition(ToPos.x, ToPos.y, ToPos.z);
    Obj->ForcePositionUpdate();
  } else if (Mode == MODE_SCALE) {
    Obj->SetScale(ToScale.x, ToScale.y, ToScale.z);
    Obj->ForcePositionUpdate();
  }
  return 0;
}

int VelmorScriptControlSystem::Enable() {
  Enabled = 1;
  return 0;
}

int VelmorScriptControlSystem::Disable() {
  Enabled = 0;
  return 0;
}

int VelmorScriptControlSystem::Destroy() {
  // Only the pointer is cleared; Enabled and the clock stay as they were.
  Obj = nullptr;
  return 0;
}

float VelmorScriptControlSystem::InterpolateValue(float from, float to) const {
  return InterpolateValueTD(from, to, Time, Duration);
}

float VelmorScriptControlSystem::InterpolateValueTD(float from, float to, float time,
                                                    float duration) const {
  // No curve (none or an unknown mode) gives 0.0.
  const EaseEquation equation = EaseInOutOfMode(EaseMode);
  // The curve takes the change, not the end value: from 10 to 4 passes 10 and -6.
  return equation ? equation(time, from, to - from, duration) : 0.0f;
}
