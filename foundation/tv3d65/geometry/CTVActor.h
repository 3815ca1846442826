#pragma once
// An engine actor: a skinned model with named bones, an animation timeline and face groups, with
// the transform, painting and collision members of the mesh. Actors made by the scene belong to
// the engine; one made by `create` is owned by its wrapper (see CTVBaseClass.h).
//
// Time: the timeline runs on the step clock (platform/os/Clock.h). Update (and Render(1)) moves
// it on by the clock's time since the actor's previous update; UpdateEx moves it by a given number
// of seconds. Animations play at 30 key frames a second times the speed given to PlayAnimation.
// Animation numbers: one per clip of the file, then one per AddAnimationRange, never reused.
// Angles, groups and collision switches follow CTVMesh.h. Files: ".x" (DirectX) and ".tva" (glTF
// 2.0 binary, also for ExportAnimations / ImportAnimations).

#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

namespace platform::gfx {
class TransformValues;
}  // namespace platform::gfx

class CTVActor : public CTVBaseClass {
 public:
  ~CTVActor() override { NoteTransformWrapperGone(); }
  std::string Internal_GetClass() const override { return "CTVActor"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVActor> create();
  int SetPath(const std::shared_ptr<CTVPath>& path);
  int SetPathSpeed(float speed, float startNode = 0, int loop = 1);
  // Loaders answer 1 on success and 0 when the file is missing or unreadable (the actor then has
  // no groups); the failure goes to the engine's log. Load picks the format by the content.
  int Load(const std::string& file, int loadTextures = 1, int loadMaterials = 1);
  int LoadTVA(const std::string& file, int loadTextures = 1, int loadMaterials = 1);
  int LoadXFile(const std::string& file, int loadTextures = 1, int loadMaterials = 1);
  // Writes the rest geometry, the bones and every animation (ranges as clips of their own); 1
  // when written.
  int SaveTVA(const std::string& file);
  int SetAnimationID(int animation);
  int PlayAnimation(float speed = 1.0f);
  int StopAnimation();
  int PauseAnimation();
  int BlendAnimationTo(int animation, float seconds);
  int SetMaterial(int material, int group = -1);
  int GetMaterial(int group = 0);
  int Update();
  // Draws; with `update` 1 it first moves the timeline on (Update).
  int Render(int update = 1);
  int SetIndex(int index);
  int GetIndex();
  // Hand-set bone transforms (in the bone's parent space), replacing the animation for that bone.
  int SetBoneRotation(int bone, float x, float y, float z, int relative = 0);
  int SetBoneRotationMatrix(int bone, const cTV_3DMATRIX& matrix, int relative = 0);
  int SetBoneTranslation(int bone, float x, float y, float z, int relative = 0);
  int SetBoneScale(int bone, float x, float y, float z);
  // The bone's matrix in the actor's space, replacing everything computed for it.
  int SetBoneGlobalMatrix(int bone, const cTV_3DMATRIX& matrix);
  // local = 1: in the actor's space; 0: in world space.
  cTV_3DMATRIX GetBoneMatrix(int bone, int local = 0);
  // The bone's posed position in world space (local = 1: in the actor's space).
  cTV_3DVECTOR GetBonePosition(int bone, int local = 0);
  int GetBoneParent(int bone);
  int GetBoneCount();
  std::string GetBoneName(int bone);
  // -1 for an unknown name.
  int GetBoneID(const std::string& name);
  int RotateZ(float angle, int relative = 1);
  int RotateY(float angle, int relative = 1);
  int RotateX(float angle, int relative = 1);
  int SetMatrix(const cTV_3DMATRIX& matrix);
  int SetRotationMatrix(const cTV_3DMATRIX& matrix);
  int SetScale(float x, float y, float z);
  int SetRotation(float x, float y, float z);
  int SetPosition(float x, float y, float z);
  cTV_3DMATRIX GetRotationMatrix();
  cTV_3DMATRIX GetMatrix();
  cTV_3DVECTOR GetPosition();
  cTV_3DVECTOR GetScale();
  cTV_3DVECTOR GetRotation();
  int SetActorMode(int mode);
  int SetTexture(int texture, int group = -1);
  int SetTextureEx(int layer, int texture, int group = -1);
  int SetLightingMode(int mode, int a = 0, int b = 0);
  int Destroy();
  int SetShadowCast(int enable, int a = 0, int b = 0);
  int SetCullMode(int mode);
  // A new engine actor sharing the model (new index, own timeline, same painting and switches).
  std::shared_ptr<CTVActor> Duplicate(const std::string& name = "");
  int GetGroupCount();
  int SetCollisionEnable(int enable, int group = -1, int testType = -1);
  int GetCurrentAnimation();
  std::string GetAnimationName(int animation);
  // Live animations.
  int GetAnimationCount();
  // Key frames the animation spans.
  float GetAnimationLength(int animation);
  std::string getName();
  int setName(const std::string& name);
  int IsAnimationFinished();
  int SetAnimationLoop(int loop);
  int SetAnimationByName(const std::string& name);
  float GetKeyFrame();
  int SetKeyFrame(float frame);
  // Of the posed geometry; local = 1: the actor's space, 0: world space.
  int GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local = 0);
  int GetBoundingSphere(cTV_3DVECTOR& centre, float& radius, int local = 0);
  int SetAlphaTest(int enable, int reference = 128, int depthWrite = 1);
  int Enable(int enable);
  int IsEnabled();
  int IsVisible();
  int GetTexture(int group = 0);
  int GetTextureEx(int layer, int group = 0);
  // Morph targets are not supported by the stand-in: the compiler keeps names, nothing deforms.
  int MorphTargetCompiler_Clear();
  int MorphTargetCompiler_AddMorphTargetMesh(const std::string& name,
                                             const std::shared_ptr<CTVMesh>& mesh, int flag);
  int MorphTargetCompiler_DeleteMorphTargetMesh(const std::string& name);
  int MorphTargetCompiler_Compile();
  int MorphTarget_Enable(int enable);
  int MorphTarget_SetWeight(int target, float weight);
  int MorphTarget_SetWeightByName(const std::string& name, float weight);
  std::string MorphTarget_GetName(int target);
  float MorphTarget_GetWeight(int target);
  int MorphTarget_GetCount();
  int GetTriangleCount();
  int GetVertexCount();
  int ComputeNormals();
  // -1 for an unknown name.
  int GetAnimationIDByName(const std::string& name);
  int ShowBoundingBox(int show, int flag = 0);
  // A new animation over [start, end] key frames of the source animation's clip; answers its
  // number, -1 for an unknown source.
  int AddAnimationRange(int source, float start, float end, const std::string& name = "");
  int SetAnimationRange(int animation, float start, float end);
  // Plays only [start, end] of the current animation.
  int SetCustomAnimation(float start, float end);
  int SetTag(const std::string& tag);
  std::string GetTag();
  int SetUserData(int data);
  int GetUserData();
  int AttachTo(int kind, int index, int sub = -1, int keepWorld = 0, int removeScale = 0);
  int SetParent(int kind, int index, int sub = -1);
  int SetParentEx(int kind, int index, int sub, float x, float y, float z, float rx, float ry,
                  float rz, int flag = 0);
  int LookAtPoint(const cTV_3DVECTOR& point, int flag = 0);
  int GetBasisVectors(cTV_3DVECTOR& front, cTV_3DVECTOR& up, cTV_3DVECTOR& right);
  int SetQuaternion(const cTV_3DQUATERNION& q);
  cTV_3DQUATERNION GetQuaternion();
  // The engine object's transform values, or null when the handle names nothing. For the entities'
  // capture and tween walks, which keep it while no engine object comes or goes and no wrapper
  // goes (platform::gfx::SceneTransform::LifeCount, CTVBaseClass::TransformWrapperReleases).
  platform::gfx::TransformValues* Transform();
  int SetGroupEnable(int group, int enable);
  int GetGroupEnable(int group);
  // `animation` -1 writes them all.
  int ExportAnimations(const std::string& file, int animation = -1);
  // Adds the file's animations to this actor (bones matched by name); answers how many.
  int ImportAnimations(const std::string& file, int flag = 0);
  int MoveRelative(float forward, float up, float right);
  int SetShader(const std::shared_ptr<CTVShader>& shader);
  int SetShaderEx(const std::shared_ptr<CTVShader>& shader, int flag, int group = -1);
  int SetMaxUpdateFrequency(float frequency);
  int RenameAnimation(int animation, const std::string& name);
  int InvertNormals();
  int GetEntityIndex();
  int SetBlendingMode(int mode);
  int SetBlendingModeEx(int source, int dest);
  int SetColor(int color);
  int SetAttachMode(int mode);
  std::string GetGroupName(int group);
  int SetGroupName(int group, const std::string& name);
  int GetGroupByName(const std::string& name);
  int EnableMotionBlur(int enable);
  int SetBlendedAnimationID(int animation);
  int SetBlendedAnimationByName(const std::string& name);
  int PlayBlendedAnimation(float speed = 1.0f);
  int PauseBlendedAnimation();
  int StopBlendedAnimation();
  int SetBlendedAnimationWeight(float weight);
  int SetBlendedAnimationLoop(int loop);
  int GetParent(int& kind, int& index, int& sub);
  int ResetPath();
  int SetOverlay(int enable);
  int ForceMatrixUpdate();
  int SetClamping(int enable);
  // The current animation.
  int GetAnimationID();
  int GetBlendedAnimationID();
  int SetBoneEnable(int bone, int enable);
  int IsBoneEnabled(int bone);
  int SetBlendedAnimationKeyFrame(float frame);
  float GetBlendedAnimationKeyFrame();
  int OptimizeAnimations();
  // Against the posed triangles; fills the result and answers 1 on a hit.
  int AdvancedCollision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end,
                        cTV_COLLISIONRESULT& result, int testType = 3);
  int Collision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end, int testType = 3);
  int SetGroupRenderOrder(int group, std::span<const int> order);
  // A new engine mesh holding the current pose, placed where the actor is.
  std::shared_ptr<CTVMesh> GetDeformedMesh();
  cTV_3DVECTOR GetWorldPosition(const cTV_3DVECTOR& local);
  std::shared_ptr<CTVShader> GetShader(int group = 0);
  int DeleteAnimationRange(int animation);
  int GetAnimationRangeInfo(int animation, int& source, float& start, float& end);
  int SetAnimationRangeInfo(int animation, int source, float start, float end);
  int BindToActor(const std::shared_ptr<CTVActor>& actor);
  int BindToActorEx(const std::shared_ptr<CTVActor>& actor, int count, std::span<const int> bones);
  int ResetTime();
  float GetPathCurrentNode();
  int WeldVertices(float distance, float normalTolerance);
  int IsBlendedAnimationFinished();
  // Moves the timeline on by `seconds`.
  int UpdateEx(float seconds);
  int GetAlphaTest(int& enable, int& reference, int& depthWrite);
  int GetAlphaBlendingEx(int& source, int& dest);
  int SetTangentParameters(float a, float b, int flag);
};
