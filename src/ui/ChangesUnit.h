#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class TChangesBox;
}

namespace tarnel::ui {

// File > Changes: what a save will change in the open character's file, one line for each
// change (ChangeLines), or that there is none. The list takes the keyboard at start; Copy, or
// Ctrl+C in the list, copies the chosen lines, or every line when none is chosen.
class TChangesBox : public QDialog {
    Q_OBJECT

  public:
    // fileName as the window shows the file's name.
    TChangesBox(const QString& fileName, const QStringList& lines, QWidget* parent = nullptr);
    ~TChangesBox() override;

    // The lines the list shows, in order.
    QStringList Lines() const;

  private:
    void CopyClick();

    std::unique_ptr<Ui::TChangesBox> ui_;
};

}  // namespace tarnel::ui
