// File access of the graphics engine: archives first, then disk, one lookup rule for every reader.

#include <dirent.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVGlobals.h"
#include "foundation/zipengine/ZipEngine.h"

namespace {

VelmorGraphicsEngine* g_engine = nullptr;
std::string g_baseFolder;

VelmorArchive* CurrentArchive() {
  return g_engine ? g_engine->Archive.get() : nullptr;
}

std::string ForwardSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// 0 nothing, 1 file, 2 folder.
int DiskType(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  return S_ISREG(st.st_mode) ? 1 : 0;
}

// The entry of `dir` ("" = current directory) whose name equals `name` without regard to case.
std::string FindNoCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string want = velmor::LowerAscii(name), found;
  while (dirent* e = ::readdir(d)) {
    if (velmor::LowerAscii(e->d_name) == want) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// The file's bytes from the first attached archive that holds it, else from disk. Null when
// neither has it (or it cannot be read whole).
std::unique_ptr<velmor::DataStream> OpenData(const std::string& path) {
  if (VelmorArchive* archive = CurrentArchive()) {
    if (auto stream = archive->OpenStream(path)) return stream;
  }
  return velmor::FileStream::Open(VelmorGraphicsEngine::ResolveDiskPath(path));
}

bool ReadWhole(velmor::DataStream& stream, std::vector<std::uint8_t>& out) {
  out.resize(static_cast<std::size_t>(stream.Size() - stream.Pos()));
  return stream.ReadExact(out.data(), out.size());
}

void XmlErrorToLog(void* /*context*/, xmlErrorPtr error) {
  if (!error || error->level == XML_ERR_NONE) return;
  std::string message = error->message ? error->message : "unknown error";
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  std::string line =
      std::string(error->level == XML_ERR_WARNING ? "XML warning in " : "XML error in ") +
      (error->file ? error->file : "(memory)") + " line " + std::to_string(error->line) + ": " +
      message;
  TDebugger::DebugLog(line, error->level == XML_ERR_WARNING ? 0 : 1);
}

// Grid files are the array's storage in little-endian order.
template <class T>
int LoadGrid(velmor::Grid2D<T>& array, const std::string& path) {
  auto stream = OpenData(path);
  if (!stream) {
    TDebugger::DebugLog("Grid file " + path + ": not found", 1);
    return -1;
  }
  const std::int64_t expected = static_cast<std::int64_t>(array.ByteSize());
  if (stream->Size() != expected) {
    TDebugger::DebugLog("Grid file " + path + ": " + std::to_string(stream->Size()) +
                            " bytes, expected " + std::to_string(expected) + " for " +
                            std::to_string(array.DimN()) + " x " + std::to_string(array.DimM()),
                        1);
    return -1;
  }
  std::vector<std::uint8_t> bytes(array.ByteSize());
  if (!stream->ReadExact(bytes.data(), bytes.size())) {
    TDebugger::DebugLog("Grid file " + path + ": read failed", 1);
    return -1;
  }
  for (std::size_t k = 0; k < array.Count(); ++k) {
    const std::uint8_t* p = bytes.data() + 4 * k;
    std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                      (static_cast<std::uint32_t>(p[2]) << 16) |
                      (static_cast<std::uint32_t>(p[3]) << 24);
    array.Data()[k] = std::bit_cast<T>(v);
  }
  return 0;
}

template <class T>
int SaveGrid(const velmor::Grid2D<T>& array, const std::string& path) {
  std::vector<std::uint8_t> bytes(array.ByteSize());
  for (std::size_t k = 0; k < array.Count(); ++k) {
    std::uint32_t v = std::bit_cast<std::uint32_t>(array.Data()[k]);
    for (int b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  // A half-written grid must never replace a good one.
  const std::string target = VelmorGraphicsEngine::ResolveDiskPath(path);
  const std::string temp = target + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f != nullptr;
  if (f) {
    ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
  }
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    std::remove(temp.c_str());
    TDebugger::DebugLog("Grid file " + path + ": cannot be written", 1);
    return -1;
  }
  return 0;
}

}  // namespace

// The constructor and destructor live here until the engine's start-up grows its own file.
VelmorGraphicsEngine::VelmorGraphicsEngine() {
  g_engine = this;
}

VelmorGraphicsEngine::~VelmorGraphicsEngine() {
  if (g_engine == this) g_engine = nullptr;
}

VelmorGraphicsEngine* VelmorGraphicsEngine::Get() {
  return g_engine;
}

const std::string& VelmorGraphicsEngine::BaseFolder() {
  return g_baseFolder;
}

void VelmorGraphicsEngine::SetBaseFolder(const std::string& folder) {
  g_baseFolder = ForwardSlashes(folder);
  if (!g_baseFolder.empty() && g_baseFolder.back() != '/') g_baseFolder += '/';
}

namespace {
const velmor::ClassStateReset kBaseFolderState("VelmorGraphicsEngine files",
                                               velmor::StateLayer::Engine,
                                               [] { g_baseFolder.clear(); });
}  // namespace

std::string VelmorGraphicsEngine::ResolveDiskPath(const std::string& path) {
  std::string p = ForwardSlashes(path);
  if (p.empty() || DiskType(p) != 0) return p;
  // Walk the parts: keep what exists as written, else take the entry that matches without case.
  std::string resolved = p[0] == '/' ? "/" : "";
  std::size_t start = p[0] == '/' ? 1 : 0;
  while (start < p.size()) {
    std::size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    if (!part.empty()) {
      std::string candidate = resolved + part;
      if (part != "." && part != ".." && DiskType(candidate) == 0) {
        std::string match = FindNoCase(resolved, part);
        if (match.empty()) return resolved + p.substr(start);  // the rest does not exist yet
        candidate = resolved + match;
      }
      resolved = candidate;
      if (end < p.size()) resolved += '/';
    }
    start = end + 1;
  }
  return resolved;
}

velmor::XmlDocument VelmorGraphicsEngine::ParseXMLDoc(const std::string& path) {
  // Archived and loose files take the same road: their bytes are handed to the parser as they are,
  // so both decode the same way (UTF-8 unless the document declares otherwise).
  auto stream = OpenData(path);
  if (!stream) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(*stream, bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    TDebugger::DebugLog("XML file " + path + ": cannot be read", 1);
    return nullptr;
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return nullptr;
  // Errors go to the structured handler with the file name and line. The saved handler is put back
  // so that other users of libxml2 keep theirs.
  xmlStructuredErrorFunc previous = xmlStructuredError;
  void* previousContext = xmlStructuredErrorContext;
  xmlSetStructuredErrorFunc(nullptr, XmlErrorToLog);
  // No network, no external entity or DTD loading, no entity substitution.
  xmlDocPtr doc =
      xmlCtxtReadMemory(ctxt, reinterpret_cast<const char*>(bytes.data()),
                        static_cast<int>(bytes.size()), path.c_str(), nullptr, XML_PARSE_NONET);
  const bool wellFormed = ctxt->wellFormed != 0;
  xmlSetStructuredErrorFunc(previousContext, previous);
  xmlFreeParserCtxt(ctxt);
  if (doc && !wellFormed) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  return velmor::XmlDocument(doc);
}

std::unique_ptr<velmor::DataStream> VelmorGraphicsEngine::ReadStream(const std::string& path) {
  return OpenData(path);
}

std::unique_ptr<velmor::DataStream> VelmorGraphicsEngine::ReadFile(const std::string& path) {
  return OpenData(path);
}

int VelmorGraphicsEngine::CreateFolder(const std::string& path) {
  ::mkdir(ResolveDiskPath(path).c_str(), 0777);
  return 0;
}

int VelmorGraphicsEngine::GetFileSize(const std::string& path) {
  if (VelmorArchive* archive = CurrentArchive()) {
    if (archive->StreamAvailable(path) > 0) {
      std::int64_t size = archive->EntrySize(path);
      if (size >= 0) return static_cast<int>(std::min<std::int64_t>(size, INT_MAX));
    }
  }
  std::string disk = ResolveDiskPath(path);
  struct stat st;
  if (DiskType(disk) != 1 || ::stat(disk.c_str(), &st) != 0) return -1;
  return static_cast<int>(std::min<std::int64_t>(st.st_size, INT_MAX));
}

int VelmorGraphicsEngine::GetFileType(const std::string& path) {
  std::string disk = ResolveDiskPath(path);
  int type = DiskType(disk);
  if (type == 2) return 2;  // a folder on disk wins over an archived file of that name
  if (VelmorArchive* archive = CurrentArchive()) {
    if (archive->StreamAvailable(path) > 0) return 1;
  }
  return type;
}

std::shared_ptr<velmor::MemoryBank> VelmorGraphicsEngine::LoadBank(const std::string& path) {
  if (VelmorArchive* archive = CurrentArchive()) {
    if (auto bank = archive->OpenBank(path)) return bank;
  }
  auto stream = velmor::FileStream::Open(ResolveDiskPath(path));
  if (!stream) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(*stream, bytes)) {
    TDebugger::DebugLog("File " + path + ": cannot be read whole", 1);
    return nullptr;
  }
  return std::make_shared<velmor::MemoryBank>(std::move(bytes));
}

int VelmorGraphicsEngine::Load2DIntArray(velmor::Grid2D<std::int32_t>& array,
                                         const std::string& path) {
  return LoadGrid(array, path);
}

int VelmorGraphicsEngine::Load2DFloatArray(velmor::Grid2D<float>& array, const std::string& path) {
  return LoadGrid(array, path);
}

int VelmorGraphicsEngine::Save2DIntArray(const velmor::Grid2D<std::int32_t>& array,
                                         const std::string& path) {
  return SaveGrid(array, path);
}

int VelmorGraphicsEngine::Save2DFloatArray(const velmor::Grid2D<float>& array,
                                           const std::string& path) {
  return SaveGrid(array, path);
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

std::string VelmorGraphicsEngine::CreateDataSourceFromStream(const ZipRamStream& memoryStream) {
  return Globals().GetDataSourceFromMemory(memoryStream.Buffer(),
                                           SourceSize(memoryStream.Bytes().size()));
}

std::string VelmorGraphicsEngine::CreateDataSourceFromBank(const velmor::MemoryBank& bank) {
  return Globals().GetDataSourceFromMemory(bank.Buf(), SourceSize(bank.Capacity()));
}
