#pragma once
// An engine mesh: geometry in face groups, transform and parenting, per-group painting, collision
// switches and ray queries. Meshes made by the scene or handed out by getters belong to the
// engine; one made by `create` is owned by its wrapper (see CTVBaseClass.h).
//
// Conventions. Angles are in the engine's angle unit (degrees unless CTVEngine::SetAngleSystem
// says otherwise); SetRotation(x, y, z) is pitch, yaw and roll as for the camera. A group argument
// of -1 means every group. Collision switches are kept per group and per test type (1 bounding
// box, 2 bounding sphere, 3 accurate, 4 hit boxes, 0 default); SetCollisionEnable with test type
// -1 sets all of them. Mesh files: ".x" (DirectX) and ".tvm" (glTF 2.0 binary); a path may also
// name a memory source (platform/gfx/MemorySources.h).
//
// Vertex building: AddFace(texture) starts a new group; AddVertex feeds the current group and
// closes a triangle whenever the primitive type (4 list, 5 strip, 6 fan) says so.

#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

namespace platform::gfx {
class TransformValues;
}  // namespace platform::gfx

class CTVMesh : public CTVBaseClass {
 public:
  ~CTVMesh() override { NoteTransformWrapperGone(); }
  // Never set or called by the system (kept as the class declares them).
  int (*CallBack_LoadTexture)(const std::string&, const std::string&, int, int) = nullptr;
  int (*CallBack_LoadShader)(const std::string&, const std::string&) = nullptr;

  std::string Internal_GetClass() const override { return "CTVMesh"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVMesh> create();
  int GetMeshIndex();
  // Identities are fixed by the engine: nothing changes.
  int SetMeshIndex(int index);
  int SetPath(const std::shared_ptr<CTVPath>& path);
  int SetPathSpeed(float speed, float startNode = 0, int loop = 1);
  // Primitives replace the geometry with one group; they answer 1.
  int CreateSphere(float radius, int slices = 16, int stacks = 16);
  int CreateCylinder(float radius, float height, int slices = 16);
  int CreateBox(float width, float height, float depth);
  int GetEntityIndex();
  int SetMeshName(const std::string& name);
  std::string GetMeshName();
  // Loaders answer 1 on success and 0 when the file is missing or unreadable (the mesh then has
  // no groups); the failure goes to the engine's log.
  int LoadXFile(const std::string& file, int loadTextures = 1, int loadMaterials = 1);
  int LoadTVM(const std::string& file, int loadTextures = 1, int loadMaterials = 1);
  // 1 when written.
  int SaveTVM(const std::string& file);
  int Render();
  int SetShader(const std::shared_ptr<CTVShader>& shader);
  int SetShaderEx(const std::shared_ptr<CTVShader>& shader, int flag, int group = -1);
  int SetTexture(int texture, int group = -1);
  int SetTextureEx(int layer, int texture, int group = -1);
  int GetTexture(int group = 0);
  int GetTextureEx(int layer, int group = 0);
  int SetTextureLayer(int layer, int texture, int group = -1);
  int SetPosition(float x, float y, float z);
  int SetRotation(float x, float y, float z);
  int SetScale(float x, float y, float z);
  int SetRotationMatrix(const cTV_3DMATRIX& matrix);
  int SetMatrix(const cTV_3DMATRIX& matrix);
  int RotateX(float angle, int relative = 1);
  int RotateY(float angle, int relative = 1);
  int RotateZ(float angle, int relative = 1);
  cTV_3DVECTOR GetPosition();
  // World matrix (parents applied).
  cTV_3DMATRIX GetMatrix();
  cTV_3DMATRIX GetRotationMatrix();
  cTV_3DVECTOR GetRotation();
  cTV_3DVECTOR GetScale();
  int SetMeshFormatEx(std::span<const cTV_VERTEXELEMENT> elements, int count);
  int SetMeshFormat(int format);
  // 1 when the segment meets the mesh (test type as for the scene's picks).
  int Collision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end, int testType = 3);
  // Fills the result; answers 1 on a hit.
  int AdvancedCollision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end,
                        cTV_COLLISIONRESULT& result, int testType = 3);
  int SetCollisionEnable(int enable, int group = -1, int testType = -1);
  // Raw vertices: `count` records of eight floats (x, y, z, nx, ny, nz, tu, tv). Answers the index
  // of the first vertex added.
  int AddVertexEx(const void* vertices, int count);
  int AddVertex(float x, float y, float z, float nx, float ny, float nz, float tu1, float tv1,
                float tu2, float tv2, int color = -1);
  int SetVertex(int index, float x, float y, float z, float nx, float ny, float nz, float tu1,
                float tv1, float tu2, float tv2, int color = -1);
  // 1 when the vertex exists.
  int GetVertex(int index, float& x, float& y, float& z, float& nx, float& ny, float& nz,
                float& tu1, float& tv1, float& tu2, float& tv2, int& color);
  // Raw vertex access in the layout of AddVertexEx.
  int SetVertexEx(int index, const void* vertex);
  int GetVertexEx(int index, void* vertex);
  int SetMaterial(int material, int group = -1);
  int GetMaterial(int group = 0);
  int SetColor(int color, int group = -1);
  int InvertNormals();
  int GenerateLightMap();
  int Destroy();
  int SetLightingMode(int mode, int a = 0, int b = 0);
  int SetCullMode(int mode);
  int GetCullMode();
  // Drops degenerate triangles and unused vertices (and empty groups when the first argument is
  // not 0); answers the vertex count afterwards.
  int CompactMesh(int dropEmptyGroups = 0, int flag = 0);
  int SetAlphaTest(int enable, int reference = 128, int depthWrite = 1, int group = -1);
  int SetBlendingMode(int mode, int group = -1);
  int SetBlendingModeEx(int source, int dest, int group = -1);
  // A new engine mesh sharing this one's geometry (new index, same painting and switches).
  std::shared_ptr<CTVMesh> Duplicate(const std::string& name = "", int flag = 1);
  int ComputeOctree();
  // local = 1: the mesh's own space; 0: world space.
  int GetBoundingSphere(cTV_3DVECTOR& centre, float& radius, int local = 0);
  int GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local = 0);
  int SetTextureModEnable(int enable, int group = -1, int stage = 0);
  int SetTextureModMatrix(const cTV_3DMATRIX& matrix, int group = -1, int stage = 0);
  int SetTextureModTranslationScale(float translateU, float translateV, float scaleU, float scaleV,
                                    int group = -1, int stage = 0);
  int SetTextureModRotation(float angle, int group = -1, int stage = 0);
  int GetGroupsNumber();
  std::string GetTag();
  int SetTag(const std::string& tag);
  // `vertexCount` vertices, `triangleCount` triangles of three indices each, `groupCount` groups
  // with `triangleGroups[t]` the group of triangle t (group 0 for all when empty).
  int SetGeometry(std::span<const cTV_SVERTEX> vertices, int vertexCount,
                  std::span<const int> indices, int triangleCount, int groupCount,
                  std::span<const int> triangleGroups, int flag = 0);
  // The same with raw vertices in the layout of AddVertexEx.
  int SetGeometryEx(const void* vertices, int vertexCount, const int* indices, int triangleCount,
                    int groupCount, const int* triangleGroups, int flag = 0);
  int SetPrimitiveType(int type);
  // Quick builders; each starts a group painted with the texture and answers its index.
  int AddWall(int texture, float x1, float z1, float x2, float z2, float height, float altitude = 0,
              float tileU = 1, float tileV = 1);
  // A wall seen from both sides.
  int AddWall2(int texture, float x1, float z1, float x2, float z2, float height,
               float altitude = 0, float tileU = 1, float tileV = 1);
  int AddTriangle(int texture, float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                  float y3, float z3);
  int AddFloor(int texture, float x1, float z1, float x2, float z2, float altitude = 0,
               float tileU = 1, float tileV = 1);
  // Starts a new group painted with the texture; answers its index.
  int AddFace(int texture = 0);
  // A quad through four points (clockwise seen from the front).
  int AddFaceFromPoint(int texture, const cTV_3DVECTOR& p1, const cTV_3DVECTOR& p2,
                       const cTV_3DVECTOR& p3, const cTV_3DVECTOR& p4);
  int AddWall3D(int texture, float x1, float y1, float z1, float x2, float y2, float z2,
                float height, float tileU = 1, float tileV = 1);
  int GetTriangleCount();
  int GetVertexCount();
  int GetGroupCount();
  int SetBillboardType(int type);
  int ComputeNormals();
  int ComputeNormalsEx(int flag);
  int ComputeBoundings();
  int Enable(int enable);
  int IsEnabled();
  int IsVisible();
  int SetShadowCast(int enable, int flag = 0);
  int GenerateNormalMap(int texture = 0);
  int Update();
  int ForceMatrixUpdate();
  // A point of the mesh's space in world space, and back.
  cTV_3DVECTOR GetWorldPosition(const cTV_3DVECTOR& local);
  cTV_3DVECTOR GetLocalPosition(const cTV_3DVECTOR& world);
  // Empties the geometry.
  int ResetMesh();
  // Answers the number of vertices removed.
  int WeldVertices(float distance = 0.001f, float normalTolerance = 0.001f);
  int ShowBoundingBox(int show, int flag = 0);
  int MoveRelative(float forward, float up, float right);
  // Moves the geometry so that the given point of it becomes its origin.
  int SetMeshCenter(float x, float y, float z);
  int TransformByMatrix(const cTV_3DMATRIX& matrix);
  int SetTextureClamping(int enable);
  int GetVertexCountEx(int group);
  int GetTriangleCountEx(int group);
  int SetUserData(int data);
  int GetUserData();
  int SetSphereMapping(int enable, int group = -1);
  int CreateTeapot();
  // Parent kinds: 1 mesh, 2 actor (sub = bone), 3 camera, 4 node, 99 none.
  int AttachTo(int kind, int index, int sub = -1, int keepWorld = 0, int removeScale = 0);
  int SetParent(int kind, int index, int sub = -1);
  int SetParentEx(int kind, int index, int sub, float x, float y, float z, float rx, float ry,
                  float rz, int flag = 0);
  // Answers the parent's index (0 for none).
  int GetParent(int& kind, int& index, int& sub);
  int ComputePRT();
  int SetGroupName(int group, const std::string& name);
  std::string GetGroupName(int group);
  int CreateCone(float radius, float height, int slices = 16);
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
  int SetPointParameters(float size, float a = 0, float b = 0, float c = 0);
  int AddFloorGrid(int texture, float x1, float z1, float x2, float z2, int cellsX, int cellsZ,
                   float altitude = 0, float tileU = 1, float tileV = 1);
  int AddWallGrid(int texture, float x1, float z1, float x2, float z2, float height, int cellsX,
                  int cellsY, float altitude = 0, float tileU = 1, float tileV = 1);
  int Create3DText(const std::string& text);
  int SetOverlay(int enable);
  // Lightmap coordinates: a grid of non-overlapping cells, one per triangle, into set 0 or 1.
  int GenerateUV(int width, int height, int flag, int set);
  int ComputePerPixelPRT();
  int EnableFrustumCulling(int enable);
  cTV_3DMATRIX GetTextureModMatrix(int group, int stage);
  int SetAttachMode(int mode);
  int GetTriangleInfo(int triangle, int& v1, int& v2, int& v3, int& group);
  int ResetPath();
  int GetLightingMode();
  int CancelGeneration();
  int SetCollisionUVSet(int set);
  // Draw order of the group (the pointer is not read).
  int SetGroupRenderOrder(int group, int order, const void* data = nullptr);
  std::shared_ptr<CTVShader> GetShader(int group = 0);
  // Fills up to the arrays' sizes: vertices, three indices per triangle, a group per triangle.
  int GetGeometry(std::span<cTV_SVERTEX> vertices, std::span<int> indices, std::span<int> groups);
  int GetGeometryEx(void* vertices, std::span<int> indices, std::span<int> groups);
  float GetPathCurrentNode();
  int GetAlphaBlendingEx(int& source, int& dest, int group = 0);
  int GetAlphaTest(int& enable, int& reference, int& depthWrite, int group = 0);
  // -1 when no group has the name.
  int GetGroupFromName(const std::string& name);
  // The group of the first triangle using the vertex, -1 when none does.
  int GetGroupFromVertex(int vertex);
  int SetTangentParameters(float a, float b, int flag);
};
