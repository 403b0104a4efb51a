/*
 * Carries macros between TTarnels and the widgets handed over in Setup, and keeps the macro items
 * of two menus captioned by the labels. ShowSelected and ShowChanged fill the fields from the
 * model and Typed reads them back; nothing here writes to the model. The chosen colour lives in
 * the palette menu's Tag, shared by showing, picking and Typed. items_ holds the Edit > Macros
 * items first and the hotkey items kMacroCount places later, and BuildItems has to fill it before
 * RenameItems runs.
 */
#include "ui/MacroEditor.h"

#include <QMenu>
#include <QPalette>
#include <QStringList>

#include "controls/Edit.h"
#include "controls/RadioItems.h"
#include "controls/SpinEdit.h"
#include "controls/Tag.h"
#include "model/HotKeyCode.h"
#include "model/MacroOrder.h"
#include "ui/Codec.h"
#include "ui/MenuTables.h"
#include "ui/Palette.h"

namespace tarnel::ui {

using controls::SetTag;
using controls::Tag;

MacroEditor::MacroEditor(Setup setup) : setup_(std::move(setup)) {}

QString MacroEditor::Caption(const std::string& label) {
    return label.empty() ? QString(kEmptyMacroCaption) : FromAnsi(label);
}

// The selector counts from 1 and the model from 0: 1 gives 0, 120 gives 119, and 0 gives -1, which
// callers must check for.
int MacroEditor::Selected() const {
    return setup_.selector->Value() - 1;
}

TMacro MacroEditor::Typed() const {
    TMacro macro;
    // Cut after the conversion, so the capacity counts stored characters, not those of the
    // QString.
    macro.Label = ToAnsi(setup_.label->text()).substr(0, TMacro::kLabelCapacity);
    for (int k = 0; k < TMacro::kLineCount; ++k) {
        macro.Lines[k] = ToAnsi(setup_.lines[k]->text()).substr(0, TMacro::kLineCapacity);
    }
    // The record has one byte for the colour, so only the Tag's low eight bits are kept: 19 stays
    // 19, 256 would become 0.
    macro.Color = static_cast<std::uint8_t>(Tag(&setup_.palette()) & 0xFF);
    return macro;
}

void MacroEditor::ShowSelected(const TTarnels& opts) {
    // Anything that goes wrong while showing is swallowed, as for a number out of range.
    try {
        const int index = Selected();
        if (index < 0 || index >= TTarnels::kMacroCount) {
            return;
        }
        const TMacro macro = opts.GetMacro(index);
        setup_.label->SetText(FromAnsi(macro.Label));
        for (int k = 0; k < TMacro::kLineCount; ++k) {
            setup_.lines[k]->SetText(FromAnsi(macro.Lines[k]));
        }
        // The Tag takes the stored colour even when it lies outside the palette. ShowColor then
        // leaves the label as it is, and Typed still returns the stored value.
        SetTag(&setup_.palette(), macro.Color);
        ShowColor(macro.Color);
    } catch (...) {
    }
}

void MacroEditor::ShowChanged(const TTarnels& opts, const Shown& shown) {
    if (shown.Before == nullptr) {
        // As File > Import shows macro 1: shown afresh even where the selector named it already.
        setup_.selector->SetValue(shown.Index + 1);
        ShowSelected(opts);
        return;
    }
    const auto inRange = [](int index) { return index >= 0 && index < TTarnels::kMacroCount; };
    const int shownIndex = Selected();
    // Both indexes are used to fetch a macro below, so either one out of range leaves the fields
    // and the selector alone.
    if (!inRange(shownIndex) || !inRange(shown.Index)) {
        return;
    }
    // Taken before the selector moves, which shows the model's macro in every field.
    const QString label = setup_.label->text();
    QStringList lines;
    for (const controls::Edit* line : setup_.lines) {
        lines << line->text();
    }
    const qint64 color = Tag(&setup_.palette());
    setup_.selector->SetValue(shown.Index + 1);

    // The indexes can differ. If macro 4 has moved to 9, the fields are compared with macro 4 of
    // the earlier record and refilled from macro 9 of opts.
    const TMacro before = TTarnels::MacroIn(*shown.Before, shownIndex);
    const TMacro after = opts.GetMacro(shown.Index);
    const auto show = [](controls::Edit* field, const QString& typed, const std::string& was,
                         const std::string& now) {
        // If the label was "Heal" and is now "Heal all", a field reading "Heal" becomes "Heal
        // all", while one reading "Heal me" was typed in and stays.
        const QString text = typed == FromAnsi(was) ? FromAnsi(now) : typed;
        // Set only when it differs: setting a field moves its cursor to the start.
        if (field->text() != text) {
            field->SetText(text);
        }
    };
    show(setup_.label, label, before.Label, after.Label);
    for (int k = 0; k < TMacro::kLineCount; ++k) {
        show(setup_.lines[k], lines[k], before.Lines[k], after.Lines[k]);
    }
    // Judged as the texts are: a colour picked but not yet kept survives the change.
    const qint64 shownColor = color == before.Color ? after.Color : color;
    SetTag(&setup_.palette(), shownColor);
    ShowColor(static_cast<int>(shownColor));
}

void MacroEditor::ShowColor(int index) {
    if (index < 0 || index >= kPaletteSize) {
        return;
    }
    const PaletteColor& color = MacroPalette[index];
    QPalette palette = setup_.label->palette();
    // A disabled label keeps the grey that reads on its background.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, QColor(color.r, color.g, color.b));
    }
    setup_.label->setPalette(palette);
}

void MacroEditor::MarkColor() {
    QMenu& menu = setup_.palette();
    for (QAction* item : menu.actions()) {
        // Sets every item, so the earlier check goes away; a colour that no item carries leaves
        // them all unchecked.
        controls::SetChecked(item, Tag(item) == Tag(&menu));
    }
}

void MacroEditor::PickColor(QAction* item) {
    ShowColor(static_cast<int>(Tag(item)));
    SetTag(&setup_.palette(), Tag(item));
    controls::SetChecked(item, true);
}

void MacroEditor::BuildItems(
    const TTarnels& opts, std::span<QMenu* const> editPages, std::span<QMenu* const> hotKeyPages,
    const std::function<void(QAction* editItem, QAction* hotKeyItem)>& connect) {
    for (int i = 0; i < TTarnels::kMacroCount; ++i) {
        // Integer division finds the page: the macro at index kPageSize is the first on the second
        // page. Both spans must reach the last macro's page.
        QMenu* editPage = editPages[static_cast<std::size_t>(i / TMacroOrder::kPageSize)];
        QMenu* hotKeyPage = hotKeyPages[static_cast<std::size_t>(i / TMacroOrder::kPageSize)];
        const QString caption = Caption(opts.GetMacro(i).Label);
        auto* a = new QAction(caption, editPage);
        auto* b = new QAction(caption, hotKeyPage);
        SetTag(a, i);
        SetTag(b, MacroHotKey(i));
        controls::MakeRadioItem(editPage, a, 1);
        controls::MakeRadioItem(hotKeyPage, b, 1);
        // Called once the Tags are set and before the items join their menus.
        connect(a, b);
        items_[static_cast<std::size_t>(i)] = a;
        items_[static_cast<std::size_t>(TTarnels::kMacroCount + i)] = b;
        editPage->addAction(a);
        hotKeyPage->addAction(b);
    }
}

void MacroEditor::FreeItems() {
    for (int i = TTarnels::kMacroCount - 1; i >= 0; --i) {
        for (const int item : {i, TTarnels::kMacroCount + i}) {
            // Deleting a QAction also takes it out of its menu. The null afterwards lets FreeItems
            // run twice, and Item then tells that none are made. Building again without this step
            // would leave the old items in the menus.
            delete items_[static_cast<std::size_t>(item)];
            items_[static_cast<std::size_t>(item)] = nullptr;
        }
    }
}

void MacroEditor::RenameItems(const TTarnels& opts) {
    for (int i = 0; i < TTarnels::kMacroCount; ++i) {
        const QString caption = Caption(opts.GetMacro(i).Label);
        // The items must exist here: no pointer is tested for null.
        items_[static_cast<std::size_t>(i)]->setText(caption);
        items_[static_cast<std::size_t>(TTarnels::kMacroCount + i)]->setText(caption);
    }
}

}  // namespace tarnel::ui
