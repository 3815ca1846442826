/*
 * Holds which library brushes a mesh's groups use, as category and name pairs for the base and
 * fallback sets, plus a number per group for shadows. The record is read from and written to XML,
 * cloned between holders, and turned into real brushes by PaintFromNames; RecordBrush goes the
 * other way and stores the names of a brush. The arrays of a set are indexed by group, and group
 * -1 stands for the whole mesh. RepaintHeldBrushes works from the brushes the mesh already holds,
 * not from the names. The last two functions decide whether shadow brushes are needed and choose
 * one for a base brush.
 */
#include "game/world/objects/VelmorBrushInfo.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/world/objects/ObjectXml.h"

namespace {

std::string NameOf(const xmlNode* node) {
  return node && node->name ? reinterpret_cast<const char*>(node->name) : "";
}

// The group number of a "BrushN" child when it names an entry of an array of `count`; a bad one
// is logged with the element's place so the file can be mended.
std::optional<std::size_t> GroupIndex(const xmlNode* child, std::size_t count) {
  const std::string name = NameOf(child);
  const std::string digits = name.size() > 5 ? name.substr(5) : "";
  double value = -1.0;
  // The range is tested before the cast to long, because casting a double that does not fit is
  // undefined. The cast then rejects fractions: with a count of 4, "Brush3" gives 3, while
  // "Brush4" and "Brush1.5" are logged and skipped.
  if (!digits.empty() && velmor::TryParseDouble(digits, value) && value >= 0.0 &&
      value < static_cast<double>(count) &&
      value == static_cast<double>(static_cast<long>(value))) {
    return static_cast<std::size_t>(value);
  }
  TDebugger::DebugLog("**Warning** - " + velmor::world::PlaceOf(child) + ": brush element " + name +
                      " names no group of " + std::to_string(count) + "; skipped");
  return std::nullopt;
}

// "True" 1, "False" or empty 0, other text leaves the field.
void ReadFlag(const xmlNode* node, const char* name, int& field, int emptyValue) {
  const std::string text = velmor::xml::Attribute(node, name);
  if (text == "True") field = 1;
  if (text == "False") field = 0;
  // Empty text takes the caller's default: 0 for the two base flags, 1 for AllOneShadowBrush.
  if (text.empty()) field = emptyValue;
}

}  // namespace

// The number in a child's name picks its entry, not its position, and the child count sets the
// array size. With only "Brush0" and "Brush2" the size is 2, so "Brush2" is skipped and entry 1
// stays blank. If two children carry the same number, the later one wins.
int VelmorBrushInfo::LoadBaseBrushInfoFromNode(xmlNode* node) {
  ReadFlag(node, "AllOneBaseBrush", AllOneBaseBrush, 0);
  ReadFlag(node, "AllOneBaseFallbackBrush", AllOneBaseFallbackBrush, 0);
  const std::vector<xmlNode*> children = velmor::xml::ChildElements(node);
  const std::size_t n = children.size();
  BaseBrushCategoryInfo.assign(n, "");
  BaseBrushNameInfo.assign(n, "");
  BaseFallbackBrushCategoryInfo.assign(n, "");
  BaseFallbackBrushNameInfo.assign(n, "");
  for (xmlNode* child : children) {
    const std::optional<std::size_t> i = GroupIndex(child, n);
    if (!i) continue;
    using velmor::xml::Attribute;
    BaseBrushCategoryInfo[*i] = Attribute(child, "BrushCategory");
    BaseBrushNameInfo[*i] = Attribute(child, "BrushName");
    BaseFallbackBrushCategoryInfo[*i] = Attribute(child, "FallbackBrushCategory");
    BaseFallbackBrushNameInfo[*i] = Attribute(child, "FallbackBrushName");
    // The library holds a fallback brush beside each brush, named after it with "FB".
    if (IsNoBrush(BaseFallbackBrushCategoryInfo[*i]) && IsNoBrush(BaseFallbackBrushNameInfo[*i])) {
      // Fallback names are derived only when both fallback fields name no brush; if either is
      // given, both stay as read. Category "Walls" with name "Brick" yields the fallback "Walls",
      // "BrickFB".
      if (!IsNoBrush(BaseBrushCategoryInfo[*i])) {
        BaseFallbackBrushCategoryInfo[*i] = BaseBrushCategoryInfo[*i];
      }
      if (!IsNoBrush(BaseBrushNameInfo[*i])) {
        BaseFallbackBrushNameInfo[*i] = BaseBrushNameInfo[*i] + "FB";
      }
    }
  }
  return 0;
}

int VelmorBrushInfo::LoadShadowBrushInfoFromNode(xmlNode* node) {
  ReadFlag(node, "AllOneShadowBrush", AllOneShadowBrush, 1);
  const std::vector<xmlNode*> children = velmor::xml::ChildElements(node);
  if (children.empty()) {
    // Without children there is still one entry, -1, the same value that marks a group whose child
    // was skipped below.
    ShadowBrushInfo = {-1};
    return 0;
  }
  ShadowBrushInfo.assign(children.size(), -1);
  for (xmlNode* child : children) {
    const std::optional<std::size_t> i = GroupIndex(child, children.size());
    if (!i) continue;
    ShadowBrushInfo[*i] =
        velmor::world::AttributeReader::Quiet(child).Int("MatchingShadowBaseBrush", 0, false);
  }
  return 0;
}

int VelmorBrushInfo::SaveBaseBrushInfoToNode(xmlNode* parent) const {
  using velmor::world::SetAttribute;
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST "BrushProperties", nullptr);
  velmor::world::SetTrueFalseAttribute(node, "AllOneBaseBrush", AllOneBaseBrush);
  velmor::world::SetTrueFalseAttribute(node, "AllOneBaseFallbackBrush", AllOneBaseFallbackBrush);
  // Numbering the children from 0 without gaps lets the loader accept each one, since it takes
  // only numbers below the child count.
  for (std::size_t i = 0; i < BaseBrushNameInfo.size(); ++i) {
    const std::string name = "Brush" + std::to_string(i);
    xmlNode* child = xmlNewChild(node, nullptr, BAD_CAST name.c_str(), nullptr);
    // The arrays can differ in length, because RecordBrush grows the base pair or the fallback
    // pair alone. A missing entry is written as empty text.
    auto at = [](const std::vector<std::string>& v, std::size_t k) {
      return k < v.size() ? v[k] : std::string();
    };
    SetAttribute(child, "BrushName", at(BaseBrushNameInfo, i));
    SetAttribute(child, "BrushCategory", at(BaseBrushCategoryInfo, i));
    SetAttribute(child, "FallbackBrushName", at(BaseFallbackBrushNameInfo, i));
    SetAttribute(child, "FallbackBrushCategory", at(BaseFallbackBrushCategoryInfo, i));
  }
  return 0;
}

int VelmorBrushInfo::SaveShadowBrushInfoToNode(xmlNode* parent) const {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST "ShadowBrushProperties", nullptr);
  velmor::world::SetTrueFalseAttribute(node, "AllOneShadowBrush", AllOneShadowBrush);
  for (std::size_t i = 0; i < ShadowBrushInfo.size(); ++i) {
    const std::string name = "Brush" + std::to_string(i);
    xmlNode* child = xmlNewChild(node, nullptr, BAD_CAST name.c_str(), nullptr);
    velmor::world::SetAttribute(child, "MatchingShadowBaseBrush",
                                std::to_string(ShadowBrushInfo[i]));
  }
  return 0;
}

// Blanks the names for a mesh of that many groups; a negative count is treated as 0. The two base
// AllOne flags keep their values, while the shadow one goes back to 1.
void VelmorBrushInfo::InitBrushInfo(int groups) {
  const std::size_t n = groups > 0 ? static_cast<std::size_t>(groups) : 0;
  BaseBrushCategoryInfo.assign(n, "");
  BaseBrushNameInfo.assign(n, "");
  BaseFallbackBrushCategoryInfo.assign(n, "");
  BaseFallbackBrushNameInfo.assign(n, "");
  ShadowBrushInfo.assign(n, -1);
  AllOneShadowBrush = 1;
}

void VelmorBrushInfo::CloneBaseBrushInfo(VelmorBrushInfo& target) const {
  target.AllOneBaseBrush = AllOneBaseBrush;
  target.AllOneBaseFallbackBrush = AllOneBaseFallbackBrush;
  // With no names recorded here, the target keeps its own arrays and takes over only the flags.
  if (BaseBrushNameInfo.empty()) return;
  target.BaseBrushCategoryInfo = BaseBrushCategoryInfo;
  target.BaseBrushNameInfo = BaseBrushNameInfo;
  target.BaseFallbackBrushCategoryInfo = BaseFallbackBrushCategoryInfo;
  target.BaseFallbackBrushNameInfo = BaseFallbackBrushNameInfo;
}

void VelmorBrushInfo::CloneShadowBrushInfo(VelmorBrushInfo& target) const {
  target.AllOneShadowBrush = AllOneShadowBrush;
  if (!ShadowBrushInfo.empty()) target.ShadowBrushInfo = ShadowBrushInfo;
}

// Looks up each recorded name and paints the base set, then the fallback set. Only base lookups
// are checked, and only when checkedBy is not empty. The replacement brush is used for single
// groups alone; with one brush for the whole mesh, a failed lookup is just logged.
int VelmorBrushInfo::PaintFromNames(Velmor3DMesh& mesh, const std::string& checkedBy,
                                    const std::shared_ptr<VelmorBrush>& missing) const {
  auto brushOf = [](const std::string& category, const std::string& name) {
    // A group with no brush recorded gets the engine's standard brush, so it does not count as a
    // failed lookup.
    if (IsNoBrush(category) || IsNoBrush(name)) {
      return VelmorBrushLibraryIndex::GetBrush("EngineBrushes", "StandardBrush");
    }
    return VelmorBrushLibraryIndex::GetBrush(category, name);
  };
  auto paint = [&](int allOne, const std::vector<std::string>& categories,
                   const std::vector<std::string>& names, bool fallback) {
    // The shorter array sets the limit, so neither is read past its end; the return on 0 also
    // protects the reads of entry 0 below.
    const std::size_t n = std::min(categories.size(), names.size());
    if (n == 0) return;
    const bool checked = !fallback && !checkedBy.empty();
    auto apply = [&](const std::shared_ptr<VelmorBrush>& brush, int group) {
      // A brush that is still null paints nothing, and no paint call is made for that group.
      if (!brush) return;
      if (fallback) {
        mesh.PaintFallback(brush, group, 0);
      } else {
        mesh.Paint(brush, group, 0);
      }
    };
    if (allOne == 1) {
      std::shared_ptr<VelmorBrush> brush = brushOf(categories[0], names[0]);
      if (checked && !brush) TDebugger::DebugLog(checkedBy + ":Brush is Null", 1);
      apply(brush, -1);
      return;
    }
    for (std::size_t i = 0; i < n; ++i) {
      std::shared_ptr<VelmorBrush> brush = brushOf(categories[i], names[i]);
      if (checked && !brush) {
        TDebugger::DebugLog(
            "Cannot find Brush in Library - Cat:" + categories[i] + " Name:" + names[i], 1);
        brush = missing;
      }
      apply(brush, static_cast<int>(i));
    }
  };
  paint(AllOneBaseBrush, BaseBrushCategoryInfo, BaseBrushNameInfo, false);
  paint(AllOneBaseFallbackBrush, BaseFallbackBrushCategoryInfo, BaseFallbackBrushNameInfo, true);
  return 0;
}

// Stores the library category and name of a brush for one group or, with -1, for all of them. A
// null brush records empty text, which clears the entry.
void VelmorBrushInfo::RecordBrush(const std::shared_ptr<VelmorBrush>& brush, int group,
                                  bool fallback) {
  std::string name, category;
  if (brush) VelmorBrushLibraryIndex::GetObjectDetails(*brush, name, category);
  auto& categories = fallback ? BaseFallbackBrushCategoryInfo : BaseBrushCategoryInfo;
  auto& names = fallback ? BaseFallbackBrushNameInfo : BaseBrushNameInfo;
  if (group == -1) {
    // Only existing entries are filled: the arrays are not resized, so empty ones stay empty.
    std::fill(categories.begin(), categories.end(), category);
    std::fill(names.begin(), names.end(), name);
    return;
  }
  if (group < 0) return;
  const auto i = static_cast<std::size_t>(group);
  // Groups past the end grow the arrays: recording group 5 into 3 entries makes 6, with 3 and 4
  // left blank.
  if (i >= categories.size()) categories.resize(i + 1);
  if (i >= names.size()) names.resize(i + 1);
  categories[i] = category;
  names[i] = name;
}

void VelmorBrushInfo::RepaintHeldBrushes(Velmor3DMesh& mesh) {
  // Copies: painting stores into the arrays being walked.
  const auto brushes = mesh.Brush;
  // The copied shared pointers also keep the old brushes alive while the mesh replaces its own.
  const auto fallbacks = mesh.FallbackBrush;
  auto again = [&](const std::vector<std::shared_ptr<VelmorBrush>>& set, int allOne,
                   bool fallback) {
    auto paint = [&](const std::shared_ptr<VelmorBrush>& brush, int group) {
      if (!brush) return;
      if (fallback) {
        mesh.PaintFallback(brush, group, 0);
      } else {
        mesh.Paint(brush, group, 0);
      }
    };
    // Must come before the read of set[0] below.
    if (set.empty()) return;
    if (allOne == 1) {
      paint(set[0], -1);
      return;
    }
    for (std::size_t g = 0; g < set.size(); ++g) paint(set[g], static_cast<int>(g));
  };
  again(brushes, mesh.AllOneBrush, false);
  again(fallbacks, mesh.AllOneFallbackBrush, true);
}

// All three conditions must hold: pixel shader 2.0 with vertex shader 1.1, for example, gives
// false even with dynamic lighting on.
bool VelmorBrushInfo::ShadowBrushesWanted() {
  return VelmorGraphicsSettings::GetDynamicLightingEnabled() == 1 &&
         VelmorEngineCaps::PSVersion >= 2.0f && VelmorEngineCaps::VSVersion >= 2.0f;
}

// Brushes whose effect does not use alpha masking share the one caster brush, so callers must not
// alter what they get back. A masked brush gets a new clone on each call, its first texture loaded
// with the alpha channel so that the mask is there for the shadow pass.
std::shared_ptr<VelmorBrush> VelmorBrushInfo::ShadowBrushFor(
    const std::shared_ptr<VelmorBrush>& base) {
  const std::shared_ptr<VelmorBrush>& caster = VelmorShadowMappingSystem::ShadowCasterBrush;
  if (!base || !base->Effect || base->Effect->FeaturesAlphaMasking() != 1) return caster;
  std::shared_ptr<VelmorBrush> clone = base->Clone();
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  // Without a clone or an engine to load the texture, the shared caster stands in.
  if (!clone || !engine) return caster;
  const std::string& file = clone->Stage0TextureFilename;
  // The texture is set on the clone, so the base brush keeps the one it draws with.
  clone->Stage0Texture = engine->LoadTextureWithAlphaChannel(file, file);
  return clone;
}
