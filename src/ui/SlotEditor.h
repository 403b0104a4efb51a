#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <span>

class QAction;
class QMenu;
class QWidget;

namespace tarnel::controls {
class Edit;
class SpeedButton;
}  // namespace tarnel::controls

namespace tarnel::ui {

// The drop-down editing of a row of slots that each hold a code picked from a popup menu: the
// hotkey slots of a page and the skill slots. Each slot shows as a read-only field with a
// drop-down button whose Tag is the slot's number; the menu's items carry codes as their Tags.
class SlotEditor {
  public:
    struct Setup {
        std::span<controls::Edit* const> fields;
        std::span<controls::SpeedButton* const> buttons;
        std::function<QMenu&()> menu;  // built on first need
        std::function<quint32(int slot)> read;
        // The model's word that it changed shows the pick.
        std::function<void(int slot, quint32 code)> write;
        int hexDigits = 0;   // of a code no menu item carries
        QString buttonHint;  // "%1" is the slot's number from 1; empty: no hint set
    };
    // slot is the window's field that records the slot whose button was pressed last.
    SlotEditor(Setup setup, int& slot);

    // The caption of the first item, depth first, that carries the slot's code, '&' marks
    // included; otherwise the code in upper-case hexadecimal.
    QString Caption(int slot) const;
    // The same for a code, whichever slot holds it.
    QString CodeCaption(quint32 code) const;
    // Shows the slots from first on in the fields and gives each button its slot.
    void Show(int first);
    // Records the button's slot, gives its field the focus and pops the menu up at the button's
    // bottom-left corner.
    void DropDown(QWidget* button);
    // Marks the items that carry the recorded slot's code.
    void MarkCode();
    // Writes the picked item's code into the recorded slot.
    void Pick(const QAction* item);

  private:
    Setup setup_;
    int& slot_;
};

}  // namespace tarnel::ui
