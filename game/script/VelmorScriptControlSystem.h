#pragma once
// The tween driver every level object carries for scripted moves, scaling and turns: a script
// starts one, and the object's class advances it with the step time. Only entities advance theirs;
// any other object's tween can be started but never moves.

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorBaseObject;

class VelmorScriptControlSystem {
 public:
  static constexpr int MODE_NONE = 0;
  static constexpr int MODE_MOVE = 1;
  static constexpr int MODE_REORIENT = 2;
  static constexpr int MODE_SCALE = 3;

  // Easing curves, each in its in-out form; 0 and unknown modes give 0.0.
  static constexpr int EASEMODE_NONE = 0;
  static constexpr int EASEMODE_BACK = 1;
  static constexpr int EASEMODE_BOUNCE = 2;
  static constexpr int EASEMODE_CIRC = 3;
  static constexpr int EASEMODE_CUBIC = 4;
  static constexpr int EASEMODE_ELASTIC = 5;
  static constexpr int EASEMODE_EXPO = 6;
  static constexpr int EASEMODE_LINEAR = 7;
  static constexpr int EASEMODE_QUAD = 8;
  static constexpr int EASEMODE_QUART = 9;
  static constexpr int EASEMODE_QUINT = 10;
  static constexpr int EASEMODE_SINE = 11;

  // The object being tweened: the object that owns this driver, which drops it (Destroy) before
  // it goes.
  VelmorBaseObject* Obj = nullptr;
  int Enabled = 0;
  int Mode = MODE_NONE;
  cTV_3DVECTOR FromPos, ToPos;
  cTV_3DVECTOR FromScale, ToScale;
  cTV_3DQUATERNION FromQuat{0.0f, 0.0f, 0.0f, 1.0f}, ToQuat{0.0f, 0.0f, 0.0f, 1.0f};
  cTV_3DQUATERNION ResQuat{0.0f, 0.0f, 0.0f, 1.0f};
  float Time = 0.0f;
  float Duration = 0.0f;
  int EaseMode = EASEMODE_NONE;

  // Each starts a tween (replacing a running one) with its clock at 0.
  int Move(VelmorBaseObject* obj, float fromX, float fromY, float fromZ, float toX, float toY,
           float toZ, float duration, int easeMode);
  int Scale(VelmorBaseObject* obj, float fromX, float fromY, float fromZ, float toX, float toY,
            float toZ, float duration, int easeMode);
  int ChangeOrientation(VelmorBaseObject* obj, float fromX, float fromY, float fromZ, float fromW,
                        float toX, float toY, float toZ, float toW, float duration, int easeMode);
  // Advances the tween by dt; the first update whose time passes the duration finishes it.
  int Update(float dt);
  // Ends the tween: a move or scale lands on its target; a turn keeps its last rotation.
  int Finish();
  int Enable();
  int Disable();
  int IsEnabled() const { return Enabled; }
  int Destroy();
  float InterpolateValue(float from, float to) const;
  float InterpolateValueTD(float from, float to, float time, float duration) const;
};
