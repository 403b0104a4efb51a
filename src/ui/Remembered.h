#pragma once

#include <QString>

// The one thing Tarnel keeps between runs: the folder of the macro exchange file the player last
// exported to or imported from. It lives in Tarnel's own settings file, Tarnel\Tarnel.ini in
// the user's roaming application data on Windows, ~/.config/Tarnel/Tarnel.ini elsewhere, and
// nowhere else.
namespace tarnel::ui {

// Empty when nothing is remembered.
QString RememberedExchangeFolder();
void RememberExchangeFolder(const QString& folder);

}  // namespace tarnel::ui
