// An area's baked light: its base mesh lightmapped beside the level, and the fallback brushes
// that carry the lightmap.

#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "engine/render/brushes/VelmorShadowEffects.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/lightmap/VelmorLightmapper.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/os/FileReplace.h"

namespace {

// Copies the baker's output over the destination (never writing through a link there).
bool CopyOver(const std::string& from, const std::string& to) {
  // The source is read whole before the destination is touched, so an unreadable source leaves an
  // earlier copy as it was.
  std::string bytes, error;
  if (!platform::os::ReadRegularFile(from, bytes)) {
    TDebugger::DebugLog("VelmorArea->GenerateLightmap:cannot read " + from, 1);
    return false;
  }
  if (!platform::os::ReplaceFile(to, bytes, &error)) {
    TDebugger::DebugLog("VelmorArea->GenerateLightmap:cannot write " + to + ": " + error, 1);
    return false;
  }
  return true;
}

}  // namespace

// Bakes BaseMesh, copies the mesh and picture into the folder under names built from the index,
// then points the brushes and the area at those copies. The result is 0 on success and on failure
// alike; a failure shows in the log.
int VelmorArea::GenerateLightmap(const std::string& folder, int index,
                                 const std::string& levelName) {
  if (!BaseMesh) {
    TDebugger::DebugLog("VelmorArea->GenerateLightmap:BaseMesh Is Null: area \"" + Name + "\"", 1);
    return 0;
  }
  VelmorLightmapper::DisableDiffusePass();
  // Paired with DestroyLights straight after the bake; a return added between the two would skip
  // that call.
  VelmorLightmapper::CreateLights();
  float x = 0, y = 0, z = 0;
  GetGlobalPosition(x, y, z);
  // Both names go in empty and are filled by the bake; they say where its output lies, and the
  // copies below read from there.
  std::string textureFile, meshFile;
  BaseMesh->GenerateLightmap(128, 128, 1, 0, 1, 1, textureFile, meshFile, x, y, z);
  VelmorLightmapper::DestroyLights();

  // Folder "Levels/Demo" and index 2 give "Levels/Demo/AreaLMMesh2.tvm" and
  // "Levels/Demo/AreaLightmap2.png".
  const std::string number = std::to_string(index);
  const std::string meshPath = folder + "/AreaLMMesh" + number + ".tvm";
  const std::string texturePath = folder + "/AreaLightmap" + number + ".png";
  // After a failed copy the brushes and BaseMeshFilenameAndPath keep their former values.
  if (!CopyOver(meshFile, meshPath) || !CopyOver(textureFile, texturePath)) return 0;
  // Baking the same index again writes to the same path, so a picture already loaded under that
  // name has to be read anew.
  if (VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get()) {
    engine->ForceablyReloadTexture(texturePath);
  }
  PutLightmapIntoBrushes(texturePath, index, levelName);
  // ReloadBaseMesh is given no path, so the new one must be stored before the call. The repaint
  // comes last so that it works on the reloaded mesh.
  BaseMeshFilenameAndPath = meshPath;
  ReloadBaseMesh(1);
  Repaint(1);
  return 0;
}

// Gives each base group that names a fallback brush a library entry of its own holding the
// lightmapped brush, and paints the group with it. Level "Demo", index 2 and group 0 lead to
// "Area2G0Fallback" under "Areas\Demo\".
int VelmorArea::PutLightmapIntoBrushes(const std::string& lightmapFile, int index,
                                       const std::string& levelName) {
  VelmorBrushObjectLibrary& library = VelmorBrushObjectLibrary::Main();
  const std::string path = "Areas\\" + levelName + "\\";
  for (std::size_t g = 0; g < BaseFallbackBrushNameInfo.size(); ++g) {
    // The category list may be shorter than the name list; a missing category reads as empty and
    // the group is skipped.
    const std::string& category =
        g < BaseFallbackBrushCategoryInfo.size() ? BaseFallbackBrushCategoryInfo[g] : "";
    const std::string& name = BaseFallbackBrushNameInfo[g];
    if (category.empty() || name.empty()) continue;
    const std::string entryName =
        "Area" + std::to_string(index) + "G" + std::to_string(g) + "Fallback";
    // An entry left by an earlier bake is used again, so baking twice adds no second one.
    VelmorLibrary::EntryPtr entry = library.FindTreeEntry(path, entryName);
    if (!entry) {
      VelmorLibrary::Node* levelCategory = library.GetCategoryFromLibrary(path);
      if (!levelCategory) {
        VelmorLibrary::Node* areas = library.GetCategoryFromLibrary("Areas\\");
        // Declared outside the inner block so that the new category stays held while the level's
        // category is inserted beneath it through the raw pointer.
        VelmorLibrary::NodePtr made;
        if (!areas) {
          made = library.InsertNewCategory(library.GetCategoryFromLibrary(""), "Areas");
          areas = made.get();
        }
        VelmorLibrary::NodePtr level = library.InsertNewCategory(areas, levelName);
        levelCategory = level.get();
      }
      entry = library.InsertNewObject(levelCategory, entryName, 1);
      if (!entry) continue;
    }
    auto brush =
        std::dynamic_pointer_cast<VelmorBrush>(library.GetObjectFromLibrary(category, name));
    if (!brush) continue;  // the library has logged its warning
    brush->LoadLightMap(lightmapFile);
    // The lightmap is loaded before the swap, so the brush given to the library already carries
    // it.
    library.SwapObject(*entry, *brush);
    PaintFallback(brush, static_cast<int>(g), 0);
  }
  return 0;
}

// With AllOneBaseBrush at 1 only the first brush is updated. The second loop bound covers an empty
// brush list: the count is then 1 but the size 0, and the loop does not run.
int VelmorArea::UpdateDynamicShadowmap() {
  if (!BaseMesh) return 0;
  const std::size_t n = AllOneBaseBrush == 1 ? 1 : BaseMesh->Brush.size();
  for (std::size_t i = 0; i < n && i < BaseMesh->Brush.size(); ++i) {
    if (BaseMesh->Brush[i]) BaseMesh->Brush[i]->UpdateDynamicShadowMap();
  }
  return Repaint(0);
}

int VelmorArea::UpdateShadow() {
  if (!BaseMesh || BaseMesh->Brush.empty() || !BaseMesh->Brush.front()) return 0;
  // A first brush without an effect has no type to name: nothing receives, nothing to say.
  const auto& effect = BaseMesh->Brush.front()->Effect;
  if (!effect) return 0;
  if (effect->GetBrushEffectType() == VelmorBrushEffect_ShadowMappingShadow::kType) {
    // The shader belongs to the effect class and not to one brush, so the matrix set here serves
    // each brush drawn with it.
    if (const auto& shader = VelmorBrushEffect_ShadowMappingShadow::SharedShader) {
      shader->SetEffectParamMatrix("LightVPMatrix",
                                   VelmorShadowMappingSystem::LightViewProjectionMatrix);
    }
  } else if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
    engine->AddToLog(
        "Warning: There are no other shader types which receive shadows! This Effect Type:" +
        std::to_string(effect->GetBrushEffectType()));
  }
  return 0;
}

// The cast gives null for an empty entry and for an object that is no area, so both are passed
// over.
int VelmorArea::UpdateShadows() {
  if (!VelmorGame::CurrentLevel) return 0;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    if (auto* area = dynamic_cast<VelmorArea*>(object.get())) area->UpdateShadow();
  }
  return 0;
}
