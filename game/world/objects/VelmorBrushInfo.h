#pragma once
// The brush information that entities and areas keep per group of their base mesh (library
// category and name of each group's brush and fallback brush) and per group of their shadow mesh
// (the base group whose brush it follows), with the "BrushProperties" and "ShadowBrushProperties"
// child elements that carry them in level, library and object files.

#include <memory>
#include <string>
#include <vector>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

class Velmor3DMesh;
class VelmorBrush;

class VelmorBrushInfo {
 public:
  int AllOneBaseBrush = 0;
  std::vector<std::string> BaseBrushCategoryInfo;
  std::vector<std::string> BaseBrushNameInfo;
  int AllOneBaseFallbackBrush = 0;
  std::vector<std::string> BaseFallbackBrushCategoryInfo;
  std::vector<std::string> BaseFallbackBrushNameInfo;
  int AllOneShadowBrush = 0;
  std::vector<int> ShadowBrushInfo;

  // Reads "BrushProperties". A child whose number (after "Brush") is not a group of the element
  // (negative, too large, or not a number) is logged with the file, line and element and skipped.
  int LoadBaseBrushInfoFromNode(xmlNode* node);
  // Reads "ShadowBrushProperties"; children numbered outside the array are logged and skipped.
  int LoadShadowBrushInfoFromNode(xmlNode* node);
  // Adds the "BrushProperties" child with one "BrushN" child per entry.
  int SaveBaseBrushInfoToNode(xmlNode* parent) const;
  int SaveShadowBrushInfoToNode(xmlNode* parent) const;
  // What a reader does when the element had no "ShadowBrushProperties": every shadow group
  // follows nothing.
  void DefaultShadowBrushInfo() {
    AllOneShadowBrush = 1;
    ShadowBrushInfo = {-1};
  }
  // Sizes the four base arrays to the mesh's groups (all empty) and the shadow array to as many
  // -1 entries, AllOneShadowBrush 1.
  void InitBrushInfo(int groups);
  // Copies the base (or shadow) half into another record, as the objects' clones do.
  void CloneBaseBrushInfo(VelmorBrushInfo& target) const;
  void CloneShadowBrushInfo(VelmorBrushInfo& target) const;

  // Paints the mesh from the recorded names (library brushes; the standard brush for a group
  // whose entry is empty or "*"), the base brushes and then the fallback ones. With `checkedBy`
  // named, a base brush the library does not have is reported to the serious-error log in that
  // caller's name: with one brush for all groups the groups are left as they are, per group the
  // group takes `missing` (the game's default brush) instead.
  int PaintFromNames(Velmor3DMesh& mesh, const std::string& checkedBy = "",
                     const std::shared_ptr<VelmorBrush>& missing = nullptr) const;
  // Records the brush's library category and name for the group, or for every group with -1, in
  // the base arrays or (fallback) the fallback ones; a brush the library does not know records
  // empty names.
  void RecordBrush(const std::shared_ptr<VelmorBrush>& brush, int group, bool fallback);
  // Paints every group again with the brush and the fallback brush it already holds.
  static void RepaintHeldBrushes(Velmor3DMesh& mesh);

  // Shadow-caster brushes are painted only with dynamic lighting on in the graphics settings and
  // both shader versions of the device at least 2.0.
  static bool ShadowBrushesWanted();
  // What a shadow group following base brush `base` is painted with: the game's shadow-caster
  // brush, unless the base brush's effect masks by alpha; then a clone of the base brush whose
  // stage-0 texture is loaded again with its alpha channel, so cut-out parts cast no shadow.
  static std::shared_ptr<VelmorBrush> ShadowBrushFor(const std::shared_ptr<VelmorBrush>& base);

  // A category or name that stands for no library brush.
  static bool IsNoBrush(const std::string& text) { return text.empty() || text == "*"; }
};
