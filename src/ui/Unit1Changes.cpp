// File > Changes and the details of the question before saving over another program's change:
// what a save will change, item by item.
#include <QMenu>

#include "controls/ExceptionGuard.h"
#include "controls/Modal.h"
#include "model/Changes.h"
#include "ui/ChangesText.h"
#include "ui/ChangesUnit.h"
#include "ui/Codec.h"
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
}

void TForm1::Changes1Click() {
    TChangesBox box(FromFileName(Opts->FileName()),
                    ChangeLines(PlayerChanges(*Opts), CaptionsOf(hotKeys_, skills_)), this);
    controls::RunModal(box);
}

QString TForm1::SaveQuestionDetails() {
    return ui::SaveQuestionDetails(OtherProgramChanges(*Opts), PlayerChanges(*Opts),
                                   CaptionsOf(hotKeys_, skills_));
}

}  // namespace tarnel::ui
