#pragma once

#include <QAbstractSpinBox>
#include <QString>

#include <optional>

#include "controls/EditCommands.h"

namespace tarnel::controls {

// The integer written in text: an optional sign and decimal digits, nothing else, within the
// range of int. Anything else (empty, a lone sign, a decimal point, blanks) holds none.
std::optional<int> ParseInteger(const QString& text);

// A number field with up and down arrows whose text is the only state. Unlike QSpinBox:
// - Value() is the integer the text holds, even outside the range while the user types; text
//   that holds none reads as the minimum;
// - Changed fires for every change of the text and only then;
// - SetValue clamps to the range; leaving the field clamps an out-of-range integer, while text
//   that holds no integer stays as it is;
// - the arrows and the Up and Down keys step by 1 within the range.
// Set the range before the value: SetValue clamps to the range it finds.
class SpinEdit : public QAbstractSpinBox, public EditCommands {
    Q_OBJECT
    Q_PROPERTY(int minValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int maxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int value READ Value WRITE SetValue)
    Q_PROPERTY(bool editorEnabled READ EditorEnabled WRITE SetEditorEnabled)

  public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return min_value_; }
    void SetMinValue(int value) { min_value_ = value; }
    int MaxValue() const { return max_value_; }
    void SetMaxValue(int value) { max_value_ = value; }

    int Value() const;
    // Shows value clamped to the range as decimal text.
    void SetValue(int value);

    QString Text() const;
    void SetText(const QString& text);

    // Whether the user can type into the text. When not, only the arrows change the value, and
    // cut and paste are refused; the Edit menu's Delete still removes a selection.
    bool EditorEnabled() const { return editor_enabled_; }
    void SetEditorEnabled(bool enabled);

    void stepBy(int steps) override;

    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void ClearSelection() override;
    void SelectAll() override;

  signals:
    void Changed();

  protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    int Clamp(qint64 value) const;

    int min_value_ = 0;
    int max_value_ = 100;
    bool editor_enabled_ = true;
    QString last_text_;
};

}  // namespace tarnel::controls
