#pragma once
// Base of every object a script can hold. Scripts never see object addresses: an object crosses
// into a script as a small integer handle, issued the first time it crosses and kept until the
// object's Destroy. Handle numbers grow by one from 1 and are never reused while the process runs,
// so a script that keeps an old handle gets "no object" back, never some other object.
//
// The class-wide handle table keeps a reference to every object that has a handle (when the object
// is owned by a std::shared_ptr): such an object stays alive until its handle is released, whoever
// else drops it. An object made without a shared_ptr is held by address only and leaves the table
// in its destructor at the latest.
//
// It sits with the engine, below the script layer that hands the handles to scripts, so that
// engine objects can be script objects as well as game and GUI ones.

#include <memory>

class VelmorScriptableObject : public std::enable_shared_from_this<VelmorScriptableObject> {
 public:
  VelmorScriptableObject() = default;
  // A copy is a different object: it gets a handle of its own when it first crosses.
  // NOLINTNEXTLINE(bugprone-copy-constructor-init): nor does it share the original's owner
  VelmorScriptableObject(const VelmorScriptableObject&)
      : std::enable_shared_from_this<VelmorScriptableObject>() {}
  VelmorScriptableObject& operator=(const VelmorScriptableObject&) { return *this; }
  virtual ~VelmorScriptableObject();

  // Releases the script handle (the table's reference goes with it; when that was the last one the
  // object is deleted as this call returns). Descendants override it and call it from their own.
  virtual int Destroy();
  // The object's handle, issued on first use.
  virtual int GetIntHandle();

  // The script handle; 0 while the object has none.
  int IntHandle = 0;

  // The live object of a handle; null for 0, negative, released or never-issued numbers. The
  // result shares ownership with the table when the object is shared-owned.
  static std::shared_ptr<VelmorScriptableObject> FromIntHandle(long long handle);
};
