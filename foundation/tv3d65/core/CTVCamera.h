#pragma once
// An engine camera: position and orientation, projection, following and chasing, visibility tests,
// frustum queries and occlusion queries. Cameras made by the factory or handed out by getters
// belong to the engine; one made by `create` is owned by its wrapper (see CTVBaseClass.h).
//
// Angles are in the engine's angle unit (CTVEngine::SetAngleSystem; degrees unless set). A camera
// looks along its +z axis with +y up (left-handed). SetRotation(x, y, z) takes the pitch (about x,
// positive looks down), yaw (about y) and roll (about z), applied roll, pitch, then yaw;
// GetRotation answers the same three angles.
//
// Members taking a mesh, an actor or a path are defined in CTVCameraFollow.cpp, next to the
// classes they name; they share the private helpers below.

#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"
#include "platform/gfx/core/ObjectTable.h"

class CTVCamera : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVCamera"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVCamera> create();

  int SetPath(const std::shared_ptr<CTVPath>& path);
  int SetPathSpeed(float speed, float startNode, int loop);
  int GetCameraIndex();
  // Identities are fixed by the engine: nothing changes.
  int SetCameraIndex(int index);
  int SetPosition(float x, float y, float z);
  int SetLookAt(float x, float y, float z);
  int SetRotation(float x, float y, float z);
  cTV_3DVECTOR GetPosition();
  cTV_3DVECTOR GetLookAt();
  // Field of view (engine angle), far and near plane.
  int SetViewFrustum(float fov, float farPlane, float nearPlane = 1.0f);
  // An orthographic view `width` world units wide, with far and near plane.
  int SetViewIsometric(float width, float farPlane, float nearPlane = 1.0f);
  int LookAtMesh(const std::shared_ptr<CTVMesh>& mesh);
  // Places the camera at `offset` in the mesh's frame, looking at the mesh.
  int SimpleFollowing(const std::shared_ptr<CTVMesh>& mesh, const cTV_3DVECTOR& offset);
  // Turns about the camera's own axes.
  int RotateZ(float angle, int relative = 1);
  int RotateY(float angle, int relative = 1);
  int RotateX(float angle, int relative = 1);
  // Position and look-at point.
  int SetCamera(float x, float y, float z, float lookX, float lookY, float lookZ);
  // Moves along the view direction, the camera's up and its right.
  int MoveRelative(float forward, float up, float right, int updateLookAt = 1);
  // The view matrix (world to camera space); its inverse is the camera's world matrix.
  cTV_3DMATRIX GetMatrix();
  // The camera's own rotation (camera to world).
  cTV_3DMATRIX GetRotationMatrix();
  cTV_3DMATRIX GetProjectionMatrix();
  // Places the camera by a view matrix, as GetMatrix answers it (a singular matrix is ignored).
  int SetMatrix(const cTV_3DMATRIX& matrix);
  int SetRotationMatrix(const cTV_3DMATRIX& matrix);
  int SetCustomProjection(const cTV_3DMATRIX& matrix);
  cTV_3DVECTOR GetRotation();
  // Visibility in the camera's frustum (with the current viewport's aspect): 1 or 0.
  int IsPointVisible(const cTV_3DVECTOR& point);
  int IsBoxVisible(const cTV_3DVECTOR& boxMin, const cTV_3DVECTOR& boxMax);
  int IsSphereVisible(const cTV_3DVECTOR& centre, float radius);
  cTV_3DVECTOR GetDirection();
  cTV_3DVECTOR GetFrontPosition(float distance);
  // Chasing: the camera goes to `offset` in the target's frame and looks at `lookAtOffset` in it;
  // the speed is a fraction per call in [0, 1] (0 or less, or 1 and more: at once).
  int ChaseCameraMatrix(const cTV_3DMATRIX& target, const cTV_3DVECTOR& offset,
                        const cTV_3DVECTOR& lookAtOffset, float speed, int useRotation,
                        float minDistance, float maxDistance, int collide);
  int ChaseCamera(const std::shared_ptr<CTVMesh>& mesh, const cTV_3DVECTOR& offset,
                  const cTV_3DVECTOR& lookAtOffset, float speed, int useRotation, float minDistance,
                  float maxDistance, int collide);
  int ChaseCameraActor(const std::shared_ptr<CTVActor>& actor, const cTV_3DVECTOR& offset,
                       const cTV_3DVECTOR& lookAtOffset, float speed, int useRotation,
                       float minDistance, float maxDistance, int collide);
  // Turns about a world axis.
  int RotateAxis(const cTV_3DVECTOR& axis, float angle, int relative = 1);
  cTV_3DQUATERNION GetQuaternion();
  int SetQuaternion(const cTV_3DQUATERNION& q);
  // Parent type (1 mesh, 2 actor, 3 camera, 4 node; 0 detaches), parent index, attachment point
  // (an actor's bone; -1 none); keepWorld 1 keeps the current world placement.
  int AttachTo(int parentType, int parentIndex, int sub, int keepWorld);
  int SetParent(int parentType, int parentIndex, int sub);
  int SimpleFollowingActor(const std::shared_ptr<CTVActor>& actor, const cTV_3DVECTOR& offset);
  int SimpleFollowingMatrix(const cTV_3DMATRIX& target, const cTV_3DVECTOR& offset);
  // A point given in the camera's frame, in world coordinates.
  cTV_3DVECTOR GetWorldPosition(const cTV_3DVECTOR& local);
  int ResetPath(float node);
  int SetProjectionClipPlane(int enable, const cTV_PLANE& plane);
  // Unit view direction, right and up vectors.
  int GetBasisVectors(cTV_3DVECTOR& front, cTV_3DVECTOR& right, cTV_3DVECTOR& up);
  std::string getName();
  int setName(const std::string& name);
  // Orbits the mesh: distance, horizontal and vertical angle as CTVMathLibrary::MoveAroundPoint.
  int RotateAroundMesh(const std::shared_ptr<CTVMesh>& mesh, int useMeshRotation, float distance,
                       float horizontal, float vertical);
  int SetCustomAspectRatio(float aspect);
  // Occlusion queries: no hardware behind them; every query answers "visible".
  int OccQuery_Init(int maxQueries);
  int OccQuery_Begin(int query);
  int OccQuery_End();
  int OccQuery_GetData(int query, int wait);
  int OccQuery_DrawBox(const cTV_3DVECTOR& boxMin, const cTV_3DVECTOR& boxMax);
  int OccQuery_DrawBoxEx(const cTV_3DVECTOR& boxMin, const cTV_3DVECTOR& boxMax,
                         const cTV_3DMATRIX& matrix);
  int OccQuery_DrawQuad(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b, const cTV_3DVECTOR& c,
                        const cTV_3DVECTOR& d);
  int Destroy();
  int GetViewFrustum(float& fov, float& farPlane, float& nearPlane);
  // The frustum's planes are left, right, bottom, top, near, far (inward normals); as the binding
  // always did, only the first two are copied out, into records 0 and 1 (as many as the span
  // holds).
  int GetFrustumPlanes(std::span<cTV_PLANE> planes);
  float GetPathCurrentNode();
  int SetTag(const std::string& tag);
  int SetUserData(int data);
  int GetUserData();
  std::string GetTag();
  int OccQuery_GetMaxQueries();
  // The eight corners: near face 0-3, far face 4-7, each bottom-left, bottom-right, top-right,
  // top-left. Fills at most as many records as the span holds.
  int GetFrustumPoints(std::span<cTV_3DVECTOR> points);

 private:
  int FollowObject(platform::gfx::ObjectKind kind, TVHandle id, const cTV_3DVECTOR& offset);
  int ChaseObject(platform::gfx::ObjectKind kind, TVHandle id, const cTV_3DVECTOR& offset,
                  const cTV_3DVECTOR& lookAtOffset, float speed, int useRotation);
  int LookAtObject(platform::gfx::ObjectKind kind, TVHandle id);
  int OrbitObject(platform::gfx::ObjectKind kind, TVHandle id, int useRotation, float distance,
                  float horizontal, float vertical);
};
