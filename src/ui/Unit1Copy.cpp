// File > Copy from Character: chosen parts of another character file into the open one.
#include <QFileInfo>
#include <QStatusBar>

#include <algorithm>
#include <iterator>

#include "controls/ExceptionGuard.h"
#include "controls/Modal.h"
#include "discovery/Discovery.h"
#include "model/CopyParts.h"
#include "ui/CharacterEdit.h"
#include "ui/Codec.h"
#include "ui/CopyUnit.h"
#include "ui/KeptVersions.h"
#include "ui/Unit1.h"
#include "ui_Unit1.h"

namespace tarnel::ui {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    return a == b || QFileInfo(FromPath(a)) == QFileInfo(FromPath(b));
}

}  // namespace

void TForm1::ConnectCopyHandlers() {
    controls::GuardedConnect(ui_->CopyfromCharacter1, &QAction::triggered, this,
                             [this] { CopyfromCharacter1Click(); });
}

void TForm1::CopyfromCharacter1Click() {
    // The game folder's files listed afresh, as File > Open would list them now: a character
    // made since start-up is the one a player most likely wants to set up.
    std::vector<TCopySource> sources;
    for (const discovery::OptFileEntry& entry :
         discovery::ListOptFiles(gameFolder_, discovery::ProgramFolder())) {
        if (!SameFile(entry.Path, Opts->FileName())) {
            sources.push_back({entry.Path, FromAnsi(entry.Caption)});
        }
    }
    // Then the open character's own versions, kept before its saves.
    std::ranges::move(KeptVersionSources(*Opts), std::back_inserter(sources));
    TCopyBox box(std::move(sources), FromPath(gameFolder_), this);
    if (controls::RunModal(box) != QDialog::Accepted || box.Source() == nullptr ||
        !box.Parts().Any()) {
        return;
    }
    const TCopySource source = *box.Source();
    const TCopyParts parts = box.Parts();
    // Every editor shows what the model now holds. The macro editor stays at its number: it
    // shows the copied macro afresh, or, when the macros were not copied, keeps what the player
    // typed and has not kept.
    const int shown = macros_.Selected();
    if (parts.Macros) {
        nextShown_ = MacroEditor::Shown{.Index = std::clamp(shown, 0, TTarnels::kMacroCount - 1)};
    }
    bool copied = false;
    Push(TCharacterEdit::Make(*Opts, "Copy from Character",
                              [&] { copied = CopyPartsFrom(*Opts, source, parts); }));
    if (!copied) {
        return;  // a kept version refused, as its error box has said
    }
    ShowStatus("Copied " + PartsText(parts) + " from " + source.Caption);
}

}  // namespace tarnel::ui
