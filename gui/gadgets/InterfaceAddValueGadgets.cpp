// The interface's Add operations of the value, list and tab kinds: each makes its gadget through
// the kind's own creation function in this interface.

#include "gui/gadgets/VelmorGUICheckbox.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/gadgets/VelmorGUIProgressBar.h"
#include "gui/gadgets/VelmorGUITabber.h"
#include "gui/gadgets/VelmorGUITextArea.h"
#include "gui/system/VelmorInterface.h"

// Turns calls on the interface into gadgets: each method passes the interface itself as the first
// argument, then its own arguments, and hands back the result as a base-class pointer. Nothing is
// stored or checked on the way, so a null parent, an empty caption or a negative size reaches the
// creation function just as the caller gave it. A caller that needs members of the concrete kind
// has to cast the result.
std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddInputBox(const std::string& caption, int x,
                                                              int y, int w,
                                                              VelmorGUIGadget* parent) {
  return VelmorGUIInputbox::create(this, caption, x, y, w, parent);
}

std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddTabber(int x, int y, VelmorGUIGadget* parent) {
  return VelmorGUITabber::create(this, x, y, parent);
}

std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddCheckBox(const std::string& caption, int x,
                                                              int y, int w,
                                                              VelmorGUIGadget* parent) {
  return VelmorGUICheckbox::create(this, caption, x, y, w, parent);
}

std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddListBox(int x, int y, int w, int h,
                                                             VelmorGUIGadget* parent) {
  return VelmorGUIListbox::create(this, x, y, w, h, parent);
}

std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddProgressBar(int x, int y, int w, int h,
                                                                 float percentage,
                                                                 VelmorGUIGadget* parent) {
  // The cast cuts the fraction off toward zero instead of rounding, so 49.9 is passed on as 49 and
  // 0.5 as 0.
  return VelmorGUIProgressBar::create(this, x, y, w, h, static_cast<int>(percentage), parent);
}

std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddSlider(int x, int y, int w, int h, int min,
                                                            int max, int value,
                                                            VelmorGUIGadget* parent) {
  // The slider is made through CreateInt, as the range and the start value are whole numbers here;
  // min, max and value are passed on in that order without a check that value lies between them.
  return VelmorGUISlider::CreateInt(this, x, y, w, h, min, max, value, parent);
}

std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddTextArea(const std::string& caption, int x,
                                                              int y, int w, int h,
                                                              VelmorGUIGadget* parent) {
  return VelmorGUITextArea::create(this, caption, x, y, w, h, parent);
}
