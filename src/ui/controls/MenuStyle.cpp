#include "controls/MenuStyle.h"

#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace tarnel::controls {

namespace {

// The application's style, with the menu's shortcut column widened by an arrow's room: the
// styles that draw both place a shortcut at the column's left, so it moves clear of the arrow,
// and every shortcut moves with it, so that they stay aligned.
class ShortcutBesideArrow : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize needed = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem && HasShortcut(option)) {
            needed.rwidth() += ArrowRoom(*option);
        }
        return needed;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem && HasShortcut(option)) {
            QStyleOptionMenuItem item = *static_cast<const QStyleOptionMenuItem*>(option);
            item.reservedShortcutWidth += ArrowRoom(*option);
            QProxyStyle::drawControl(element, &item, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

  private:
    static bool HasShortcut(const QStyleOption* option) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        return item != nullptr && item->text.contains(QLatin1Char('\t'));
    }

    // An arrow is drawn about half a line high, with a margin on either side.
    static int ArrowRoom(const QStyleOption& option) { return option.fontMetrics.height(); }
};

}  // namespace

void KeepShortcutsClearOfArrows(QMenu& menu) {
    auto* style = new ShortcutBesideArrow(QApplication::style()->name());
    style->setParent(&menu);
    menu.setStyle(style);
}

}  // namespace tarnel::controls
