#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "model/CopyParts.h"

namespace Ui {
class TCopyBox;
}

namespace tarnel::ui {

// A character file the parts can be copied from, as the list shows it.
struct TCopySource {
    std::string Path;  // the system's bytes
    QString Caption;
};

// File > Copy from Character: which character file to copy from and which parts. The first
// listed file is chosen at start; Browse adds any option file or backup on disk to the list
// and chooses it. OK is enabled while a file is chosen and a part is checked.
class TCopyBox : public QDialog {
    Q_OBJECT

  public:
    // sources in the order listed; browseFolder is where Browse starts.
    TCopyBox(std::vector<TCopySource> sources, const QString& browseFolder,
             QWidget* parent = nullptr);
    ~TCopyBox() override;

    // The chosen file; null when none is chosen.
    const TCopySource* Source() const;
    TCopyParts Parts() const;

  private:
    void Button1Click();
    void UpdateOkButton();

    std::unique_ptr<Ui::TCopyBox> ui_;
    std::vector<TCopySource> sources_;  // row i of the list is sources_[i]
    QString browseFolder_;
};

// The parts in the player's words, as a status line names them: "macros, hotkeys and skill
// buttons". At least one part is chosen.
QString PartsText(const TCopyParts& parts);

}  // namespace tarnel::ui
