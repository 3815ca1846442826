// File access of the graphics engine: its class-wide file members forward to the data-files
// module, which reads archives first, then disk, by one lookup rule for every reader.

#include <climits>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/Error.h"
#include "foundation/tv3d65/core/CTVGlobals.h"
#include "foundation/zipengine/ZipEngine.h"

namespace datafiles = velmor::datafiles;

namespace {

VelmorGraphicsEngine* g_engine = nullptr;

}  // namespace

// The constructor and destructor live beside the file members because their one job is the
// archive slot those members read. The newest engine lends its archive set to the data-files
// module; the member is read on every lookup, so assigning or resetting `Archive` takes effect at
// once.
VelmorGraphicsEngine::VelmorGraphicsEngine() {
  g_engine = this;
  datafiles::LendArchiveSlot(&Archive);
}

VelmorGraphicsEngine::~VelmorGraphicsEngine() {
  if (g_engine == this) g_engine = nullptr;
  datafiles::ReleaseArchiveSlot(&Archive);
}

VelmorGraphicsEngine* VelmorGraphicsEngine::Get() {
  return g_engine;
}

const std::string& VelmorGraphicsEngine::BaseFolder() {
  return datafiles::BaseFolder();
}

void VelmorGraphicsEngine::SetBaseFolder(const std::string& folder) {
  datafiles::SetBaseFolder(folder);
}

std::string VelmorGraphicsEngine::ResolveDiskPath(const std::string& path) {
  return datafiles::ResolveDiskPath(path);
}

velmor::XmlDocument VelmorGraphicsEngine::ParseXMLDoc(const std::string& path) {
  return datafiles::ParseXml(path);
}

std::unique_ptr<velmor::DataStream> VelmorGraphicsEngine::ReadStream(const std::string& path) {
  return datafiles::Open(path);
}

std::unique_ptr<velmor::DataStream> VelmorGraphicsEngine::ReadFile(const std::string& path) {
  return datafiles::Open(path);
}

int VelmorGraphicsEngine::CreateFolder(const std::string& path) {
  return datafiles::CreateFolder(path);
}

int VelmorGraphicsEngine::GetFileSize(const std::string& path) {
  return datafiles::GetFileSize(path);
}

int VelmorGraphicsEngine::GetFileType(const std::string& path) {
  return datafiles::GetFileType(path);
}

std::shared_ptr<velmor::MemoryBank> VelmorGraphicsEngine::LoadBank(const std::string& path) {
  return datafiles::LoadBank(path);
}

int VelmorGraphicsEngine::Load2DIntArray(velmor::Grid2D<std::int32_t>& array,
                                         const std::string& path) {
  return datafiles::LoadGrid(array, path);
}

int VelmorGraphicsEngine::Load2DFloatArray(velmor::Grid2D<float>& array, const std::string& path) {
  return datafiles::LoadGrid(array, path);
}

int VelmorGraphicsEngine::Save2DIntArray(const velmor::Grid2D<std::int32_t>& array,
                                         const std::string& path) {
  return datafiles::SaveGrid(array, path);
}

int VelmorGraphicsEngine::Save2DFloatArray(const velmor::Grid2D<float>& array,
                                           const std::string& path) {
  return datafiles::SaveGrid(array, path);
}

namespace {

CTVGlobals& Globals() {
  VelmorGraphicsEngine* engine =
      velmor::CheckNotNull(VelmorGraphicsEngine::Get(), "VelmorGraphicsEngine");
  return *velmor::CheckNotNull(engine->TVGlobals, "TVGlobals");
}

int SourceSize(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) throw velmor::RuntimeError("Data source too large");
  return static_cast<int>(size);
}

}  // namespace

// Data sources stay with the engine: they name bytes for its 3D loaders and need its globals.
std::string VelmorGraphicsEngine::CreateDataSourceFromStream(const ZipRamStream& memoryStream) {
  return Globals().GetDataSourceFromMemory(memoryStream.Buffer(),
                                           SourceSize(memoryStream.Bytes().size()));
}

std::string VelmorGraphicsEngine::CreateDataSourceFromBank(const velmor::MemoryBank& bank) {
  return Globals().GetDataSourceFromMemory(bank.Buf(), SourceSize(bank.Capacity()));
}
