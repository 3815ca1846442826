/*
 * Wraps one 3D-engine actor and forwards work to it through TVActorHandle. While that handle is
 * empty, actions skip the actor and getters give a neutral value such as 0, an empty string or the
 * identity matrix, so a result of 0 does not prove that an actor was reached. Painting turns a
 * brush into lighting, alpha, material, texture, blending and shader calls on the actor. NumGroups
 * is a cached count: whoever fills the handle calls CalculateGroups next, and only then paints.
 */
#include "engine/render/entities/Velmor3DActor.h"

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/brushes/VelmorMaterial.h"
#include "engine/render/entities/Velmor3DEntityMemory.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorResourceManager.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"

namespace {

// An empty pointer becomes handle 0, the same value that RemoveTextureEx and painting use to clear
// a layer.
int Handle(const std::shared_ptr<VelmorTexture>& t) {
  return t ? t->TVTextureHandle : 0;
}

// Without a graphics engine the text is dropped, so logging needs no check by the caller.
void EngineLog(const std::string& text) {
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) engine->AddToLog(text);
}

}  // namespace

// Defined here, where CTVActor is a complete type; the header only declares its name.
Velmor3DActor::~Velmor3DActor() = default;

std::string Velmor3DActor::getName() {
  return TVActorHandle ? TVActorHandle->getName() : "";
}

int Velmor3DActor::setName(const std::string& name) {
  if (TVActorHandle) TVActorHandle->setName(name);
  return 0;
}

int Velmor3DActor::getIndex() {
  return TVActorHandle ? TVActorHandle->GetIndex() : 0;
}
int Velmor3DActor::GetIndex() {
  return getIndex();
}
int Velmor3DActor::GetActorIndex() {
  return getIndex();
}
int Velmor3DActor::ToggleEnabled() {
  return Velmor3DEntity::ToggleEnabled();
}

int Velmor3DActor::GetGlobalPosition(float& x, float& y, float& z) {
  // The matrix is refreshed before the position is read, so that the result does not come from a
  // matrix older than the latest move.
  if (TVActorHandle) TVActorHandle->ForceMatrixUpdate();
  return GetWorldPosition(x, y, z);
}

int Velmor3DActor::HovrinHack_GetWorldPosition(float& x, float& y, float& z) {
  cTV_3DVECTOR out;
  // Transforming the origin cancels rotation and scale and leaves the translation: a matrix that
  // moves by (3, 4, 5) gives (3, 4, 5). Without an actor the identity matrix gives (0, 0, 0).
  Maths().TVVec3TransformCoord(out, cTV_3DVECTOR{}, GetMatrix());
  x = out.x, y = out.y, z = out.z;
  return 0;
}

cTV_3DMATRIX Velmor3DActor::GetMatrix() {
  return TVActorHandle ? TVActorHandle->GetMatrix() : cTV_3DMATRIX::Identity();
}

int Velmor3DActor::SetMatrix(const cTV_3DMATRIX& m) {
  if (TVActorHandle) TVActorHandle->SetMatrix(m);
  return 0;
}

int Velmor3DActor::ForceMatrixUpdate() {
  if (TVActorHandle) TVActorHandle->ForceMatrixUpdate();
  return 0;
}

// A null parent is ignored, so this call cannot be used to detach the actor.
int Velmor3DActor::SetParent(Velmor3DEntity* parent) {
  if (!TVActorHandle || !parent) return 0;
  // The 3D engine identifies a parent by a kind and an index, 1 for a mesh and 2 for an actor. An
  // entity of another type, such as a camera, leaves the present parent in place.
  if (dynamic_cast<Velmor3DMesh*>(parent)) {
    TVActorHandle->SetParent(1, parent->getIndex(), -1);
  } else if (dynamic_cast<Velmor3DActor*>(parent)) {
    TVActorHandle->SetParent(2, parent->getIndex(), -1);
  }
  return 0;
}

int Velmor3DActor::Destroy(int mode, int keepBrushes) {
  // Only mode 1 releases the 3D-engine actor; other modes go straight to the base class and keep
  // the handle. The resource manager is called first, while the handle is still set, and whatever
  // the handle still holds afterwards is destroyed here. Resetting the handle makes later calls on
  // this object fall into their empty-handle branches.
  if (mode == 1) {
    VelmorResourceManager::DestroyActor(*this, keepBrushes);
    // A duplicate's own 3D-engine actor is never shared: it goes with the duplicate.
    if (TVActorHandle) {
      TVActorHandle->Destroy();
      TVActorHandle.reset();
    }
  }
  return Velmor3DRenderableEntity::Destroy(mode, keepBrushes);
}

int Velmor3DActor::GetVertexCount() {
  return TVActorHandle ? TVActorHandle->GetVertexCount() : 0;
}

// Caches the group count, so it has to be called again whenever the handle is pointed at another
// actor; an empty handle gives 0.
int Velmor3DActor::CalculateGroups() {
  NumGroups = TVActorHandle ? TVActorHandle->GetGroupCount() : 0;
  return 0;
}

int Velmor3DActor::Render(int force) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  // A switched-off actor is still updated, so its animation keeps running and is in step when
  // drawing resumes. Any force value other than 0 overrides the switch.
  if (RenderingDisabled == 1 && force == 0) {
    a.Update();
  } else {
    a.Render(1);
  }
  return 0;
}

int Velmor3DActor::RenderNoUpdate(int force) {
  // Does not touch a switched-off actor at all, not even to update it. Here only force = 1
  // overrides the switch.
  if (TVActorHandle && (RenderingDisabled == 0 || force == 1)) TVActorHandle->Render(0);
  return 0;
}

int Velmor3DActor::DisableRendering() {
  // Stays in effect until RenderingDisabled is set back to 0.
  RenderingDisabled = 1;
  return 0;
}

int Velmor3DActor::Update() {
  if (TVActorHandle) TVActorHandle->Update();
  return 0;
}

int Velmor3DActor::SetBoneMode() {
  // Both shader versions have to reach 2.0: pixel shader 2.0 with vertex shader 1.1 leaves the
  // actor's mode as it was.
  if (TVActorHandle && VelmorEngineCaps::PSVersion >= 2.0f && VelmorEngineCaps::VSVersion >= 2.0f) {
    TVActorHandle->SetActorMode(0);
  }
  return 0;
}

int Velmor3DActor::SetLightingMode(int mode, int a, int b) {
  if (TVActorHandle) TVActorHandle->SetLightingMode(mode, a, b);
  return 0;
}

int Velmor3DActor::SetManagedLighting(int a, int b) {
  // Managed lighting is mode 2 of SetLightingMode, with both values passed through.
  return SetLightingMode(2, a, b);
}

int Velmor3DActor::UpdateNormals() {
  if (TVActorHandle) TVActorHandle->ComputeNormals();
  return 0;
}

int Velmor3DActor::SetTextureClamping(int /*on*/) {
  return 0;
}

int Velmor3DActor::SetTexture(const std::shared_ptr<VelmorTexture>& texture, int group) {
  if (TVActorHandle) TVActorHandle->SetTexture(Handle(texture), group);
  return 0;
}

int Velmor3DActor::SetMaterial(int material, int group) {
  if (TVActorHandle) TVActorHandle->SetMaterial(material, group);
  return 0;
}

int Velmor3DActor::SetBlendMode(int mode, int /*group*/) {
  // The entity's own alpha-blending state follows the mode, so it agrees with what the actor is
  // told: 0 turns it off, any other value turns it on. It changes even when there is no actor yet.
  if (mode != 0)
    EnableAlphaBlending();
  else
    DisableAlphaBlending();
  if (TVActorHandle) TVActorHandle->SetBlendingMode(mode);
  return 0;
}

int Velmor3DActor::SetAlphaTest(int on, int ref, int depthWrite, int /*group*/) {
  if (TVActorHandle) TVActorHandle->SetAlphaTest(on, ref, depthWrite);
  // Remembered even without an actor, so the field holds the last value asked for.
  AlphaTest = on;
  return 0;
}

int Velmor3DActor::ShowBoundingBox(int flag) {
  if (TVActorHandle) TVActorHandle->ShowBoundingBox(1, flag);
  return 0;
}

int Velmor3DActor::HideBoundingBox() {
  if (TVActorHandle) TVActorHandle->ShowBoundingBox(0, -1);
  return 0;
}

int Velmor3DActor::GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local) {
  // Without an actor min and max are left untouched, so the caller should give them values
  // beforehand. GetBoundingSphere treats its outputs the same way.
  if (TVActorHandle) TVActorHandle->GetBoundingBox(min, max, local);
  return 0;
}

int Velmor3DActor::GetBoundingSphere(cTV_3DVECTOR& centre, float& radius, int local) {
  if (TVActorHandle) TVActorHandle->GetBoundingSphere(centre, radius, local);
  return 0;
}

// The copy gets its own 3D-engine actor, made from this one under the new name. Brushes are not
// carried over: it is painted with the default brush, and its RenderingDisabled and AnimationSpeed
// start from their defaults.
std::shared_ptr<Velmor3DEntity> Velmor3DActor::Duplicate(const std::string& name, int /*flag*/) {
  auto copy = velmor::MakeEntity<Velmor3DActor>();
  copy->Filename = Filename;
  if (TVActorHandle) copy->TVActorHandle = TVActorHandle->Duplicate(name);
  // Has to follow the handle and precede the painting, because PaintWithDefaultBrush reads
  // NumGroups and would log a failed load if it were still 0.
  copy->CalculateGroups();
  copy->PaintWithDefaultBrush();
  copy->DisableCollision(-1, -1);
  return copy;
}

// Wraps the geometry of the actor's current pose in a new mesh entity, set up in the same order as
// a duplicate: handle, groups, brush, collision off. Without an actor the result is still a mesh
// object, but one with an empty handle, so a non-null result does not mean there is geometry.
std::shared_ptr<Velmor3DMesh> Velmor3DActor::GetDeformedMesh() {
  auto mesh = velmor::MakeEntity<Velmor3DMesh>();
  if (TVActorHandle) mesh->TVMeshHandle = TVActorHandle->GetDeformedMesh();
  mesh->CalculateGroups();
  mesh->PaintWithDefaultBrush();
  mesh->DisableCollision(-1, -1);
  return mesh;
}

int Velmor3DActor::GetTexture(int group) {
  return TVActorHandle ? TVActorHandle->GetTexture(group) : 0;
}

int Velmor3DActor::GetTextureEx(int layer, int group) {
  return TVActorHandle ? TVActorHandle->GetTextureEx(layer, group) : 0;
}

int Velmor3DActor::SetTextureEx(int layer, const std::shared_ptr<VelmorTexture>& texture,
                                int group) {
  if (TVActorHandle) TVActorHandle->SetTextureEx(layer, Handle(texture), group);
  return 0;
}

int Velmor3DActor::RemoveTextureEx(int layer, int group) {
  // Texture handle 0 empties the layer.
  if (TVActorHandle) TVActorHandle->SetTextureEx(layer, 0, group);
  return 0;
}

int Velmor3DActor::RemoveAllTextures() {
  if (TVActorHandle) RemoveAllTexturesOn(*TVActorHandle);
  return 0;
}

int Velmor3DActor::SetShadowCast(int a, int b, int c) {
  if (TVActorHandle) TVActorHandle->SetShadowCast(a, b, c);
  return 0;
}

int Velmor3DActor::DisableCollision(int group, int kind) {
  // Logged before the handle is tested, so the line appears without an actor too, with index 0.
  EngineLog("Actor:" + std::to_string(GetActorIndex()) + ":Group:" + std::to_string(group) +
            " Disable Collision:" + std::to_string(kind));
  if (TVActorHandle) SetCollisionOn(*TVActorHandle, 0, group, kind);
  return 0;
}

int Velmor3DActor::EnableCollision(int group, int kind) {
  EngineLog("Actor:" + std::to_string(GetActorIndex()) +
            " Enable Collision:" + std::to_string(kind));
  if (TVActorHandle) SetCollisionOn(*TVActorHandle, 1, group, kind);
  return 0;
}

int Velmor3DActor::EnableOverlay(int kitOverlay) {
  // The base class records the overlay state first; the actor's own switch then follows it.
  // DisableOverlay keeps the same order.
  Velmor3DRenderableEntity::EnableOverlay(kitOverlay);
  if (TVActorHandle) TVActorHandle->SetOverlay(1);
  return 0;
}

int Velmor3DActor::DisableOverlay() {
  Velmor3DRenderableEntity::DisableOverlay();
  if (TVActorHandle) TVActorHandle->SetOverlay(0);
  return 0;
}

int Velmor3DActor::ApplyNoShader(int group) {
  // A null effect takes the shader off the group.
  if (TVActorHandle) TVActorHandle->SetShaderEx(nullptr, 1, group);
  return 0;
}

int Velmor3DActor::SaveTVA(const std::string& file) {
  if (TVActorHandle) TVActorHandle->SaveTVA(file);
  return 0;
}

int Velmor3DActor::PaintWithDefaultBrush() {
  // Relies on CalculateGroups having run: an actor that loaded well but has not been counted yet
  // would be reported here as failed. The message does not stop the painting.
  if (NumGroups == 0) TDebugger::DebugLog("Actor Failed To Load:" + getName(), 1);
  return PaintWithStandard(VelmorBrush::StandardActorBrush);
}

// ---- Painting ----

int Velmor3DActor::Paint_Paint(const std::shared_ptr<VelmorBrush>& brush, int group) {
  // Leaves early before anything is changed, so a missing brush keeps the previous look.
  if (!brush || !TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  // Comes before the brush's settings are read, so that whatever it prepares is in place for the
  // calls below.
  brush->Instantiate();
  a.SetLightingMode(brush->LightingMode, 2, 2);
  SetAlphaTest(brush->AlphaTest, brush->AlphaRef, brush->DepthWrite, group);
  FollowBrushGlow(*brush);
  a.SetMaterial(brush->Material ? brush->Material->TVMaterial : 0, group);
  // The light-map and height layers are left as they are.
  for (int layer : {0, 1, 2, 3, kLayerBase, kLayerNormal, kLayerSpecular, kLayerBump,
                    kLayerEmissive, kLayerDetail}) {
    // Layers are emptied before the new ones are set. Otherwise, going from a brush with base and
    // normal textures to one with only a base would leave the old normal texture on the group.
    a.SetTextureEx(layer, 0, group);
  }
  ForEachBrushTexture(*brush,
                      [&](int layer, int texture) { a.SetTextureEx(layer, texture, group); });
  // The complex mode uses the brush's separate source and destination blending modes and always
  // counts as alpha blending. A simple mode counts as alpha blending only when it is not 0.
  if (brush->SimpleBlendingMode == kBlendComplex) {
    a.SetBlendingModeEx(brush->SourceBlendingMode, brush->DestBlendingMode);
    EnableAlphaBlending();
  } else {
    a.SetBlendingMode(brush->SimpleBlendingMode);
    if (brush->SimpleBlendingMode != 0)
      EnableAlphaBlending();
    else
      DisableAlphaBlending();
  }
  // Without an effect the shader is cleared explicitly, or the one applied by an earlier brush
  // would stay on the actor.
  if (brush->Effect) {
    brush->Effect->ApplyToActor(*this, group);
  } else {
    ApplyNoShader(-1);
  }
  // Runs last, when the glow, textures, blending and shader of the new brush have been applied.
  CheckIfGlowing();
  return 0;
}

// ---- Animation ----

int Velmor3DActor::PlayAnimation(float speed) {
  // Stored even without an actor, so GetAnimationSpeed returns the last speed asked for, not proof
  // that something is playing.
  AnimationSpeed = speed;
  if (TVActorHandle) TVActorHandle->PlayAnimation(speed);
  return 0;
}
float Velmor3DActor::GetAnimationSpeed() {
  return AnimationSpeed;
}
// AnimationSpeed keeps its value after a stop, and after a pause as well.
int Velmor3DActor::StopAnimation() {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.StopAnimation();
  return 0;
}
int Velmor3DActor::PauseAnimation() {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.PauseAnimation();
  return 0;
}
int Velmor3DActor::GetAnimationCount() {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  return a.GetAnimationCount();
}
int Velmor3DActor::SetAnimationID(int n) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.SetAnimationID(n);
  return 0;
}
int Velmor3DActor::SetAnimationByName(const std::string& name) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.SetAnimationByName(name);
  return 0;
}
int Velmor3DActor::GetAnimationIDByName(const std::string& name) {
  // The answer is -1, not 0, so that a missing actor is not mistaken for animation number 0.
  if (!TVActorHandle) return -1;
  CTVActor& a = *TVActorHandle;
  return a.GetAnimationIDByName(name);
}
int Velmor3DActor::GetCurrentAnimation() {
  // This 0 looks the same as a real animation number 0; a caller that must tell them apart tests
  // TVActorHandle.
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  return a.GetCurrentAnimation();
}
std::string Velmor3DActor::GetAnimationName(int n) {
  if (!TVActorHandle) return "";
  CTVActor& a = *TVActorHandle;
  return a.GetAnimationName(n);
}
float Velmor3DActor::GetAnimationLength(int n) {
  if (!TVActorHandle) return 0.0f;
  CTVActor& a = *TVActorHandle;
  return a.GetAnimationLength(n);
}
int Velmor3DActor::IsAnimationFinished() {
  // A missing actor reads as not finished, so code that waits for the end of an animation has to
  // check the handle itself.
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  return a.IsAnimationFinished();
}
int Velmor3DActor::EnableAnimationLooping() {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.SetAnimationLoop(1);
  return 0;
}
int Velmor3DActor::DisableAnimationLooping() {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.SetAnimationLoop(0);
  return 0;
}
int Velmor3DActor::BlendAnimationTo(int n, float time) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.BlendAnimationTo(n, time);
  return 0;
}
int Velmor3DActor::SetCustomAnimation(float start, float end) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.SetCustomAnimation(start, end);
  return 0;
}
int Velmor3DActor::AddAnimationRange(int n, float start, float end, const std::string& name) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.AddAnimationRange(n, start, end, name);
  return 0;
}
int Velmor3DActor::DeleteAnimationRange(int n) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.DeleteAnimationRange(n);
  return 0;
}
int Velmor3DActor::SetAnimationRange(int n, float start, float end) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.SetAnimationRange(n, start, end);
  return 0;
}
int Velmor3DActor::RenameAnimation(int n, const std::string& name) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.RenameAnimation(n, name);
  return 0;
}
int Velmor3DActor::ExportAnimations(const std::string& file, int flag) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.ExportAnimations(file, flag);
  return 0;
}
int Velmor3DActor::ImportAnimations(const std::string& file, int flag) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.ImportAnimations(file, flag);
  return 0;
}
// The time is the 3D engine's key frame, not seconds. SetAnimationTime takes the same unit, so a
// value read here can be passed back to return to that pose.
float Velmor3DActor::GetAnimationTime() {
  if (!TVActorHandle) return 0.0f;
  CTVActor& a = *TVActorHandle;
  return a.GetKeyFrame();
}
float Velmor3DActor::GetKeyframe() {
  return GetAnimationTime();
}
int Velmor3DActor::SetAnimationTime(float t) {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  a.SetKeyFrame(t);
  return 0;
}
int Velmor3DActor::SetKeyFrame(float t) {
  return SetAnimationTime(t);
}
int Velmor3DActor::GetBoneCount() {
  if (!TVActorHandle) return 0;
  CTVActor& a = *TVActorHandle;
  return a.GetBoneCount();
}
int Velmor3DActor::GetBoneID(const std::string& name) {
  // As with animation names, -1 keeps a missing actor apart from bone number 0.
  if (!TVActorHandle) return -1;
  CTVActor& a = *TVActorHandle;
  return a.GetBoneID(name);
}
std::string Velmor3DActor::GetBoneName(int n) {
  if (!TVActorHandle) return "";
  CTVActor& a = *TVActorHandle;
  return a.GetBoneName(n);
}
