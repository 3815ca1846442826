#pragma once
// The shader part of a brush: puts a 3D-engine shader on one face group of a mesh or an actor and
// switches its technique around the glow and outline passes. This is the abstract base; the
// concrete effect classes and the factory live beside it.

#include <memory>

#include "foundation/xml/XmlDocument.h"

class Velmor3DActor;
class Velmor3DEntity;
class Velmor3DMesh;

class VelmorBrushEffect {
 public:
  VelmorBrushEffect();
  virtual ~VelmorBrushEffect();
  VelmorBrushEffect& operator=(const VelmorBrushEffect&) = delete;

  // The effect of a type id (1 to 45) as its class hands it out: the class's one shared instance
  // or a new one; null for any other id.
  static std::shared_ptr<VelmorBrushEffect> CreateBrushEffect(int type);

  int Shadowing = 0;
  // Live effect objects of every class.
  static int LiveCount;

  virtual int Init() = 0;
  virtual int ApplyToMesh(Velmor3DMesh& mesh, int group) = 0;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  virtual int RemoveFromMesh(Velmor3DMesh& mesh, int group) = 0;
  virtual int ApplyToActor(Velmor3DActor& actor, int group) = 0;
  // Nothing in the game calls these; they complete the effect's settings.
  virtual int RemoveFromActor(Velmor3DActor& actor, int group) = 0;
  virtual int UpdateShader() { return 0; }

  virtual int GetBrushEffectType() = 0;
  virtual int Update(Velmor3DEntity& entity);
  virtual std::shared_ptr<VelmorBrushEffect> Clone() = 0;
  // Nothing in the game calls it; it completes the effect's settings.
  virtual int SupportsDynamicShadowMapping() { return 0; }
  virtual int GetDynamicShadowMappingDepthTextureChannel() { return -1; }
  virtual int GetDynamicShadowMappingShadowTextureChannel() { return -1; }
  virtual int FeaturesAlphaMasking() { return 0; }
  virtual int Instantiate() = 0;
  // The class's own attributes on the brush's "BrushEffect" element; classes without settings
  // write and read nothing.
  virtual int ExportToNode(xmlNode* /*node*/) { return 0; }
  virtual int ImportFromNode(const xmlNode* /*node*/) { return 0; }

  static int GetResourceUse();
  // Pass switches of the frame: each effect class with pass techniques changes only its own
  // shaders, and does nothing while its shader does not exist.
  static int PrepareForGlowPass_NoGlow();
  static int RestoreFromGlowPass_NoGlow();
  static int PrepareForOutlinePass();
  static int RestoreFromOutlinePass();
  static int PrepareForGlowPass_Glow();
  static int RestoreFromGlowPass_Glow();

 protected:
  // Clones copy the per-instance settings and count as live effects of their own.
  VelmorBrushEffect(const VelmorBrushEffect& other);
};
