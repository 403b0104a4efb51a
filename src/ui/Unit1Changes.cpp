// File > Changes and the details of the question before saving over another program's change:
// what a save will change, item by item; and File > History: what differs from each kept
// version, and parts of one restored.
#include <QMenu>

#include <algorithm>
#include <utility>
#include <vector>

#include "controls/ExceptionGuard.h"
#include "controls/Modal.h"
#include "model/Changes.h"
#include "model/CopyParts.h"
#include "model/History.h"
#include "ui/ChangesText.h"
#include "ui/ChangesUnit.h"
#include "ui/CharacterEdit.h"
#include "ui/Codec.h"
#include "ui/CopyUnit.h"
#include "ui/HistoryUnit.h"
#include "ui/KeptVersions.h"
#include "ui/Unit1.h"
#include "ui_Unit1.h"

namespace tarnel::ui {

namespace {

// Codes named as the hotkey page and the skill fields show them.
SlotCaptions CaptionsOf(const SlotEditor& hotKeys, const SlotEditor& skills) {
    return {.HotKey = [&hotKeys](quint32 code) { return hotKeys.CodeCaption(code); },
            .Skill = [&skills](quint32 code) { return skills.CodeCaption(code); }};
}

}  // namespace

void TForm1::ConnectChangesHandlers() {
    Changes1 = new QAction("C&hanges...", this);
    Changes1->setObjectName("Changes1");
    Changes1->setEnabled(false);
    // Below the designed file commands, before the separator that follows them.
    const QList<QAction*> items = ui_->File1->actions();
    const qsizetype close = items.indexOf(ui_->Close1);
    ui_->File1->insertAction(close + 1 < items.size() ? items[close + 1] : nullptr, Changes1);
    controls::GuardedConnect(Changes1, &QAction::triggered, this, [this] { Changes1Click(); });

    // Below Changes: what differs from a save before, where Changes tells what the next writes.
    History1 = new QAction("His&tory...", this);
    History1->setObjectName("History1");
    History1->setEnabled(false);
    const QList<QAction*> withChanges = ui_->File1->actions();
    const qsizetype changes = withChanges.indexOf(Changes1);
    ui_->File1->insertAction(changes + 1 < withChanges.size() ? withChanges[changes + 1] : nullptr,
                             History1);
    controls::GuardedConnect(History1, &QAction::triggered, this, [this] { History1Click(); });
}

void TForm1::Changes1Click() {
    TChangesBox box(FromFileName(Opts->FileName()),
                    ChangeLines(PlayerChanges(*Opts), CaptionsOf(hotKeys_, skills_)), this);
    controls::RunModal(box);
}

void TForm1::History1Click() {
    std::vector<THistoryVersion> versions;
    for (const KeptVersion& kept : ListVersions(HistoryFolder(), Opts->FileName())) {
        versions.push_back({.Kept = KeptTime(kept.Time), .Read = ReadVersion(kept.Path)});
    }
    THistoryBox box(FromFileName(Opts->FileName()), std::move(versions), Opts->Data(),
                    CaptionsOf(hotKeys_, skills_), this);
    if (controls::RunModal(box) != QDialog::Accepted || box.Chosen() == nullptr ||
        !box.Parts().Any()) {
        return;
    }
    const THistoryVersion& version = *box.Chosen();
    const TCopyParts parts = box.Parts();
    // As Copy from Character: the macro editor shows the restored macro at its number, or,
    // when the macros stay, keeps what the player typed and has not kept.
    if (parts.Macros) {
        nextShown_ = MacroEditor::Shown{
            .Index = std::clamp(macros_.Selected(), 0, TTarnels::kMacroCount - 1)};
    }
    Push(TCharacterEdit::Make(*Opts, "Restore Version",
                              [&] { Opts->TakeItems(version.Read.Record, ChosenItems(parts)); }));
    ShowStatus("Restored " + PartsText(parts) + " from the version kept " + version.Kept +
               "; File > Save writes them");
}

QString TForm1::SaveQuestionDetails() {
    return ui::SaveQuestionDetails(OtherProgramChanges(*Opts), PlayerChanges(*Opts),
                                   CaptionsOf(hotKeys_, skills_));
}

}  // namespace tarnel::ui
