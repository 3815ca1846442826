/*
 * Animates the translation, scale and rotation of a texture stage from small time functions.
 * Update reads the system timer once and UpdateAt hands that one time to each aspect effect
 * present, stores the results and passes them to the engine mesh. Aspect effects are stateful:
 * they keep the time of their last step or period start, so calls should come with times that do
 * not run backwards. In the brush XML an aspect effect is its kind number and five floats, from
 * which CreateFromNode rebuilds it; the time state is not saved.
 */
#include "engine/render/brushes/VelmorTextureEffect.h"

#include <cmath>
#include <numbers>

#include "engine/render/brushes/BrushXml.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/os/Clock.h"

namespace bx = velmor::brushxml;

namespace {

// Sets the five common values only; the time base of the new effect stays at its default of 0, and
// a bounce starts upwards.
template <class Kind>
std::shared_ptr<Kind> Make(float current, float a, float b, float c, float d) {
  auto e = std::make_shared<Kind>();
  e->CurrentValue = current;
  e->Value1 = a;
  e->Value2 = b;
  e->Value3 = c;
  e->Value4 = d;
  return e;
}

// Milliseconds between two timer readings, as the arithmetic takes them.
float Elapsed(std::int64_t t, std::int64_t last) {
  // The subtraction is done in 64-bit integers before the conversion. A float holds whole numbers
  // exactly only up to 2^24, so converting two large timer readings first would lose milliseconds.
  return static_cast<float>(t - last);
}

std::shared_ptr<VelmorTextureAspectEffect> CloneOf(
    const std::shared_ptr<VelmorTextureAspectEffect>& e) {
  return e ? e->Clone() : nullptr;
}

}  // namespace

// Copies only what the base class holds. LastFrame, PeriodBegan and UpDown live in the derived
// classes, so each Clone has to copy its own.
int VelmorTextureAspectEffect::CloneBase(VelmorTextureAspectEffect& target) const {
  target.Value1 = Value1;
  target.Value2 = Value2;
  target.Value3 = Value3;
  target.Value4 = Value4;
  target.CurrentValue = CurrentValue;
  return 0;
}

// Value4 is kept for the round trip although none of the four kinds computes with it.
int VelmorTextureAspectEffect::SaveToNode(xmlNode* node) {
  bx::SetInt(node, "EffectType", GetAspectEffectType());
  bx::SetFloat(node, "Value1", Value1);
  bx::SetFloat(node, "Value2", Value2);
  bx::SetFloat(node, "Value3", Value3);
  bx::SetFloat(node, "Value4", Value4);
  bx::SetFloat(node, "CurrentValue", CurrentValue);
  return 0;
}

std::shared_ptr<VelmorTextureAspectEffect> VelmorTextureAspectEffect::CreateFromNode(
    const xmlNode* node) {
  return CreateOfKind(bx::Int(node, "EffectType"), bx::Float(node, "CurrentValue"),
                      bx::Float(node, "Value1"), bx::Float(node, "Value2"),
                      bx::Float(node, "Value3"), bx::Float(node, "Value4"));
}

std::shared_ptr<VelmorTextureAspectEffect> VelmorTextureAspectEffect::CreateOfKind(
    int kind, float current, float a, float b, float c, float d) {
  // The numbers are stored in saved brushes, so renumbering a kind would turn existing effects
  // into others. All five values are floats, so the compiler would not notice `current` swapped
  // with one of the rest.
  switch (kind) {
    case TEXTUREASPECTEFFECT_CONSTANTADD:
      return VelmorTextureAspectEffect_ConstantAdd::create(current, a, b, c, d);
    case TEXTUREASPECTEFFECT_ADDLOOP:
      return VelmorTextureAspectEffect_AddLoop::Create(current, a, b, c, d);
    case TEXTUREASPECTEFFECT_ADDBOUNCE:
      return VelmorTextureAspectEffect_AddBounce::Create(current, a, b, c, d);
    case TEXTUREASPECTEFFECT_SINEWAVE:
      return VelmorTextureAspectEffect_SineWave::Create(current, a, b, c, d);
    default:
      return nullptr;
  }
}

// ---- ConstantAdd ----

std::shared_ptr<VelmorTextureAspectEffect_ConstantAdd>
VelmorTextureAspectEffect_ConstantAdd::create(float current, float a, float b, float c, float d) {
  return Make<VelmorTextureAspectEffect_ConstantAdd>(current, a, b, c, d);
}

std::shared_ptr<VelmorTextureAspectEffect> VelmorTextureAspectEffect_ConstantAdd::Clone() {
  auto copy = std::make_shared<VelmorTextureAspectEffect_ConstantAdd>();
  CloneBase(*copy);
  copy->LastFrame = LastFrame;
  return copy;
}

float VelmorTextureAspectEffect_ConstantAdd::ReturnCurrentValue(std::int64_t t) {
  // Value1 is per second and the timer counts milliseconds, hence 0.001: with Value1 = 2, a step
  // of 500 ms adds 1. A second call with the same time adds nothing.
  CurrentValue += Value1 * 0.001f * Elapsed(t, LastFrame);
  LastFrame = t;
  return CurrentValue;
}

// ---- AddLoop ----

std::shared_ptr<VelmorTextureAspectEffect_AddLoop> VelmorTextureAspectEffect_AddLoop::Create(
    float current, float a, float b, float c, float d) {
  return Make<VelmorTextureAspectEffect_AddLoop>(current, a, b, c, d);
}

std::shared_ptr<VelmorTextureAspectEffect> VelmorTextureAspectEffect_AddLoop::Clone() {
  auto copy = std::make_shared<VelmorTextureAspectEffect_AddLoop>();
  CloneBase(*copy);
  copy->LastFrame = LastFrame;
  return copy;
}

float VelmorTextureAspectEffect_AddLoop::ReturnCurrentValue(std::int64_t t) {
  CurrentValue += Value1 * 0.001f * Elapsed(t, LastFrame);
  // The range runs from -Value2 to Value3, so Value2 is the distance below zero. With both at 1, a
  // value of 1.25 becomes -0.75, which keeps the overshoot of 0.25 and the motion even.
  if (CurrentValue > Value3) CurrentValue = CurrentValue - (Value3 + Value2);
  LastFrame = t;
  return CurrentValue;
}

// ---- AddBounce ----

std::shared_ptr<VelmorTextureAspectEffect_AddBounce> VelmorTextureAspectEffect_AddBounce::Create(
    float current, float a, float b, float c, float d) {
  return Make<VelmorTextureAspectEffect_AddBounce>(current, a, b, c, d);
}

std::shared_ptr<VelmorTextureAspectEffect> VelmorTextureAspectEffect_AddBounce::Clone() {
  auto copy = std::make_shared<VelmorTextureAspectEffect_AddBounce>();
  CloneBase(*copy);
  copy->LastFrame = LastFrame;
  copy->UpDown = UpDown;
  return copy;
}

float VelmorTextureAspectEffect_AddBounce::ReturnCurrentValue(std::int64_t t) {
  CurrentValue += static_cast<float>(UpDown) * Value1 * 0.001f * Elapsed(t, LastFrame);
  // The overshoot is mirrored back into the range rather than cut off. Between 0 and 1, 1.25
  // becomes 0.75 and turns downwards, while -0.25 becomes 0.25 and turns upwards. UpDown is set by
  // the end that was passed, not flipped; this relies on Value1 being positive and Value2 lying
  // below Value3.
  if (CurrentValue > Value3) {
    CurrentValue = Value3 - (CurrentValue - Value3);
    UpDown = -1;
  } else if (CurrentValue < Value2) {
    CurrentValue = Value2 + (Value2 - CurrentValue);
    UpDown = 1;
  }
  LastFrame = t;
  return CurrentValue;
}

// ---- SineWave ----

std::shared_ptr<VelmorTextureAspectEffect_SineWave> VelmorTextureAspectEffect_SineWave::Create(
    float current, float a, float b, float c, float d) {
  return Make<VelmorTextureAspectEffect_SineWave>(current, a, b, c, d);
}

std::shared_ptr<VelmorTextureAspectEffect> VelmorTextureAspectEffect_SineWave::Clone() {
  auto copy = std::make_shared<VelmorTextureAspectEffect_SineWave>();
  CloneBase(*copy);
  copy->PeriodBegan = PeriodBegan;
  return copy;
}

float VelmorTextureAspectEffect_SineWave::ReturnCurrentValue(std::int64_t t) {
  // A period of zero or less has no wave; leaving here also keeps the division below from dividing
  // by zero.
  if (Value2 <= 0.0f) return 0.0f;
  double e = static_cast<double>(t - PeriodBegan);
  // Moves the start forward by whole periods: with a period of 1000, a start of 0 and t = 2600,
  // `e` becomes 600 and PeriodBegan 2000.
  if (e > Value2) {
    e = std::fmod(e, static_cast<double>(Value2));
    PeriodBegan = t - static_cast<std::int64_t>(e);
  }
  // The phase runs from 90 degrees down to 0 at mid-period and back to 90, so the result swings
  // between Value1 and 0 and does not change sign. With a period of 1000, `e` = 0 gives Value1,
  // 250 about 0.707 of it, 500 gives 0 and 1000 gives Value1 again. CurrentValue plays no part.
  const double degrees = std::abs(e / Value2 * 180.0 - 90.0);
  return Value1 * static_cast<float>(std::sin(degrees * std::numbers::pi / 180.0));
}

// ---- Texture effect ----

std::shared_ptr<VelmorTextureEffect> VelmorTextureEffect::Clone() {
  auto copy = std::make_shared<VelmorTextureEffect>();
  copy->Layer = Layer;
  copy->Enabled = Enabled;
  copy->TranslateU = TranslateU;
  copy->TranslateV = TranslateV;
  copy->ScaleU = ScaleU;
  copy->ScaleV = ScaleV;
  copy->Rotation = Rotation;
  // Cloned rather than shared, because each evaluation changes the effect's own state and the two
  // copies may be updated at different times.
  copy->TranslateUEffect = CloneOf(TranslateUEffect);
  copy->TranslateVEffect = CloneOf(TranslateVEffect);
  copy->ScaleUEffect = CloneOf(ScaleUEffect);
  copy->ScaleVEffect = CloneOf(ScaleVEffect);
  copy->RotationEffect = CloneOf(RotationEffect);
  return copy;
}

// Places nothing on the mesh; the coordinates are changed in UpdateAt alone.
int VelmorTextureEffect::ApplyToMesh(Velmor3DMesh& /*mesh*/, int /*group*/) {
  return 0;
}

int VelmorTextureEffect::RemoveFromMesh(Velmor3DMesh& /*mesh*/, int /*group*/) {
  return 0;
}

int VelmorTextureEffect::Update(Velmor3DMesh& mesh, int a, int b) {
  return UpdateAt(mesh, a, b, platform::os::Clock::MilliSecs());
}

int VelmorTextureEffect::UpdateAt(Velmor3DMesh& mesh, int a, int b, std::int64_t t) {
  bool changed = false;
  // Pairs each quantity with its effect by address, so the loop writes straight into the members.
  // A quantity without an effect keeps its stored value.
  for (auto [value, effect] :
       {std::pair{&TranslateU, &TranslateUEffect}, std::pair{&TranslateV, &TranslateVEffect},
        std::pair{&ScaleU, &ScaleUEffect}, std::pair{&ScaleV, &ScaleVEffect}}) {
    if (*effect) {
      *value = (*effect)->ReturnCurrentValue(t);
      changed = true;
    }
  }
  CTVMesh* engineMesh = mesh.TVMeshHandle.get();
  // The engine call takes all four values together, so one animated quantity also sends the three
  // others as stored. With none animated, the call is left out. The effects above have advanced
  // even when there is no engine mesh.
  if (changed && engineMesh) {
    engineMesh->SetTextureModTranslationScale(TranslateU, TranslateV, ScaleU, ScaleV, a, b);
  }
  // Rotation has an engine call of its own, so it is sent without regard to `changed`.
  if (RotationEffect) {
    Rotation = RotationEffect->ReturnCurrentValue(t);
    if (engineMesh) engineMesh->SetTextureModRotation(Rotation, a, b);
  }
  return 0;
}
