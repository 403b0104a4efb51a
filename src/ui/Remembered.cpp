#include "ui/Remembered.h"

#include <QSettings>

namespace tarnel::ui {

namespace {

const char kExchangeFolderKey[] = "ExchangeFolder";

}  // namespace

// A plain QSettings is Tarnel's own file: main names the organisation and the application
// "Tarnel" and makes INI the default format.
QString RememberedExchangeFolder() {
    return QSettings().value(kExchangeFolderKey).toString();
}

void RememberExchangeFolder(const QString& folder) {
    QSettings().setValue(kExchangeFolderKey, folder);
}

}  // namespace tarnel::ui
