#pragma once
// The tutorial's pointing arrow on the HUD: one of four bouncing object indicators of the HUD
// interface, placed beside a HUD button by the level script's highlight calls. Its state is saved
// with the tutorial, so that a reloaded tutorial shows the arrow where it was. Class-wide only.

#include <memory>

class VelmorGUIObjectIndicator;
typedef struct _xmlNode xmlNode;
namespace velmor::xml {
struct XmlElementText;
}

class VelmorHUDIndicator {
 public:
  VelmorHUDIndicator() = delete;

  static constexpr int INDICATORSTATE_DISABLED = 0;
  static constexpr int INDICATORSTATE_LEFT = 1;
  static constexpr int INDICATORSTATE_RIGHT = 2;
  static constexpr int INDICATORSTATE_UP = 3;
  static constexpr int INDICATORSTATE_DOWN = 4;

  // The HUD's "HUDLeftIndicator" ... "HUDDownIndicator", found by the HUD with its buttons.
  inline static std::shared_ptr<VelmorGUIObjectIndicator> LeftIndicator;
  inline static std::shared_ptr<VelmorGUIObjectIndicator> RightIndicator;
  inline static std::shared_ptr<VelmorGUIObjectIndicator> UpIndicator;
  inline static std::shared_ptr<VelmorGUIObjectIndicator> DownIndicator;
  inline static int State = INDICATORSTATE_DISABLED;
  inline static int PosX = 0, PosY = 0;
  // The arrow's travel box (the indicator's BoxWidth and BoxHeight).
  inline static int Width = 0, Height = 0;

  static int Disable();
  static int Restore();
  // Places an arrow beside the box at (x, y) of that width: on its left when there is room,
  // else on its right; nothing (a serious-error line) when neither fits the screen.
  static int SetIndicator(int x, int y, int width, int height);
  static int SaveToNode(velmor::xml::XmlElementText& node);
  static int LoadFromNode(const xmlNode* node);

  static int HighlightEndTurnButton();
  static int HighlightMoveButton();
  static int HighlightTurnButton();
  static int HighlightInventoryButton();
  static int HighlightUseButton();
  static int HighlightRunButton();
  static int HighlightWalkButton();
  static int HighlightDuckButton();
  static int HighlightProneButton();
  static int HighlightAimedShotButton();
  static int HighlightSnapShotButton();
  static int HighlightAutoShotButton();
  static int HighlightMeleeAttackButton();
  static int HighlightPassiveAttackButton();
  static int HighlightPassiveDefendButton();
  static int HighlightNextUnitButton();
  static int HighlightPreviousUnitButton();
};
