#pragma once

#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QStringList>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/Dialogs.h"
#include "model/MacroOrder.h"
#include "model/Tarnels.h"
#include "ui/MacroEditor.h"
#include "ui/MenuTables.h"
#include "ui/SlotEditor.h"
#include "ui/StartFolder.h"

class QAction;
class QMenu;
class QUndoStack;

namespace Ui {
class TForm1;
}

namespace tarnel::controls {
class Edit;
class EditCommands;
class HintTracker;
class SpeedButton;
}  // namespace tarnel::controls

namespace tarnel::ui {

class TAboutBox;
class TCharacterEdit;
using controls::FileDialog;

namespace test {
class TForm1Probe;
}

// The main window: one open character file at a time, its editors, and the file commands.
// Each handler is named after the control and the event it serves (Save1Click, SpinEdit1Change)
// and runs through the exception guard that shows its message. The window is driven through its
// controls and menus only.
class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    // Makes the About box. The window calls it once, when Help > About is first chosen, so the
    // box comes into being after the window and its start-up.
    using AboutBoxFactory = std::function<std::unique_ptr<TAboutBox>()>;

    // Builds the window and runs its start-up (FormCreate), keeping makeAboutBox for the first
    // Help > About; with an empty factory Help > About shows nothing.
    explicit TForm1(const AboutBoxFactory& makeAboutBox, QWidget* parent = nullptr);
    ~TForm1() override;

    // Opens the character file at path (the system's bytes: a path on the command line), as a
    // File > Open entry opens its file. A file that can't be opened is shown as the entry's
    // would be, and leaves no file open.
    void OpenFile(const std::string& path);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Files dropped on the window from a file manager, over any of its controls: a character
    // file opens, a macro file imports into the open character.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Tests read the window's state through this one class of theirs.
    friend class test::TForm1Probe;

    static constexpr int kHotKeysPerPage = 10;

    // The open file; null exactly when no file is open.
    std::unique_ptr<TTarnels> Opts;
    int HotKeySlot = 0;  // the hotkey slot whose drop-down button was pressed last
    int SkillSlot = 0;   // the skill slot whose drop-down button was pressed last
    // Paths of the File > Open entries, as the system's bytes; each entry's Tag is the index of
    // its path here.
    std::vector<std::string> OptFiles;

    // The popup menus, null until first needed (see BuildPopupMenus); read them through
    // HotKeyMenu, SkillMenu and PaletteMenu.
    QMenu* PopupMenu1 = nullptr;  // hotkey actions
    QMenu* PopupMenu2 = nullptr;  // skills
    QMenu* PopupMenu3 = nullptr;  // macro button colours
    FileDialog OpenDialog1;       // macro import
    FileDialog SaveDialog1;       // macro export
    FileDialog OpenDialog2;       // option file
    const AboutBoxFactory makeAboutBox_;
    std::unique_ptr<TAboutBox> AboutBox;  // null until Help > About is first chosen

    // Window events.
    void FormCreate();
    void FormClose();

    // File commands.
    void Open1Click();
    void OptFileClick(QAction* sender);
    // The open sequence: closes any open file, then opens path and fills the editors.
    void OpenOptFile(const std::string& path);
    // After anything but the open sequence changes the model: every editor shows what the
    // model now holds, the change handlers staying attached, and the macro editor comes out as
    // macro says.
    void ShowModel(const MacroEditor::Shown& macro);
    // The model's word that it changed: the editors show it, the macro editor as the command
    // that made the change asked (nextShown_), or else at its number with the typing kept.
    void ModelChanged();
    // Makes a change to the open character one step of its history; none when it changed nothing.
    void Push(std::unique_ptr<TCharacterEdit> edit);
    void Save1Click();
    void Close1Click();
    void Exit1Click();
    void About1Click();
    void ApplicationHint(const QString& hint);
    // Says in the status bar what a command did, where it leaves nothing else to see.
    void ShowStatus(const QString& text);

    void EnableFileCommands(bool value);
    void EnableEditors(bool value);

    // Edit > Undo and Redo: the history of the open character.
    void Undo1Click();
    void Redo1Click();
    // Undoes or redoes a step: afterwards every field shows what the model holds, and its own
    // undo has nothing to bring back.
    void TakeStep(void (QUndoStack::*step)());

    // Macro editor.
    void BuildMacroMenus();
    void FreeMacroMenus();
    void SpinEdit1Change();
    void KeepMacroClick();
    void MacroMenuClick(QAction* sender);

    // Macro exchange file.
    void AllMacros1Click();
    void AllMacros2Click();
    // File > Export > Pages and File > Import > Macros in the File: the macros of chosen pages
    // out, and in only the macros a file holds, for a team that keeps the same pages on every
    // character.
    void Pages1Click();
    void MacrosintheFile2Click();
    // Asks where to export, proposing proposedName, and writes the macros of indexes there;
    // the path written, or none when the player cancelled.
    std::optional<std::string> ExportMacroFile(const QString& proposedName,
                                               std::span<const int> indexes);
    QAction* Pages1 = nullptr;            // File > Export > Pages, made after the designed items
    QAction* MacrosintheFile2 = nullptr;  // File > Import > Macros in the File
    // The places a file dialog may start in, but the one last used: looked for afresh before
    // each dialog.
    StartPlaces DialogPlaces() const;
    // Where the export and import dialogs start.
    QString ExchangeFolder() const;

    // Takes a drag of files where FormDragOver does, and acts on it once it is let go.
    void TakeFileDrag(QDropEvent& event, bool dropped);
    // Whether the window takes these files; says in the status bar why not.
    bool FormDragOver(const QList<QUrl>& files);
    void FormDragDrop(const QList<QUrl>& files);
    // File > Import > All Macros from path, then macro 1 shown as imported.
    void ImportMacroFile(const std::string& path);

    // Copying parts of another character file into the open one.
    void ConnectCopyHandlers();
    void CopyfromCharacter1Click();

    // Moving macros to other numbers, their hotkeys following.
    void ConnectOrganizeHandlers();
    void OrganizeMacros1Click();

    // What a save will change: File > Changes, and the details of the question before saving
    // over another program's change.
    void ConnectChangesHandlers();
    void Changes1Click();
    QString SaveQuestionDetails();
    QAction* Changes1 = nullptr;  // File > Changes, made beside the designed items
    // File > History: the open character's kept versions, and parts of one restored.
    void History1Click();
    QAction* History1 = nullptr;  // File > History, made below Changes

    // Colour palette.
    void ShowMacroColor(int index);
    void ColorButtonClick();
    void PopupMenu3Popup();
    void ColorClick(QAction* sender);

    // Hotkey page editor.
    void ShowHotKeyPage(int page);
    void SpinEdit3Change();
    void HKDropDown(QWidget* sender);
    void PopupMenu1Popup();
    void HKMenuClick(QAction* sender);

    // Skill slot editor.
    void ShowSkills();
    void CKDropDown(QWidget* sender);
    void PopupMenu2Popup();
    void CKMenuClick(QAction* sender);
    // The hidden button beside the macro selector.
    void SpeedButton1Click();

    // Inspection text.
    void Memo1Change();
    void KeepInspection1Click();

    // Builds the three popup menus the first time it is called; start-up shows none of them,
    // so they are made when a file opens or when something first reads them.
    void BuildPopupMenus();
    QMenu& HotKeyMenu();
    QMenu& SkillMenu();
    QMenu& PaletteMenu();
    // Adds rows to menu; returns the submenus built without fixed items, in menu order.
    std::vector<QMenu*> AddMenuRows(QMenu* menu, std::span<const MenuRow> rows);
    void ConnectMenuClick(QAction* item, MenuClick click);
    void ConnectHandlers();
    void ConnectEditorHandlers();
    void ConnectExchangeHandlers();
    void ListOptionFiles(const std::string& gameFolder);
    void FillOpenEntries();  // the File > Open entries, made when the submenu is first shown
    void DetachChangeHandlers();
    void ClearFields();
    // Runs an Edit command on the field that has the keyboard focus, if it is an edit field.
    void ApplyToFocusedField(void (controls::EditCommands::*action)());

    const std::unique_ptr<Ui::TForm1> ui_;
    // The generated form's controls in the order the editors use them, fixed at construction.
    const std::array<controls::Edit*, TMacro::kLineCount> macroLines_;
    const std::array<controls::Edit*, kHotKeysPerPage> hotKeyFields_;
    const std::array<controls::SpeedButton*, kHotKeysPerPage> hotKeyButtons_;
    const std::array<controls::Edit*, TTarnels::kSkillCount> skillFields_;
    const std::array<controls::SpeedButton*, TTarnels::kSkillCount> skillButtons_;
    const std::array<QMenu*, TMacroOrder::kPageCount> editMacroPages_;
    MacroEditor macros_;
    SlotEditor hotKeys_;
    SlotEditor skills_;
    // Built with the hotkey menu: its macro page heads, and its top level without separators.
    std::array<QMenu*, TMacroOrder::kPageCount> hotKeyMacroPages_{};
    std::vector<QAction*> hotKeyHeads_;
    controls::HintTracker* hints_ = nullptr;
    QAction* Undo1 = nullptr;  // Edit > Undo, named after the step it takes back
    QAction* Redo1 = nullptr;  // Edit > Redo
    // The open character's changes, to undo and redo; emptied as a file opens or closes.
    QUndoStack* history_ = nullptr;
    // The record as the editors last showed it: a macro field that differs from it there has
    // been typed in since.
    TTarnels::Record shown_{};
    // How the macro editor comes out of the change being made, where its command says.
    std::optional<MacroEditor::Shown> nextShown_;
    // Steps of typing in the inspection text merge while they are of one stretch: a stretch
    // ends as the memo loses the keyboard, at Keep Inspection and at an undo or a redo.
    int typingStretch_ = 1;
    QMetaObject::Connection focusChanged_;  // the application's, ending a stretch of typing
    QMetaObject::Connection spinEdit1Change_;
    QMetaObject::Connection spinEdit3Change_;
    QMetaObject::Connection memo1Change_;
    QMetaObject::Connection open1Click_;
    QMenu* openEntries_ = nullptr;  // File > Open's submenu, once discovery lists a file
    // The captions of the listed files, until their entries are made in the submenu.
    std::vector<std::string> openCaptions_;
    // The game folder found at start-up. On Linux finding it reads every Wine prefix's
    // registry, which may take seconds, so it is found once and serves for the whole run.
    std::string gameFolder_;
};

}  // namespace tarnel::ui
