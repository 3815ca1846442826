#pragma once
// The GUI's per-step driver and its drawing entry: once a game step Update runs the class-wide
// updates of every GUI class in a fixed order (auto-fades, open and close timers, overlays,
// inherited coordinates, the gadgets that shield the world from the mouse, then the hotspots,
// whose callbacks run last); RenderAllGadgets draws every interface into the GUI surface when the
// low-level GUI redraws it. The gadget factory builds gadgets from interface XML.

#include <memory>
#include <string>

typedef struct _xmlNode xmlNode;
class VelmorGUIGadget;
class VelmorInterface;

class VelmorGUISystem {
 public:
  static constexpr int COLOR_RED = 1;
  static constexpr int COLOR_BLUE = 2;
  static constexpr int COLOR_MUSTARD = 3;
  static constexpr int COLOR_BEIGE = 4;
  static constexpr int COLOR_KHAKI = 5;
  static constexpr int COLOR_GREEN = 6;
  static constexpr int COLOR_LIME = 7;
  static constexpr int COLOR_BLACK = 8;
  static constexpr int COLOR_WHITE = 9;

  // ---- Interfaces and gadgets ----
  // `delta` is the fixed game step, 0 while the game is paused.
  static int Update(float delta);
  // The low-level GUI's draw-every-gadget callback: the number of interfaces drawn.
  static int RenderAllGadgets();
  // Creates the element's "Child" elements, depth-first in document order, each with its kind's
  // reader; an unknown or missing "GadgetType" is logged with the file and line and skipped with
  // its children.
  static int CreateGadgetsFromNode(const xmlNode* element, VelmorGUIGadget* parent, void* tree,
                                   void* treeNode, VelmorInterface* layout);
  // One gadget from its element by the element's "GadgetType" (its children are not read); none
  // for a tooltip, a slot's own item or a kind not known (logged as CreateGadgetsFromNode does).
  static std::shared_ptr<VelmorGUIGadget> CreateGadgetFromNode(const xmlNode* element,
                                                               VelmorGUIGadget* parent, void* tree,
                                                               void* treeNode,
                                                               VelmorInterface* layout);
  // A gadget kind's reader: the gadget its element describes, made in the layout under the parent
  // (the last two are the developer tree view's, unused in the game).
  using GadgetReader = std::shared_ptr<VelmorGUIGadget> (*)(VelmorInterface* layout,
                                                            const xmlNode* element,
                                                            VelmorGUIGadget* parent, void* tree,
                                                            void* treeNode);
  // Makes the factory read elements whose "GadgetType" is `name` with `reader`: the kinds a program
  // adds to the toolkit's own, registered at its start-up. A null reader makes a kind the factory
  // skips without a word (one whose element belongs to another gadget's reader). A name already
  // known takes the new reader. Registrations outlive the class-wide resets, as code does.
  static void RegisterGadgetType(const std::string& name, GadgetReader reader);

  // The interface file being read (named in the factory's log lines).
  inline static std::string LoadingFile;
};
