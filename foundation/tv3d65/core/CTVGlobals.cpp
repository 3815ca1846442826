/*
 * Offers helpers that don't belong to one engine object: look-ups by name or id, colour
 * conversion, hidden windows, in-memory data sources and clip planes. Look-ups pick the object
 * table by kind and hand back a plain id or a wrapper. The data source functions check their
 * input, copy the bytes into a buffer and register it with gfx::MemorySources, whose returned
 * string names the data; an empty string means failure. Clip planes are the only state kept per
 * wrapper.
 */
#include "foundation/tv3d65/core/CTVGlobals.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVViewport.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/MemorySources.h"
#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/math/ColorPacking.h"
#include "platform/os/ContentFolders.h"
#include "platform/os/Window.h"

namespace gfx = platform::gfx;

namespace {

// Clip planes set through one wrapper, held under its handle. The array size must match the index
// limit in SetUserClipPlane.
struct GlobalsObject {
  struct ClipPlane {
    int enabled = 0;
    gfx::Plane plane;
  };
  ClipPlane clipPlanes[8];
};

gfx::ObjectTable<GlobalsObject>& GlobalsTable() {
  static auto* table = new gfx::ObjectTable<GlobalsObject>(
      gfx::ObjectKind::Globals);  // lives until the process ends
  return *table;
}

// Gives 0 when the kind has no table, so callers need no separate test for that.
int FindByName(gfx::ObjectKind kind, const std::string& name) {
  gfx::ObjectTableBase* t = gfx::TableOf(kind);
  return t ? t->FindByName(name) : 0;
}

constexpr const char* kHiddenWindowClass = "TVHiddenWindowClass";

std::intptr_t HiddenWindowProc(int hwnd, unsigned message, std::intptr_t wParam,
                               std::intptr_t lParam) {
  return platform::os::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// Identity (or 0) of a living object of the kind, for the look-ups here and in
// CTVGlobalsLookups.cpp.
int GlobalsLiveId(gfx::ObjectKind kind, int id) {
  gfx::ObjectTableBase* t = gfx::TableOf(kind);
  return t && t->Contains(id) ? id : 0;
}

// Makes the file-local name look-up reachable from other source files.
int GlobalsNamedId(gfx::ObjectKind kind, const std::string& name) {
  return FindByName(kind, name);
}

int CTVGlobals::Internal_DestroyBM(TVHandle handle) {
  GlobalsTable().Destroy(handle);
  return 0;
}

std::shared_ptr<CTVGlobals> CTVGlobals::Create() {
  auto w = std::make_shared<CTVGlobals>();
  w->WrapperHandle = GlobalsTable().Emplace();
  w->Internal_Destroy = &CTVGlobals::Internal_DestroyBM;
  return w;
}

int CTVGlobals::Colorkey(int color) {
  // Drops the top byte and keeps the lower three: 0xFF112233 becomes 0x00112233.
  return color & 0x00FFFFFF;
}

int CTVGlobals::GetMat(const std::string& name) {
  return FindByName(gfx::ObjectKind::Material, name);
}
int CTVGlobals::GetTex(const std::string& name) {
  return FindByName(gfx::ObjectKind::Texture, name);
}
int CTVGlobals::GetLight(const std::string& name) {
  return FindByName(gfx::ObjectKind::Light, name);
}

int CTVGlobals::CreateWindowHandle() {
  // The class name also marks ownership: DestroyWindowHandle compares it before it destroys a
  // window.
  platform::os::RegisterWindowClass(kHiddenWindowClass, &HiddenWindowProc);
  return platform::os::CreateNativeWindow(kHiddenWindowClass, "", 0, 0, 0, 0, 0);
}

int CTVGlobals::DestroyWindowHandle(int windowHandle) {
  platform::os::WindowState s;
  // Only windows this class made; the render window is not ours to destroy.
  if (platform::os::GetWindowState(windowHandle, s) && s.className == kHiddenWindowClass)
    platform::os::DestroyNativeWindow(windowHandle);
  return 0;
}

std::shared_ptr<CTVViewport> CTVGlobals::GetViewport(const std::string& name) {
  return WrapEngineHandle<CTVViewport>(FindByName(gfx::ObjectKind::Viewport, name));
}

std::shared_ptr<CTVCamera> CTVGlobals::GetCamera(const std::string& name) {
  return WrapEngineHandle<CTVCamera>(FindByName(gfx::ObjectKind::Camera, name));
}

// An id from a caller may be out of date, so it goes through GlobalsLiveId, which turns a dead one
// into 0.
std::shared_ptr<CTVViewport> CTVGlobals::GetViewportFromID(int id) {
  return WrapEngineHandle<CTVViewport>(GlobalsLiveId(gfx::ObjectKind::Viewport, id));
}

std::shared_ptr<CTVCamera> CTVGlobals::GetCameraFromID(int id) {
  return WrapEngineHandle<CTVCamera>(GlobalsLiveId(gfx::ObjectKind::Camera, id));
}

cTV_COLOR CTVGlobals::DecodeRGBA(int color) {
  gfx::UnpackedColor c = gfx::UnpackRGBA(color);
  return {c.r, c.g, c.b, c.a};
}

std::string CTVGlobals::GetDataSourceFromMemory(const void* address, int size) {
  // A null address is accepted only with size 0, which registers an empty buffer.
  if (size < 0 || (!address && size > 0)) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(address);
  // The buffer holds its own copy, so the caller may free or change the memory afterwards.
  return gfx::MemorySources::RegisterNew(gfx::ByteBuffer(bytes, bytes + size));
}

std::string CTVGlobals::GetDataSourceFromFilePart(const std::string& file, int offset, int size) {
  if (offset < 0 || size < 0) return {};
  // Only a part a regular file holds: the size is checked against the file before it is
  // allocated (a folder or a device reports no size that could be read).
  const std::string path = gfx::NormalizeSlashes(file);
  // Asked before the file system is touched, so a refused path is not even probed.
  if (!platform::os::ContentMayRead(path)) return {};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  const std::uintmax_t length = std::filesystem::file_size(path, ec);
  // Both numbers are widened before the addition, so the sum can't overflow an int. For a file of
  // 100 bytes, offset 60 with size 40 passes and size 41 fails. The ec test is needed because
  // file_size returns the largest possible value on error, which would pass the comparison.
  if (ec || static_cast<std::uintmax_t>(offset) + static_cast<std::uintmax_t>(size) > length)
    return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.seekg(offset);
  gfx::ByteBuffer bytes(static_cast<std::size_t>(size));
  // A short read fails as a whole, so no partly filled buffer is registered. Size 0 skips the read
  // and registers an empty buffer.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
  return gfx::MemorySources::RegisterNew(std::move(bytes), "filepart");
}

int CTVGlobals::SetUserClipPlane(int index, int enable, float a, float b, float c, float d) {
  // Indices outside 0 to 7 are ignored. Switching a plane off overwrites its coefficients too, so
  // pass them again when switching it back on.
  if (auto* g = GlobalsTable().Find(WrapperHandle); g && index >= 0 && index < 8)
    g->clipPlanes[index] = {enable, {a, b, c, d}};
  return 0;
}
