#pragma once

#include <QtGlobal>

#include <functional>

class QAction;
class QMenu;
class QObject;
class QString;

// Every menu item, speed button and menu carries an integer tag; what it means depends on the
// menu (a hotkey code, a skill code, a palette index, a macro index, a file index).
namespace tarnel::controls {

// The tag lives in the dynamic property "tag", so a .ui file can set it as well.
inline constexpr char kTagProperty[] = "tag";

void SetTag(QObject* object, qint64 tag);

// 0 for an object that was never given a tag.
qint64 Tag(const QObject* object);

// The match rule of the code look-ups: a tag matches a code when it is not negative and equal to
// it, compared as 64-bit numbers. So no tag can stand for a code with its top bit set.
bool TagMatchesCode(qint64 tag, quint32 code);

// Visits the items of menu three levels deep, depth first, in menu order: each top-level item,
// then its children, each followed by its own children. Deeper items are not visited. Hidden,
// disabled and separator items are visited like any other.
void ForEachMenuItem(const QMenu& menu, const std::function<void(QAction*)>& visit);

// The first item, in the order of ForEachMenuItem, that matches; nullptr when none does.
QAction* FindMenuItem(const QMenu& menu, const std::function<bool(const QAction*)>& matches);

// The first item whose tag matches code by TagMatchesCode. Its caption is Caption(item), '&'
// marks included.
QAction* FindItemWithCode(const QMenu& menu, quint32 code);

// A menu item's caption as the menu's table gives it. A separator keeps its caption ("-") apart
// from its text: a code look-up can land on it, but Qt's styles would draw its text beside the
// line, where the form toolkit draws the line alone.
void SetCaption(QAction* item, const QString& caption);
QString Caption(const QAction* item);

}  // namespace tarnel::controls
