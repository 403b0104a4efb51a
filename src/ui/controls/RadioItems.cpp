#include "controls/RadioItems.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QVariant>

namespace tarnel::controls {
namespace {

constexpr char kGroupIndexProperty[] = "groupIndex";

}  // namespace

QActionGroup* RadioGroup(QMenu* parent, int groupIndex) {
    const auto groups = parent->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly);
    for (QActionGroup* group : groups) {
        if (group->property(kGroupIndexProperty).toInt() == groupIndex) {
            return group;
        }
    }
    auto* group = new QActionGroup(parent);
    group->setProperty(kGroupIndexProperty, groupIndex);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    return group;
}

void MakeRadioItem(QMenu* parent, QAction* item, int groupIndex) {
    // An item is checkable only while it shows its mark. Qt toggles a checkable item when it is
    // triggered; an item that isn't checkable keeps its state, and the checked item of an
    // exclusive group stays checked. When the group clears an item's mark, the item stops
    // being checkable again.
    item->setChecked(false);
    item->setCheckable(false);
    RadioGroup(parent, groupIndex)->addAction(item);
    QObject::connect(item, &QAction::toggled, item, [item](bool checked) {
        if (!checked) {
            item->setCheckable(false);
        }
    });
}

void SetChecked(QAction* item, bool checked) {
    if (checked) {
        item->setCheckable(true);
        item->setChecked(true);
    } else {
        item->setChecked(false);
        item->setCheckable(false);
    }
}

}  // namespace tarnel::controls
