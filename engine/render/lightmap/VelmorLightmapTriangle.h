#pragma once
// One triangle of the mesh being lightmapped, with what finding and placing its texels needs: its
// bounds in the lightmap's texture coordinates and the world step of one texel along u and v.

#include <memory>
#include <vector>

#include "foundation/core/InstanceList.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorLightmapTriangle {
 public:
  velmor::ListLink<VelmorLightmapTriangle> Link{this};
  int Face = 0;
  int Group = 0;
  int V1 = 0, V2 = 0, V3 = 0;
  float MinU = 0.0f, MaxU = 0.0f, MinV = 0.0f, MaxV = 0.0f;
  cTV_3DVECTOR P1, P2, P3;  // mesh space
  cTV_3DVECTOR N1, N2, N3;
  cTV_2DVECTOR TA1, TA2, TA3;  // first texture-coordinate set
  cTV_2DVECTOR TB1, TB2, TB3;  // second set
  // Position change per unit of u and per unit of -v in the chosen set.
  cTV_3DVECTOR Tangent, BiTangent;
  cTV_3DVECTOR DeltaU, DeltaV;  // one texel's step
  // P1, and the two corrections that make OriginWS3 the position of texel (0, 0).
  cTV_3DVECTOR OriginWS, OriginWS2, OriginWS3;
  cTV_3DVECTOR DeltaUSubtract, DeltaVSubtract;
  float XMult = 0.0f, YMult = 0.0f;  // texel coordinates of P1
  int Col1 = 0, Col2 = 0, Col3 = 0;
  cTV_3DVECTOR SurfaceNormal;
  cTV_3DVECTOR P1P2, P1P3;

  // The class-wide list, in creation order (the order a texel's search tries them).
  static velmor::InstanceList<VelmorLightmapTriangle> List;
  // Appends a new triangle to the list.
  static VelmorLightmapTriangle* Create();
  static int DestroyAll();
  // The listed triangles by position, for the bake's search.
  static const std::vector<std::unique_ptr<VelmorLightmapTriangle>>& All() { return owned_; }

 private:
  static std::vector<std::unique_ptr<VelmorLightmapTriangle>> owned_;
};
