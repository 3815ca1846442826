// The saved grid, in a folder of its own beside the level: "PathSystem.xml" (size, offsets and the
// map file names), one raw ".dat" file per map and "NodeMap.xml" with every tile node. A grid is
// loaded whole or not at all: a missing, damaged or mismatched file leaves the level without one.

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <memory>
#include <string>

#include "engine/files/DataFiles.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlText.h"
#include "foundation/zipengine/DataStream.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/LevelDataFiles.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/grid/VelmorTacticalPathNodeData.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/ObjectXml.h"

namespace {

using velmor::xml::XmlElementText;
namespace xml = velmor::xml;
namespace datafiles = velmor::datafiles;

float FloatOf(const xmlNode* e, const std::string& name) {
  return velmor::world::AttributeReader::Quiet(e).Float(name.c_str(), 0.0f, false);
}
// A tile's place: the soldiers standing on it take it, and their sight lines start there.
float CoordinateOf(const xmlNode* e, const std::string& name) {
  return velmor::world::AttributeReader::Quiet(e).Coordinate(name.c_str(), 0.0f, false);
}

int IntOf(const xmlNode* e, const std::string& name) {
  return velmor::ParseIntPrefix(xml::Attribute(e, name));
}

// The seven maps with their attribute and plain file names.
struct MapFile {
  const char* attribute;
  const char* file;
};
constexpr MapFile kIntMaps[] = {{"WeightMapFilename", "WeightMap.dat"},
                                {"DisplayMapFilename", "DisplayMap.dat"},
                                {"ClosedMapFilename", "ClosedMap.dat"}};
constexpr MapFile kFloorMaps[] = {{"FloorMapY1Filename", "FloorMapY1.dat"},
                                  {"FloorMapY2Filename", "FloorMapY2.dat"},
                                  {"FloorMapY3Filename", "FloorMapY3.dat"},
                                  {"FloorMapY4Filename", "FloorMapY4.dat"}};

void SaveTacticalData(XmlElementText& parent, const VelmorTacticalPathNodeData* data) {
  // A node whose data was never measured has none to save.
  if (!data) return;
  parent.Add("TacticalData")
      .SetFloat("Cover", data->Cover)
      .SetFloat("CrouchedCover", data->CrouchedCover)
      .SetFloat("StandingCover", data->StandingCover)
      .SetFloat("LyingCover", data->LyingCover)
      .SetFloat("Visibility", data->Visibility)
      .SetFloat("Exits", data->Exits);
}

std::shared_ptr<VelmorTacticalPathNodeData> LoadTacticalData(const xmlNode* e) {
  auto data = std::make_shared<VelmorTacticalPathNodeData>();
  data->Cover = FloatOf(e, "Cover");
  data->CrouchedCover = FloatOf(e, "CrouchedCover");
  data->StandingCover = FloatOf(e, "StandingCover");
  data->LyingCover = FloatOf(e, "LyingCover");
  data->Visibility = FloatOf(e, "Visibility");
  data->Exits = FloatOf(e, "Exits");
  return data;
}

void SaveNode(XmlElementText& e, const VelmorPathNode& node) {
  e.SetInt("MapX", node.MapX).SetInt("MapZ", node.MapZ);
  for (int i = 0; i < 9; ++i) {
    e.SetFloat("CrawlYOffset" + std::to_string(i), node.CrawlYOffset[static_cast<std::size_t>(i)]);
  }
  e.SetFloat("X", node.X).SetFloat("Z", node.Z);
  e.SetFloat("PlaneDist", node.Plane.Dist)
      .SetFloat("PlaneNormalX", node.Plane.Normal.x)
      .SetFloat("PlaneNormalY", node.Plane.Normal.y)
      .SetFloat("PlaneNormalZ", node.Plane.Normal.z);
  for (int i = 0; i < 9; ++i)
    e.SetFloat("Y" + std::to_string(i), node.Y[static_cast<std::size_t>(i)]);
  // A tile outside every area is saved with an empty area name.
  e.Set("AreaName", node.Area ? node.Area->getName() : std::string());
  e.Set("NoQuats", node.CrawlQuatsPresent ? "False" : "True");
  if (node.CrawlQuatsPresent) {
    for (int i = 1; i <= 8; ++i) {
      const std::string p = "CrawlQuat" + std::to_string(i);
      const cTV_3DQUATERNION& q = node.CrawlQuat[static_cast<std::size_t>(i)];
      e.SetFloat(p + "X", q.x).SetFloat(p + "Y", q.y).SetFloat(p + "Z", q.z).SetFloat(p + "W", q.w);
    }
  }
  e.SetInt("OccupiedByInvisibleActor", node.OccupiedByInvisibleActor)
      .SetInt("OccupiedByVisibleActor", node.OccupiedByVisibleActor)
      .SetInt("OccupiedByUnseenActor", node.OccupiedByUnseenActor)
      .SetFloat("Cost", node.Cost);
  XmlElementText& inventory = e.Add("GroundInventory");
  if (node.GroundInventory) {
    // Each item with its cell, so that the tile's grid can be rebuilt as it was.
    for (int x = 0; x < VelmorInventory::Columns; ++x) {
      for (int y = 0; y < VelmorInventory::Rows; ++y) {
        if (const auto item = node.GroundInventory->GetEntity(x, y)) {
          inventory.Add("Item")
              .Set("Name", item->getName())
              .Set("IX", std::to_string(x))
              .Set("IY", std::to_string(y));
        }
      }
    }
  }
  SaveTacticalData(e, node.StaticTacticalData.get());
}

std::shared_ptr<VelmorPathNode> LoadNode(const xmlNode* e) {
  auto node = std::make_shared<VelmorPathNode>();
  node->MapX = IntOf(e, "MapX");
  node->MapZ = IntOf(e, "MapZ");
  const auto& level = VelmorGame::CurrentLevel;
  if (level) {
    auto it = level->ObjectList.find(xml::Attribute(e, "AreaName"));
    if (it != level->ObjectList.end())
      node->Area = std::dynamic_pointer_cast<VelmorArea>(it->second);
  }
  for (int i = 0; i < 9; ++i) {
    node->Y[static_cast<std::size_t>(i)] = CoordinateOf(e, "Y" + std::to_string(i));
    node->CrawlYOffset[static_cast<std::size_t>(i)] =
        FloatOf(e, "CrawlYOffset" + std::to_string(i));
  }
  node->X = CoordinateOf(e, "X");
  node->Z = CoordinateOf(e, "Z");
  node->Plane = cTV_PLANE::create(FloatOf(e, "PlaneNormalX"), FloatOf(e, "PlaneNormalY"),
                                  FloatOf(e, "PlaneNormalZ"), FloatOf(e, "PlaneDist"));
  if (xml::Attribute(e, "NoQuats") != "True") {
    for (int i = 1; i <= 8; ++i) {
      const std::string p = "CrawlQuat" + std::to_string(i);
      node->CrawlQuat[static_cast<std::size_t>(i)] = cTV_3DQUATERNION::create(
          FloatOf(e, p + "X"), FloatOf(e, p + "Y"), FloatOf(e, p + "Z"), FloatOf(e, p + "W"));
    }
    node->CrawlQuatsPresent = 1;
  }
  node->OccupiedByInvisibleActor = IntOf(e, "OccupiedByInvisibleActor");
  node->OccupiedByVisibleActor = IntOf(e, "OccupiedByVisibleActor");
  node->OccupiedByUnseenActor = IntOf(e, "OccupiedByUnseenActor");
  for (const xmlNode* child : xml::ChildElements(e, "TacticalData")) {
    node->StaticTacticalData = LoadTacticalData(child);
    node->DynamicTacticalData = VelmorDynamicTacticalPathNodeData::Create(*node);
  }
  node->Cost = FloatOf(e, "Cost");
  return node;
}

// The node map is read a node at a time by a reader over the file, never as one document: a grid
// at the largest size holds some sixty thousand nodes of about 1.7 KB each, and their document
// would cost ten times the file. The reader pulls the file's bytes as it needs them.
class NodeMapReader {
 public:
  explicit NodeMapReader(const std::string& file) : file_(file) {
    stream_ = datafiles::Open(file);
    if (!stream_) return;
    reader_ = xmlReaderForIO(&NodeMapReader::Pull, nullptr, stream_.get(), file.c_str(), nullptr,
                             XML_PARSE_NONET);
    if (reader_) xmlTextReaderSetStructuredErrorHandler(reader_, &NodeMapReader::Error, this);
  }
  ~NodeMapReader() {
    if (reader_) xmlFreeTextReader(reader_);
  }
  NodeMapReader(const NodeMapReader&) = delete;
  NodeMapReader& operator=(const NodeMapReader&) = delete;

  bool Opened() const { return reader_ != nullptr; }
  // The next child element of the root, expanded with its own children; null at the end or when
  // the file breaks (Broken() then says where).
  const xmlNode* Next() {
    int read = started_ ? xmlTextReaderNext(reader_) : xmlTextReaderRead(reader_);
    started_ = true;
    while (read == 1) {
      // As every other reader of game files: entity declarations are refused.
      if (xmlTextReaderNodeType(reader_) == XML_READER_TYPE_DOCUMENT_TYPE && DeclaresEntities()) {
        error_ = "the document declares entities, which are not accepted";
        break;
      }
      if (xmlTextReaderNodeType(reader_) == XML_READER_TYPE_ELEMENT) {
        const int depth = xmlTextReaderDepth(reader_);
        if (depth == 1) {
          const xmlNode* node = xmlTextReaderExpand(reader_);
          if (!node) break;
          return node;
        }
        if (depth > 1) {
          read = xmlTextReaderNext(reader_);
          continue;
        }
      }
      read = xmlTextReaderRead(reader_);
    }
    if (read < 0 || !error_.empty()) broken_ = true;
    return nullptr;
  }
  bool Broken() const { return broken_ || !error_.empty(); }
  std::string Where() const {
    return file_ + " line " + std::to_string(xmlTextReaderGetParserLineNumber(reader_)) +
           (error_.empty() ? std::string() : ": " + error_);
  }

 private:
  static int Pull(void* context, char* buffer, int length) {
    auto* stream = static_cast<velmor::DataStream*>(context);
    return static_cast<int>(stream->Read(buffer, static_cast<std::size_t>(length)));
  }
  static void Error(void* context, xmlErrorPtr error) {
    auto* self = static_cast<NodeMapReader*>(context);
    if (!error || !error->message) return;
    std::string message = error->message;
    while (!message.empty() && message.back() == '\n') message.pop_back();
    // A warning, or a namespace's fault (a URI that is not absolute, an undeclared prefix), leaves
    // the document well formed: every other reader logs it and reads on, and so does this one,
    // with the first line of it logged.
    if (error->level == XML_ERR_WARNING || error->domain == XML_FROM_NAMESPACE) {
      if (!self->warned_) {
        self->warned_ = true;
        TDebugger::DebugLog("XML warning in " + self->file_ + " line " +
                            std::to_string(error->line) + ": " + message);
      }
      return;
    }
    if (self->error_.empty()) self->error_ = message;
  }
  bool DeclaresEntities() const {
    const auto* dtd = reinterpret_cast<const xmlDtd*>(xmlTextReaderCurrentNode(reader_));
    return dtd && dtd->type == XML_DTD_NODE && (dtd->entities || dtd->pentities);
  }

  std::string file_;
  std::unique_ptr<velmor::DataStream> stream_;
  xmlTextReaderPtr reader_ = nullptr;
  bool started_ = false;
  bool broken_ = false;
  bool warned_ = false;
  std::string error_;
};

bool EnsureFolder(const std::string& folder) {
  if (datafiles::GetFileType(folder) != datafiles::kFolder) datafiles::CreateFolder(folder);
  return datafiles::GetFileType(folder) == datafiles::kFolder;
}

}  // namespace

int VelmorPathSystem::Save(const std::string& folder, const std::string& prefix) {
  if (!EnsureFolder(folder)) {
    TDebugger::DebugLog("**Warning** - The path system folder " + folder + " cannot be made", 1);
    return -1;
  }
  XmlElementText root{"VelmorPathSystem", {}, {}};
  root.SetFloat("DiagonalMultiplier", DiagonalMultiplier)
      .SetInt("MapWidth", MapWidth)
      .SetInt("MapHeight", MapHeight)
      .SetFloat("GlobalOffsetX", GlobalOffSetX)
      .SetFloat("GlobalOffsetZ", GlobalOffsetZ)
      .Set("WeightMapFilename", prefix + "WeightMap.dat")
      .Set("CostMapFilename", prefix + "CostMap.dat")
      .Set("DisplayMapFilename", prefix + "DisplayMap.dat");
  for (const MapFile& m : kFloorMaps) root.Set(m.attribute, prefix + m.file);
  root.Set("ClosedMapFilename", prefix + "ClosedMap.dat");

  bool ok = datafiles::SaveGrid(WeightMap, folder + "WeightMap.dat") == 0;
  ok = datafiles::SaveGrid(DisplayMap, folder + "DisplayMap.dat") == 0 && ok;
  ok = datafiles::SaveGrid(FloorMapY1, folder + "FloorMapY1.dat") == 0 && ok;
  ok = datafiles::SaveGrid(FloorMapY2, folder + "FloorMapY2.dat") == 0 && ok;
  ok = datafiles::SaveGrid(FloorMapY3, folder + "FloorMapY3.dat") == 0 && ok;
  ok = datafiles::SaveGrid(FloorMapY4, folder + "FloorMapY4.dat") == 0 && ok;
  ok = datafiles::SaveGrid(ClosedMap, folder + "ClosedMap.dat") == 0 && ok;
  ok = SaveNodeMap(folder) == 0 && ok;
  // The description goes last, so that it never names maps that were not written.
  ok = ok && velmor::tactics::WriteFileReplacing(folder + "PathSystem.xml",
                                                 velmor::xml::RenderDocument(root));
  return ok ? 0 : -1;
}

int VelmorPathSystem::SaveNodeMap(const std::string& folder) {
  XmlElementText root{"VelmorPathNodeMap", {}, {}};
  for (int x = 0; x < MapWidth; ++x) {
    for (int z = 0; z < MapHeight; ++z) {
      if (const VelmorPathNode* node = NodeAt(x, z)) SaveNode(root.Add("Node"), *node);
    }
  }
  return velmor::tactics::WriteFileReplacing(folder + "NodeMap.xml",
                                             velmor::xml::RenderDocument(root))
             ? 0
             : -1;
}

std::shared_ptr<VelmorPathSystem> VelmorPathSystem::Load(const std::string& folder) {
  const velmor::XmlDocument doc = datafiles::ParseXml(folder + "PathSystem.xml");
  if (!doc) {
    TDebugger::DebugLog("**Warning** - No path system in " + folder + "PathSystem.xml", 1);
    return nullptr;
  }
  return CreateFromNode(doc.Root(), folder);
}

std::shared_ptr<VelmorPathSystem> VelmorPathSystem::CreateFromNode(_xmlNode* root,
                                                                   const std::string& folder) {
  const std::string file = folder + "PathSystem.xml";
  auto grid = std::make_shared<VelmorPathSystem>();
  grid->DiagonalMultiplier = FloatOf(root, "DiagonalMultiplier");
  grid->GlobalOffSetX = FloatOf(root, "GlobalOffsetX");
  grid->GlobalOffsetZ = FloatOf(root, "GlobalOffsetZ");
  const int width = IntOf(root, "MapWidth"), height = IntOf(root, "MapHeight");
  const long long cells = static_cast<long long>(width) * height;
  if (width <= 0 || height <= 0 || cells > velmor::Grid2D<std::int32_t>::kMaxElements) {
    TDebugger::DebugLog("**Warning** - " + file + ": a grid of " + std::to_string(width) + " x " +
                            std::to_string(height) + " tiles is refused",
                        1);
    return nullptr;
  }
  // No level compiles a grid wider than this: a larger one comes from a hand-made or hostile
  // folder, and its nodes alone would take gigabytes and minutes to read.
  if (width > kLargestSide || height > kLargestSide) {
    TDebugger::DebugLog("**Warning** - " + file + ": a grid of " + std::to_string(width) + " x " +
                            std::to_string(height) +
                            " tiles is refused: a level compiles at most " +
                            std::to_string(kLargestSide) + " tiles a side (floors of " +
                            std::to_string(kLargestFloorSpan) + " and a tile of margin each way)",
                        1);
    return nullptr;
  }
  // Map files are named by the level's own data, which players exchange: they must stay inside
  // the grid's folder.
  auto mapPath = [&](const char* attribute, std::string& path) {
    const std::string name = velmor::tactics::ContainedFileName(xml::Attribute(root, attribute));
    if (name.empty()) {
      TDebugger::DebugLog("**Warning** - " + file + ": " + attribute + " \"" +
                              xml::Attribute(root, attribute) + "\" is not a file of the folder",
                          1);
      return false;
    }
    path = folder + name;
    return true;
  };
  std::string path;
  // A description alone must not make a grid: the weight map has to hold the size it claims before
  // the maps are allocated, or a few bytes of XML could claim gigabytes.
  if (!mapPath(kIntMaps[0].attribute, path)) return nullptr;
  const int weightBytes = datafiles::GetFileSize(path);
  const long long expected = cells * static_cast<long long>(sizeof(std::int32_t));
  if (weightBytes != expected) {
    TDebugger::DebugLog(
        "Grid file " + path +
            (weightBytes < 0 ? std::string(": not found")
                             : ": " + std::to_string(weightBytes) + " bytes, expected " +
                                   std::to_string(expected) + " for " + std::to_string(width) +
                                   " x " + std::to_string(height)),
        1);
    return nullptr;
  }
  grid->Allocate(width, height);
  velmor::Grid2D<std::int32_t>* intMaps[] = {&grid->WeightMap, &grid->DisplayMap, &grid->ClosedMap};
  for (std::size_t i = 0; i < 3; ++i) {
    if (!mapPath(kIntMaps[i].attribute, path) || datafiles::LoadGrid(*intMaps[i], path) != 0) {
      return nullptr;
    }
  }
  velmor::Grid2D<float>* floorMaps[] = {&grid->FloorMapY1, &grid->FloorMapY2, &grid->FloorMapY3,
                                        &grid->FloorMapY4};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!mapPath(kFloorMaps[i].attribute, path) || datafiles::LoadGrid(*floorMaps[i], path) != 0) {
      return nullptr;
    }
  }
  if (grid->LoadNodeMap(folder) != 0) return nullptr;
  return grid;
}

int VelmorPathSystem::LoadNodeMap(const std::string& folder) {
  const std::string file = folder + "NodeMap.xml";
  NodeMapReader reader(file);
  if (!reader.Opened()) {
    TDebugger::DebugLog("**Warning** - No tile nodes in " + file, 1);
    return -1;
  }
  while (const xmlNode* element = reader.Next()) {
    const int mapX = IntOf(element, "MapX"), mapZ = IntOf(element, "MapZ");
    if (!InGrid(mapX, mapZ)) {
      TDebugger::DebugLog(
          "**Warning** - " + file + " line " + std::to_string(xmlGetLineNo(element)) + ": node " +
              std::to_string(mapX) + "," + std::to_string(mapZ) + " lies outside the grid; skipped",
          1);
      continue;
    }
    nodeMap_[Index(mapX, mapZ)] = LoadNode(element);
  }
  if (reader.Broken()) {
    TDebugger::DebugLog("**Warning** - No tile nodes in " + reader.Where(), 1);
    return -1;
  }
  allDirty_ = true;
  return 0;
}
