#include "controls/SystemFileDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include <vector>

#include <windows.h>
// windows.h first: the shell's header needs its types.
#include <shobjidl.h>

namespace tarnel::controls {

namespace {

// One reference to a COM object, released at the end of its scope.
template <class Interface>
class ComRef {
  public:
    ComRef() = default;
    ~ComRef() {
        if (object_ != nullptr) {
            object_->Release();
        }
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface* operator->() const { return object_; }
    Interface* Get() const { return object_; }
    void** Out() { return reinterpret_cast<void**>(&object_); }

  private:
    Interface* object_ = nullptr;
};

// COM on this thread while the dialog runs. Qt's windows platform has started it already, in
// the same apartment; each start is ended again.
class ComScope {
  public:
    ComScope() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (started_) {
            CoUninitialize();
        }
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    const bool started_;
};

const wchar_t* Wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// Qt's dialog serves on Qt's other platforms (the tests' offscreen one) and where a program
// asks for it.
bool SystemDialogServes() {
    return QGuiApplication::platformName() == QLatin1String("windows") &&
           !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
}

// The window the dialog belongs to; the active one, as Qt's dialog takes, when none is given.
HWND OwnerWindow(QWidget* parent) {
    QWidget* window = parent != nullptr ? parent->window() : QApplication::activeWindow();
    return window != nullptr ? reinterpret_cast<HWND>(window->winId()) : nullptr;
}

// The chosen item's path, in Qt's spelling as Qt's dialog gave it; empty for an item that is no
// file.
QString ChosenPath(IFileDialog& dialog) {
    ComRef<IShellItem> item;
    if (FAILED(dialog.GetResult(reinterpret_cast<IShellItem**>(item.Out())))) {
        return {};
    }
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) {
        return {};
    }
    const QString chosen = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return chosen;
}

}  // namespace

SystemDialogRun RunSystemFileDialog(const FileDialog& settings, QWidget* parent) {
    if (!SystemDialogServes()) {
        return {};
    }
    const ComScope com;
    ComRef<IFileDialog> dialog;
    if (FAILED(CoCreateInstance(settings.ForSave ? CLSID_FileSaveDialog : CLSID_FileOpenDialog,
                                nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog, dialog.Out()))) {
        return {};  // Qt's dialog, then
    }

    // Export writes into an existing exchange file without asking, as its keys merge: no
    // overwrite prompt. The folder is the program's to keep, whatever the player browses.
    FILEOPENDIALOGOPTIONS options = FOS_PATHMUSTEXIST | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    if (settings.ForSave) {
        options |= FOS_NOREADONLYRETURN;
    }
    if (settings.MustExist) {
        options |= FOS_FILEMUSTEXIST;
    }
    dialog->SetOptions(options);
    if (!settings.Title.isEmpty()) {
        dialog->SetTitle(Wide(settings.Title));
    }
    const std::vector<SystemFileType> types = SystemFileTypes(settings.Filter);
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const SystemFileType& type : types) {
        specs.push_back({Wide(type.Name), Wide(type.Patterns)});
    }
    if (!specs.empty()) {
        dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    }
    if (!settings.DefaultExt.isEmpty()) {
        dialog->SetDefaultExtension(Wide(settings.DefaultExt));
    }
    if (!settings.InitialDir.isEmpty()) {
        const QString folder = QDir::toNativeSeparators(QDir(settings.InitialDir).absolutePath());
        ComRef<IShellItem> item;
        if (SUCCEEDED(
                SHCreateItemFromParsingName(Wide(folder), nullptr, IID_IShellItem, item.Out()))) {
            dialog->SetFolder(item.Get());
        }
    }
    // The name alone, in the start folder, as Qt's dialog took it.
    const QString name = QFileInfo(settings.FileName).fileName();
    if (!name.isEmpty()) {
        dialog->SetFileName(Wide(name));
    }

    SystemDialogRun run{.Shown = true};
    if (FAILED(dialog->Show(OwnerWindow(parent)))) {
        return run;  // Cancel, or a dialog that could not show
    }
    QString chosen = ChosenPath(*dialog.Get());
    if (chosen.isEmpty()) {
        return run;
    }
    // A name typed without an extension gets the default one, as Qt's dialog gave it.
    if (!settings.DefaultExt.isEmpty() && !QFileInfo(chosen).fileName().contains(u'.')) {
        chosen += u'.' + settings.DefaultExt;
    }
    run.Chosen = chosen;
    return run;
}

}  // namespace tarnel::controls
