/*
 * Links rows of fields and buttons to coded slots through callbacks, so the same code serves
 * different menus. DropDown records the slot in the window's own variable, and MarkCode and Pick
 * then act on that slot, so it has to be set first.
 */
#include "ui/SlotEditor.h"

#include <QMenu>

#include "controls/Edit.h"
#include "controls/Popup.h"
#include "controls/RadioItems.h"
#include "controls/SpeedButton.h"
#include "controls/Tag.h"

namespace tarnel::ui {

using controls::Tag;

SlotEditor::SlotEditor(Setup setup, int& slot) : setup_(std::move(setup)), slot_(slot) {}

QString SlotEditor::Caption(int slot) const {
    return CodeCaption(setup_.read(slot));
}

QString SlotEditor::CodeCaption(quint32 code) const {
    if (const QAction* item = controls::FindItemWithCode(setup_.menu(), code)) {
        return controls::Caption(item);
    }
    // Padded with zeros to hexDigits: code 0x1A with 4 digits gives "001A".
    return QString("%1").arg(code, setup_.hexDigits, 16, QChar('0')).toUpper();
}

void SlotEditor::Show(int first) {
    for (std::size_t i = 0; i < setup_.fields.size(); ++i) {
        // With first 12, the field at i = 3 shows slot 15; its button gets Tag 15 and a hint with
        // 16.
        const int slot = first + static_cast<int>(i);
        setup_.fields[i]->SetText(Caption(slot));
        controls::SpeedButton* button = setup_.buttons[i];
        controls::SetTag(button, slot);
        if (!setup_.buttonHint.isEmpty()) {
            button->setStatusTip(setup_.buttonHint.arg(slot + 1));
        }
    }
}

void SlotEditor::DropDown(QWidget* button) {
    slot_ = static_cast<int>(Tag(button));
    // The slot the player reached for takes the keyboard, so that its keys act on it next.
    for (std::size_t i = 0; i < setup_.buttons.size(); ++i) {
        // Fields and buttons run in parallel, so the button's position finds its field.
        if (setup_.buttons[i] == button) {
            setup_.fields[i]->setFocus(Qt::MouseFocusReason);
        }
    }
    controls::PopupAt(setup_.menu(), button->mapToGlobal(QPoint(0, button->height())));
}

void SlotEditor::MarkCode() {
    const quint32 code = setup_.read(slot_);
    controls::ForEachMenuItem(setup_.menu(), [code](QAction* item) {
        controls::SetChecked(item, controls::TagMatchesCode(Tag(item), code));
    });
}

void SlotEditor::Pick(const QAction* item) {
    setup_.write(slot_, static_cast<quint32>(Tag(item)));
}

}  // namespace tarnel::ui
