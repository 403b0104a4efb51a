#pragma once

#include <QMainWindow>
#include <QMetaObject>
#include <QStringList>
#include <array>
#include <memory>
#include <span>

#include "MenuTables.h"
#include "Tarnels.h"
#include "controls/Dialogs.h"

class QAction;
class QMenu;

namespace Ui {
class TForm1;
}

namespace tarnel::controls {
class EditCommands;
class HintTracker;
}  // namespace tarnel::controls

namespace tarnel::ui {

class TAboutBox;
using controls::FileDialog;

// The main window: one open character file at a time, its editors, and the file commands.
// Each handler is named after the control and the event it serves (Save1Click, SpinEdit1Change)
// and runs through the exception guard that shows its message.
class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int kMacroItemCount = 2 * TTarnels::kMacroCount;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's controls, as Unit1.ui names them.
    Ui::TForm1& Form() { return *ui_; }

    // The open file; null exactly when no file is open.
    std::unique_ptr<TTarnels> Opts;
    // Edit > Macros items (0..119) and hotkey-menu macro items (120..239) while a file is open.
    std::array<QAction*, kMacroItemCount> MacroItems{};
    int HotKeySlot = 0;
    int SkillSlot = 0;
    // Paths of the File > Open entries; each entry's Tag is the index of its path here.
    QStringList OptFiles;

    QMenu* PopupMenu1 = nullptr;  // hotkey actions
    QMenu* PopupMenu2 = nullptr;  // skills
    QMenu* PopupMenu3 = nullptr;  // macro button colours
    FileDialog OpenDialog1;       // macro import
    FileDialog SaveDialog1;       // macro export
    FileDialog OpenDialog2;       // option file
    TAboutBox* AboutBox = nullptr;

    // Window events.
    void FormCreate();
    void FormClose();

    // File commands.
    void Open1Click();
    void OptFileClick(QAction* sender);
    void Save1Click();
    void Close1Click();
    void Exit1Click();
    void About1Click();
    void ApplicationHint(const QString& hint);

    void EnableFileCommands(bool value);
    void EnableEditors(bool value);

    // Macro editor.
    void BuildMacroMenus();
    void FreeMacroMenus();
    void SpinEdit1Change();
    void KeepMacroClick();
    void MacroMenuClick(QAction* sender);

    // Macro exchange file.
    void AllMacros1Click();
    void AllMacros2Click();
    // A macro's caption in both macro menus.
    static QString MacroCaption(const std::string& label);

    // Colour palette.
    void ShowMacroColor(int index);
    void ColorButtonClick();
    void PopupMenu3Popup();
    void ColorClick(QAction* sender);

    // Hotkey page editor.
    QString HotKeyCaption(int slot) const;
    void ShowHotKeyPage(int page);
    void SpinEdit3Change();
    void HKDropDown(QWidget* sender);
    void PopupMenu1Popup();
    void HKMenuClick(QAction* sender);

    // Skill slot editor.
    QString SkillCaption(int slot) const;
    void ShowSkills();
    void CKDropDown(QWidget* sender);
    void PopupMenu2Popup();
    void CKMenuClick(QAction* sender);

    // Inspection text.
    void Memo1Change();
    void KeepInspection1Click();

    // Whether each change handler is attached.
    bool SpinEdit1ChangeAttached() const { return bool(spinEdit1Change_); }
    bool SpinEdit3ChangeAttached() const { return bool(spinEdit3Change_); }
    bool Memo1ChangeAttached() const { return bool(memo1Change_); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildPopupMenus();
    void AddMenuRows(QMenu* menu, std::span<const MenuRow> rows);
    void ConnectMenuClick(QAction* item, MenuClick click);
    void ConnectHandlers();
    void ConnectEditorHandlers();
    void ConnectExchangeHandlers();
    void ListOptionFiles();
    void AttachSelectorHandlers();
    void DetachChangeHandlers();
    void ClearFields();
    // Runs an Edit command on the field that has the keyboard focus, if it is an edit field.
    void ApplyToFocusedField(void (controls::EditCommands::*action)());

    std::unique_ptr<Ui::TForm1> ui_;
    controls::HintTracker* hints_ = nullptr;
    QMetaObject::Connection spinEdit1Change_;
    QMetaObject::Connection spinEdit3Change_;
    QMetaObject::Connection memo1Change_;
    QMetaObject::Connection open1Click_;
    QMenu* openEntries_ = nullptr;  // File > Open's submenu, once discovery lists a file
    std::array<QMenu*, kMacroPageCount> editMacroPages_{};
    std::array<QMenu*, kMacroPageCount> hotKeyMacroPages_{};
};

}  // namespace tarnel::ui
