/*
 * Keeps integer tags and separator captions in dynamic properties of Qt objects, and searches
 * menus by them. The visitor and both look-ups share one recursive walk and differ only in the
 * test they hand it, so they agree on order and depth. Nothing is cached: a search reads the
 * menu's actions as they are at that moment.
 */
#include "controls/Tag.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace tarnel::controls {
namespace {

constexpr int kMenuDepth = 3;
constexpr char kSeparatorCaptionProperty[] = "separatorCaption";

// Returns the first item at or below level that matches, going no deeper than kMenuDepth.
template <typename Matches>
QAction* Walk(const QMenu& menu, int level, const Matches& matches) {
    for (QAction* item : menu.actions()) {
        if (matches(item)) {
            return item;
        }
        // Top-level items are level 1, so an item at level 3 is still tested but its submenu is
        // not entered.
        if (level < kMenuDepth) {
            if (const QMenu* sub = item->menu()) {
                if (QAction* found = Walk(*sub, level + 1, matches)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

void SetTag(QObject* object, qint64 tag) {
    object->setProperty(kTagProperty, QVariant::fromValue(tag));
}

qint64 Tag(const QObject* object) {
    return object->property(kTagProperty).toLongLong();
}

bool TagMatchesCode(qint64 tag, quint32 code) {
    // The code widens without a sign: 0xFFFFFFFF becomes 4294967295, which a tag of -1 does not
    // equal.
    return tag >= 0 && tag == static_cast<qint64>(code);
}

void ForEachMenuItem(const QMenu& menu, const std::function<void(QAction*)>& visit) {
    Walk(menu, 1, [&visit](QAction* item) {
        visit(item);
        // Never matching keeps the walk going to the last item.
        return false;
    });
}

QAction* FindMenuItem(const QMenu& menu, const std::function<bool(const QAction*)>& matches) {
    return Walk(menu, 1, matches);
}

QAction* FindItemWithCode(const QMenu& menu, quint32 code) {
    return Walk(menu, 1, [code](const QAction* item) { return TagMatchesCode(Tag(item), code); });
}

// Make the item a separator before calling this: Caption chooses between property and text by what
// the item is when read.
void SetCaption(QAction* item, const QString& caption) {
    if (item->isSeparator()) {
        item->setText({});
        item->setProperty(kSeparatorCaptionProperty, caption);
    } else {
        item->setText(caption);
    }
}

QString Caption(const QAction* item) {
    return item->isSeparator() ? item->property(kSeparatorCaptionProperty).toString()
                               : item->text();
}

}  // namespace tarnel::controls
