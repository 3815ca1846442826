#pragma once
// One playable scenario: the level to load and the script that binds its events, the scripts run
// when it is loaded and when it starts, the start cutscene, the music, how it is won, the mission
// that follows, whether the squad's inventories carry over, and the difficulty with its damage
// factors. The game holds one current mission, which owns the current level.
//
// Mission files come from mods and saved games as well as from the game, so every script they name
// is taken only as a path inside the game's data (no absolute path, no ".."), and names of soldiers
// are stored as attribute values (a name need not be a valid XML element name).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorScriptableObject.h"

struct _xmlNode;
typedef struct _xmlNode xmlNode;

class VelmorLevel;
class VelmorLoadedMusic;
class VelmorStreamingMusic;

class VelmorMission : public VelmorScriptableObject {
 public:
  static constexpr int WINCONDITION_ALLOPPONENTSDEAD = 1;
  static constexpr int WINCONDITION_SCRIPT = 2;
  static constexpr int DIFFICULTYLEVEL_EASY = 0;
  static constexpr int DIFFICULTYLEVEL_NORMAL = 1;
  static constexpr int DIFFICULTYLEVEL_HARD = 2;

  VelmorMission() = default;
  ~VelmorMission() override;
  VelmorMission(const VelmorMission&) = delete;
  VelmorMission& operator=(const VelmorMission&) = delete;

  std::string Name;
  std::string LevelFile;
  std::string AccompanyingScriptFile;
  std::shared_ptr<VelmorLevel> Level;
  std::string OnLoadScript;
  std::string OnStartScript;
  std::string OnStartCutscene;
  std::string NextMissionFile;
  std::string MusicFilename;
  std::shared_ptr<VelmorStreamingMusic> Music;
  std::shared_ptr<VelmorLoadedMusic> LoadedMusic;
  int RetainInventory = 0;
  std::vector<std::string> DoNotRetainList;
  int WinConditions = 0;
  std::string WinConditionScript;
  int DifficultyLevel = 0;
  std::array<float, 3> DifficultyLevelDamageReceivedModifiers{1.0f, 1.25f, 1.5f};
  std::array<float, 3> DifficultyLevelDamageDealtModifiers{1.0f, 0.8f, 0.667f};
  int Started = 0;

  // The mission of a mission file (archives first), or null when the file is missing or does not
  // parse (logged).
  static std::shared_ptr<VelmorMission> ImportFromFile(const std::string& path);
  // The mission an element describes; any element name is accepted. A scripted win condition's
  // script runs at once in the main machine (RunWinScript).
  static std::shared_ptr<VelmorMission> CreateFromNode(const xmlNode* element);
  // The same without running anything: a saved game reads its mission before it decides whether
  // it can be loaded at all, and a refused one must leave the running game untouched.
  static std::shared_ptr<VelmorMission> ReadFromNode(const xmlNode* element);
  // Runs the win script, when the mission has one, in the main script machine.
  void RunWinScript() const;
  // Writes the mission's attributes and children onto the element.
  int SaveToNode(xmlNode* element) const;

  int SetDifficultyLevel(int level);
  int GetDifficultyLevel() const { return DifficultyLevel; }

  // Loads `folder` + LevelFile with the level's script; with scripted win conditions the win script
  // then runs in the level's script machine. The level, or null.
  std::shared_ptr<VelmorLevel> LoadLevel(const std::string& folder);
  int TriggerOnLoadScript();
  int Start();
  int Resume();
  int Destroy() override;
  int Instantiate(int flag);
  int PreloadResources(int flag);
  int LoadMusic();
  // 1 when the mission is won, else 0.
  int CheckVictoryConditions();
  int IsLastMission() const { return NextMissionFile.empty() ? 1 : 0; }
  std::string GetNextMission() const { return NextMissionFile; }
};
