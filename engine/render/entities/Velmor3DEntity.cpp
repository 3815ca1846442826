#include "engine/render/entities/Velmor3DEntity.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"

Velmor3DEntity::Velmor3DEntity() {
  DynamicList().PushBack(DynamicLink);
  DoNotTween = 1;
}

Velmor3DEntity::~Velmor3DEntity() = default;

Velmor3DEntity::List& Velmor3DEntity::StaticList() {
  static List* list = new List;
  return *list;
}

Velmor3DEntity::List& Velmor3DEntity::DynamicList() {
  static List* list = new List;
  return *list;
}

CTVMathLibrary& Velmor3DEntity::Maths() {
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
    if (engine->TVMathLibrary) return *engine->TVMathLibrary;
  }
  static CTVMathLibrary* own = new CTVMathLibrary;
  return *own;
}

int Velmor3DEntity::ToggleEnabled() {
  Enabled = Enabled ? 0 : 1;
  return 0;
}

int Velmor3DEntity::SetStatic() {
  DynamicLink.Unlink();
  StaticLink.Unlink();
  StaticList().PushBack(StaticLink);
  Static = 1;
  return 0;
}

int Velmor3DEntity::SetDynamic() {
  DynamicLink.Unlink();
  StaticLink.Unlink();
  DynamicList().PushBack(DynamicLink);
  DoNotTween = 1;
  Static = 0;
  return 0;
}

int Velmor3DEntity::Destroy(int /*mode*/, int /*keepBrushes*/) {
  DynamicLink.Unlink();
  StaticLink.Unlink();
  return 0;
}

int Velmor3DEntity::CaptureAllDynamic_Begin() {
  DynamicList().ForEach([](Velmor3DEntity& e) {
    if (e.DynamicLink.Linked()) e.Capture_Begin();
  });
  return 0;
}

int Velmor3DEntity::CaptureAllDynamic_End() {
  DynamicList().ForEach([](Velmor3DEntity& e) {
    if (e.DynamicLink.Linked()) e.Capture_End();
  });
  return 0;
}

int Velmor3DEntity::TweenAll(float f) {
  int visited = 0;
  DynamicList().ForEach([&](Velmor3DEntity& e) {
    if (e.DynamicLink.Linked()) {
      e.Tween(f);
      ++visited;
    }
  });
  return visited;
}

int Velmor3DEntity::Enable() {
  Enabled = 1;
  return 0;
}

int Velmor3DEntity::Disable(int /*unused*/) {
  Enabled = 0;
  return 0;
}
