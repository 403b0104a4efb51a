#include "controls/Colours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "controls/Contrast.h"

namespace tarnel::controls {

namespace {

// Gives each tip label the tooltip palette once the style has polished it, before it paints.
class ToolTipColours : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->inherits("QTipLabel")) {
            auto* tip = static_cast<QWidget*>(watched);
            const QPalette tips = QToolTip::palette();
            QPalette palette = tip->palette();
            for (const QPalette::ColorRole role : {QPalette::ToolTipText, QPalette::WindowText}) {
                palette.setColor(role, tips.color(QPalette::Inactive, QPalette::ToolTipText));
            }
            tip->setPalette(palette);
        }
        return false;
    }
};

// The highlight, darkened or lightened away from the text as far as the text needs to read on
// it: Windows' own blue is a shade short of it for white text.
QColor ReadableUnder(QColor highlight, const QColor& text) {
    const bool darken = RelativeLuminance(text) > RelativeLuminance(highlight);
    for (int step = 0; step < 40 && ContrastRatio(highlight, text) < kReadableContrast; ++step) {
        highlight = darken ? highlight.darker(103) : highlight.lighter(103);
    }
    return highlight;
}

// Draws a selected row itself, in the active highlight, and the rest as the style does.
class SelectionDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!option.state.testFlag(QStyle::State_Selected)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const QColor text = row.palette.color(QPalette::Active, QPalette::HighlightedText);
        const QColor highlight =
            ReadableUnder(row.palette.color(QPalette::Active, QPalette::Highlight), text);
        painter->fillRect(row.rect, highlight);
        row.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
        row.backgroundBrush = Qt::NoBrush;
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            row.palette.setColor(group, QPalette::Text, text);
        }
        const QWidget* view = option.widget;
        QStyle* style = view != nullptr ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, view);
    }
};

}  // namespace

void KeepToolTipColours() {
    static ToolTipColours* colours = nullptr;
    if (colours == nullptr && qApp != nullptr) {
        colours = new ToolTipColours(qApp);
        qApp->installEventFilter(colours);
    }
}

void ShowSelectionWithoutFocus(QAbstractItemView& view) {
    view.setItemDelegate(new SelectionDelegate(&view));
}

}  // namespace tarnel::controls
