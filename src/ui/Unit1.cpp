#include "ui/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QStatusBar>
#include <QUndoStack>

#include <algorithm>

#include "controls/Colours.h"
#include "controls/DesignedFont.h"
#include "controls/Dialogs.h"
#include "controls/Edit.h"
#include "controls/ExceptionGuard.h"
#include "controls/HintTracker.h"
#include "controls/ItemEnabled.h"
#include "controls/MenuStyle.h"
#include "controls/OnScreen.h"
#include "controls/RadioItems.h"
#include "controls/Tag.h"
#include "discovery/Discovery.h"
#include "discovery/SystemFacade.h"
#include "model/Backup.h"
#include "ui/AboutUnit.h"
#include "ui/CharacterEdit.h"
#include "ui/Codec.h"
#include "ui/Glyphs.h"
#include "ui/KeptVersions.h"
#include "ui/Palette.h"
#include "ui/ProgramIcon.h"
#include "ui_Unit1.h"

namespace tarnel::ui {

namespace {

using controls::GuardedConnect;
using controls::SetItemEnabled;
using controls::ShowInformation;

QColor ToQColor(const PaletteColor& color) {
    return {color.r, color.g, color.b};
}

void SetBase(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
}

// A fixed background takes fixed text colours that read on it: the desktop's text colour is
// chosen for the desktop's own background, and a dark theme's would be pale on the beige.
void SetFixedColors(QWidget* widget, const PaletteColor& base, const PaletteColor& text,
                    const PaletteColor& disabledText) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, ToQColor(base));
    palette.setColor(QPalette::Active, QPalette::Text, ToQColor(text));
    palette.setColor(QPalette::Inactive, QPalette::Text, ToQColor(text));
    palette.setColor(QPalette::Disabled, QPalette::Text, ToQColor(disabledText));
    widget->setPalette(palette);
}

// The controls of a container, by kind, in creation order.
template <typename T>
QList<T*> Direct(QWidget* container) {
    return container->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

TForm1::TForm1(const AboutBoxFactory& makeAboutBox, QWidget* parent)
    : QMainWindow(parent),
      makeAboutBox_(makeAboutBox),
      ui_([this] {
          auto form = std::make_unique<Ui::TForm1>();
          form->setupUi(this);
          return form;
      }()),
      macroLines_{ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit5},
      hotKeyFields_{ui_->Edit8,  ui_->Edit9,  ui_->Edit10, ui_->Edit11, ui_->Edit12,
                    ui_->Edit13, ui_->Edit14, ui_->Edit15, ui_->Edit16, ui_->Edit17},
      hotKeyButtons_{ui_->SpeedButton2,  ui_->SpeedButton3, ui_->SpeedButton4, ui_->SpeedButton5,
                     ui_->SpeedButton6,  ui_->SpeedButton7, ui_->SpeedButton8, ui_->SpeedButton9,
                     ui_->SpeedButton10, ui_->SpeedButton11},
      skillFields_{ui_->Edit18, ui_->Edit19, ui_->Edit20, ui_->Edit21, ui_->Edit22,
                   ui_->Edit23, ui_->Edit24, ui_->Edit25, ui_->Edit26, ui_->Edit27},
      skillButtons_{ui_->SpeedButton12, ui_->SpeedButton13, ui_->SpeedButton14, ui_->SpeedButton15,
                    ui_->SpeedButton16, ui_->SpeedButton17, ui_->SpeedButton18, ui_->SpeedButton19,
                    ui_->SpeedButton20, ui_->SpeedButton21},
      editMacroPages_{ui_->Page11, ui_->Page21, ui_->Page31, ui_->Page41, ui_->Page51,
                      ui_->Page61, ui_->Page71, ui_->Page81, ui_->Page91, ui_->Page101},
      macros_({.selector = ui_->SpinEdit1,
               .label = ui_->Edit6,
               .lines = macroLines_,
               .palette = [this]() -> QMenu& { return PaletteMenu(); }}),
      hotKeys_({.fields = hotKeyFields_,
                .buttons = hotKeyButtons_,
                .menu = [this]() -> QMenu& { return HotKeyMenu(); },
                .read = [this](int slot) { return Opts->GetHotKey(slot); },
                .write =
                    [this](int slot, quint32 code) {
                        Push(TCharacterEdit::Make(*Opts,
                                                  QString("Hotkey Page %1, Slot %2")
                                                      .arg(slot / kHotKeysPerPage + 1)
                                                      .arg(slot % kHotKeysPerPage + 1),
                                                  [&] { Opts->SetHotKey(slot, code); }));
                    },
                .hexDigits = 8,
                .buttonHint = "Hotkey #%1"},
               HotKeySlot),
      skills_(
          {.fields = skillFields_,
           .buttons = skillButtons_,
           .menu = [this]() -> QMenu& { return SkillMenu(); },
           .read = [this](int slot) { return quint32{Opts->GetSkill(slot)}; },
           .write =
               [this](int slot, quint32 code) {
                   Push(TCharacterEdit::Make(*Opts, QString("Skill Button %1").arg(slot + 1), [&] {
                       Opts->SetSkill(slot, static_cast<std::uint16_t>(code & 0xFFFF));
                   }));
               },
           .hexDigits = 4,
           .buttonHint = {}},
          SkillSlot) {
    // A fixed frame on Windows too, as the About box and the Copy dialog have: without it the
    // frame has sizing borders, and Wine maximises it from its title bar.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // A fixed window: the client area holds the controls at their given places, 517 x 285
    // with the status bar.
    ui_->ClientArea->setFixedSize(517, 266);
    ui_->StatusBar1->setFixedHeight(19);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(184, 109);
    // At large scales the designed place can leave the window partly off the screen.
    controls::KeepFullyVisible(this);
    // The controls take the font the pixel layout was drawn for (the client area has it from
    // when it is made, so its controls start in it); the menus keep the system's.
    ui_->StatusBar1->setFont(controls::DesignedFont());
    // The application's icon when start-up has set one, so the pictures are decoded once.
    setWindowIcon(QApplication::windowIcon().isNull() ? ProgramIcon() : QApplication::windowIcon());

    for (controls::Edit* field :
         {ui_->Edit6, ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit5}) {
        SetFixedColors(field, kMacroFieldBackground, kMacroFieldText, kMacroFieldDisabledText);
    }
    for (QWidget* sheet : {ui_->TabSheet1, ui_->TabSheet2, ui_->TabSheet3}) {
        for (controls::Edit* field : Direct<controls::Edit>(sheet)) {
            SetBase(field, palette().color(QPalette::Button));
            // A few names are wider than their field; the tooltip shows them whole.
            field->SetWholeTextTip(true);
            controls::KeepToolTipColours();
        }
    }
    for (int slot = 0; slot < TTarnels::kSkillCount; ++slot) {
        controls::SetTag(skillButtons_[slot], slot);
    }

    OpenDialog1 = {.Title = "Load Macros to File",
                   .Filter = "Tarnel Character Macro File|*.tnm",
                   .DefaultExt = "tnm",
                   .ForSave = false,
                   .MustExist = true,
                   .Resizable = false};
    SaveDialog1 = {.Title = "Save Macros to File",
                   .Filter = "Tarnel Character Macro File|*.tnm",
                   .DefaultExt = "tnm",
                   .ForSave = true,
                   .MustExist = false,
                   .Resizable = true};
    OpenDialog2 = {.Title = "Load Everquest Character Option File",
                   .Filter = "Everquest Character Opt File|*_*.opt",
                   .DefaultExt = "opt",
                   .ForSave = false,
                   .MustExist = true,
                   .Resizable = true};

    // Undo and Redo head the Edit menu, as a player looks for them, beside the designed items.
    // Ctrl+Z stays each field's own undo of its typing, so the character's take other keys.
    history_ = new QUndoStack(this);
    Undo1 = new QAction("&Undo", this);
    Undo1->setObjectName("Undo1");
    Undo1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Z));
    Redo1 = new QAction("&Redo", this);
    Redo1->setObjectName("Redo1");
    Redo1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Y));
    ui_->Edit7->insertActions(ui_->Cut1, {Undo1, Redo1});
    ui_->Edit7->insertSeparator(ui_->Cut1);
    for (QAction* item : {Undo1, Redo1}) {
        item->setEnabled(false);
    }

    // File > Open has Ctrl+O and, once files are listed, a submenu.
    controls::KeepShortcutsClearOfArrows(*ui_->File1);
    ui_->ColorButton->SetGlyph(ColorButtonGlyph());
    ConnectHandlers();

    controls::RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
    disconnect(focusChanged_);
}

void TForm1::ConnectHandlers() {
    open1Click_ = GuardedConnect(ui_->Open1, &QAction::triggered, this, [this] { Open1Click(); });
    GuardedConnect(ui_->Save1, &QAction::triggered, this, [this] { Save1Click(); });
    GuardedConnect(ui_->Close1, &QAction::triggered, this, [this] { Close1Click(); });
    GuardedConnect(ui_->Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    GuardedConnect(ui_->About1, &QAction::triggered, this, [this] { About1Click(); });
    ConnectEditorHandlers();
    ConnectExchangeHandlers();
    ConnectCopyHandlers();
    ConnectOrganizeHandlers();
    ConnectChangesHandlers();
    // Files from a file manager (Unit1Drop.cpp).
    setAcceptDrops(true);
    // The page selector's handler is attached from the start; the selector stays disabled
    // until a file is open, so it can't fire before then.
    spinEdit3Change_ = GuardedConnect(ui_->SpinEdit3, &controls::SpinEdit::Changed, this,
                                      [this] { SpinEdit3Change(); });
}

void TForm1::FormCreate() {
    OptFiles.clear();
    hints_ = new controls::HintTracker(this);
    GuardedConnect(hints_, &controls::HintTracker::HintChanged, this,
                   [this](const QString& hint) { ApplicationHint(hint); });
    gameFolder_ = discovery::GameFolder();
    // The file dialogs find their folder each time they are run (DialogPlaces).
    ListOptionFiles(gameFolder_);
}

void TForm1::ListOptionFiles(const std::string& gameFolder) {
    const auto entries = discovery::ListOptFiles(gameFolder, discovery::ProgramFolder());
    if (entries.empty()) {
        return;  // File > Open keeps its dialog
    }
    // Once files are listed, File > Open is only their submenu, and Ctrl+O does nothing.
    disconnect(open1Click_);
    openEntries_ = new QMenu(this);
    openEntries_->setObjectName("OpenEntries");
    ui_->Open1->setMenu(openEntries_);
    for (const discovery::OptFileEntry& entry : entries) {
        OptFiles.push_back(entry.Path);
        openCaptions_.push_back(entry.Caption);
    }
    // The entries are made when the submenu is first about to show: a menu's every added item
    // is checked against all it holds, which thousands of files would make slow to start.
    GuardedConnect(openEntries_, &QMenu::aboutToShow, this, [this] { FillOpenEntries(); });
}

void TForm1::FillOpenEntries() {
    QList<QAction*> items;
    items.reserve(static_cast<qsizetype>(openCaptions_.size()));
    for (std::size_t index = 0; index < openCaptions_.size(); ++index) {
        // A caption is text of the code page, as the server names in it are.
        auto* item = new QAction(FromAnsi(openCaptions_[index]), openEntries_);
        // The entry's own index: a look-up ignoring case would give two files whose names
        // differ only in case the same entry on a case-sensitive file system.
        controls::SetTag(item, static_cast<qint64>(index));
        GuardedConnect(item, &QAction::triggered, this, [this, item] { OptFileClick(item); });
        items.push_back(item);
    }
    openCaptions_ = {};
    openEntries_->addActions(items);
}

void TForm1::ApplicationHint(const QString& hint) {
    ui_->StatusBar1->showMessage(hint);
}

void TForm1::ShowStatus(const QString& text) {
    // Shown as a hint is: the next hint to show takes its place.
    ui_->StatusBar1->showMessage(text);
}

void TForm1::Open1Click() {
    OpenDialog2.FileName.clear();
    // Not the current folder, which stands in for a game folder not found: started from its
    // shortcut, that is the program's own.
    OpenDialog2.InitialDir = DialogStartFolder(DialogPlaces());
    // The dialog's file is opened without being listed under File > Open, now or later.
    if (OpenDialog2.Execute(this) && discovery::FileExists(ToPath(OpenDialog2.FileName))) {
        OpenOptFile(ToPath(OpenDialog2.FileName));
    }
}

void TForm1::OptFileClick(QAction* sender) {
    const auto index = static_cast<std::size_t>(controls::Tag(sender));
    OpenOptFile(index < OptFiles.size() ? OptFiles[index] : std::string());
}

void TForm1::OpenOptFile(const std::string& path) {
    Close1Click();
    Opts = std::make_unique<TTarnels>(path);
    shown_ = Opts->Data();
    Opts->SetChangeListener([this] { ModelChanged(); });
    BuildMacroMenus();
    spinEdit1Change_ = GuardedConnect(ui_->SpinEdit1, &controls::SpinEdit::Changed, this,
                                      [this] { SpinEdit1Change(); });
    // Until the first close the page selector keeps the handler it was given at start-up.
    if (!spinEdit3Change_) {
        spinEdit3Change_ = GuardedConnect(ui_->SpinEdit3, &controls::SpinEdit::Changed, this,
                                          [this] { SpinEdit3Change(); });
    }
    ui_->Memo1->SetText(FromAnsi(Opts->GetInspection()));
    memo1Change_ =
        GuardedConnect(ui_->Memo1, &controls::Memo::Changed, this, [this] { Memo1Change(); });
    SpinEdit1Change();
    SpinEdit3Change();
    EnableEditors(true);
    ShowSkills();
    ui_->SpinEdit1->setEnabled(true);
    ui_->SpinEdit3->setEnabled(true);
    ui_->ColorButton->setEnabled(true);
    EnableFileCommands(true);
    setWindowTitle("Tarnel - " +
                   FromAnsi(discovery::DisplayName(Opts->FileName(), discovery::ProgramFolder())));
    ui_->Memo1->setFocus();
}

void TForm1::ShowModel(const MacroEditor::Shown& macro) {
    // The hotkey page names macros by these captions, so they come first.
    macros_.RenameItems(*Opts);
    macros_.ShowChanged(*Opts, macro);
    // The memo's handler stays attached: shown the model's own text, it stores nothing, so the
    // bytes the field holds after its text stay as they are.
    ui_->Memo1->SetText(FromAnsi(Opts->GetInspection()));
    SpinEdit3Change();
    ShowSkills();
    shown_ = Opts->Data();
}

void TForm1::ModelChanged() {
    controls::RunGuarded([this] {
        ShowModel(nextShown_.value_or(
            MacroEditor::Shown{.Index = macros_.Selected(), .Before = &shown_}));
    });
}

void TForm1::Push(std::unique_ptr<TCharacterEdit> edit) {
    nextShown_.reset();
    if (edit != nullptr) {
        history_->push(edit.release());
    }
}

void TForm1::Undo1Click() {
    TakeStep(&QUndoStack::undo);
}

void TForm1::Redo1Click() {
    TakeStep(&QUndoStack::redo);
}

void TForm1::TakeStep(void (QUndoStack::*step)()) {
    ++typingStretch_;
    // Every field shows what the model holds, the macro editor too, afresh: setting the label
    // and line fields empties their own undo; the memo keeps its own for a text it already
    // shows, so it is emptied here.
    nextShown_ = {.Index = macros_.Selected()};
    (history_->*step)();
    nextShown_.reset();
    ui_->Memo1->StartHistory();
}

void TForm1::DetachChangeHandlers() {
    disconnect(spinEdit1Change_);
    disconnect(spinEdit3Change_);
    disconnect(memo1Change_);
    spinEdit1Change_ = {};
    spinEdit3Change_ = {};
    memo1Change_ = {};
}

void TForm1::Save1Click() {
    // The game writes the file when the character camps; that state is not saved into unasked.
    if (Opts->ChangedOnDisk()) {
        // A name that no longer leads to the file opened (it leads into another folder, or is a
        // link that was not there) is refused before anything is asked: the player could only
        // agree to a save into some other file, another character's maybe.
        Opts->CheckSameFile();
        const QString another =
            Opts->AnotherFileOnDisk() ? ": the name now leads to another file" : "";
        if (!controls::AskYesNo(this, "Tarnel",
                                ShownName(Opts->FileName()) +
                                    " has been changed by another program since it was opened" +
                                    another +
                                    ". Save your changes into it anyway? What the other program "
                                    "changed elsewhere is kept.",
                                SaveQuestionDetails())) {
            return;
        }
    }
    const BackupResult backup = MakeFirstSaveBackup(*Opts);
    switch (backup.Status) {
        case BackupStatus::Made:
            ShowInformation(this, "Backup",
                            "Saved Backup copy of \"" + FromFullPath(Opts->FileName()) +
                                "\" as \"" + FromFullPath(backup.BackupPath) + "\"");
            break;
        case BackupStatus::Failed:
            controls::ShowWarning(this, "Backup",
                                  "No backup copy was made of " + FromFullPath(Opts->FileName()) +
                                      ": " + ShownName(backup.Reason));
            break;
        case BackupStatus::AlreadyKept:
            break;
    }
    KeepVersionBeforeSave(this, *Opts);
    // What the save takes from the file, as another program left it, shows as the model says
    // it changed; a macro field the player has typed in keeps the typing until Keep Macro.
    Opts->Save();
    ShowStatus("Saved " + FromFileName(Opts->FileName()));
}

void TForm1::Close1Click() {
    if (Opts) {
        ui_->SpinEdit1->setEnabled(false);
        ui_->SpinEdit3->setEnabled(false);
        ui_->ColorButton->setEnabled(false);
        DetachChangeHandlers();
        EnableFileCommands(false);
        EnableEditors(false);
        // The next file starts a history of its own.
        history_->clear();
        Opts->SetChangeListener({});
        Opts.reset();
        ClearFields();
        FreeMacroMenus();
        // What the status bar said of the file closed says nothing of the next one.
        ui_->StatusBar1->clearMessage();
    }
    setWindowTitle("Tarnel");
}

void TForm1::ClearFields() {
    const auto clear = [](QWidget* container) {
        for (QWidget* control : Direct<QWidget>(container)) {
            if (auto* field = qobject_cast<controls::Edit*>(control)) {
                field->clear();
            } else if (auto* spin = qobject_cast<controls::SpinEdit*>(control)) {
                spin->SetValue(0);
            }
        }
    };
    clear(ui_->ClientArea);
    for (QWidget* sheet : {ui_->TabSheet1, ui_->TabSheet2, ui_->TabSheet3}) {
        clear(sheet);
    }
    ui_->Memo1->SetText({});
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::About1Click() {
    // The box is made when it is first asked for, so that start-up does not pay for a window
    // it may never show; it is kept and shown again after that.
    if (AboutBox == nullptr && makeAboutBox_) {
        AboutBox = makeAboutBox_();
    }
    if (AboutBox != nullptr) {
        AboutBox->exec();
    }
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The window has one size: a system or window manager that maximises it anyway (from the
    // title bar, or a keyboard command of its own) gets it back as it was.
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    controls::RunGuarded([this] { FormClose(); });
    event->accept();
}

void TForm1::FormClose() {
    openCaptions_ = {};
    if (openEntries_ != nullptr) {
        const QList<QAction*> entries = openEntries_->actions();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            delete *it;
        }
    }
    Close1Click();
}

void TForm1::EnableFileCommands(bool value) {
    for (QAction* item : {ui_->Save1, ui_->Close1}) {
        item->setEnabled(value);
    }
    SetItemEnabled(ui_->Export1, value);
    SetItemEnabled(ui_->Import1, value);
    ui_->CopyfromCharacter1->setEnabled(value);
    ui_->OrganizeMacros1->setEnabled(value);
    Changes1->setEnabled(value);
    History1->setEnabled(value);
    for (QAction* item :
         {ui_->Cut1, ui_->Copy1, ui_->Paste1, ui_->Delete1, ui_->SelectAll1, ui_->KeepMacro}) {
        item->setEnabled(value);
    }
    BuildPopupMenus();  // the hotkey menu's heads follow the file commands
    for (QAction* head : hotKeyHeads_) {
        QObject* item = head->menu();
        SetItemEnabled(item != nullptr ? item : head, value);
    }
    SetItemEnabled(ui_->Macros1, value);
    for (QWidget* sheet : {ui_->TabSheet1, ui_->TabSheet2, ui_->TabSheet3}) {
        for (QWidget* control : Direct<QWidget>(sheet)) {
            if (qobject_cast<controls::SpeedButton*>(control) != nullptr ||
                qobject_cast<controls::Edit*>(control) != nullptr) {
                control->setEnabled(value);
            }
        }
    }
}

void TForm1::EnableEditors(bool value) {
    ui_->Memo1->setEnabled(value);
    for (controls::Edit* field : Direct<controls::Edit>(ui_->ClientArea)) {
        field->setEnabled(value);
    }
}

}  // namespace tarnel::ui
