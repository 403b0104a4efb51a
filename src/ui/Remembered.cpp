#include "ui/Remembered.h"

#include <QSettings>

namespace tarnel::ui {

namespace {

const char kExchangeFolderKey[] = "ExchangeFolder";

// An INI file rather than the registry: one file of Tarnel's own, which the uninstaller removes
// and a player can read.
class Settings : public QSettings {
  public:
    Settings()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarnel"),
                    QStringLiteral("Tarnel")) {}
};

}  // namespace

QString RememberedExchangeFolder() {
    return Settings().value(kExchangeFolderKey).toString();
}

void RememberExchangeFolder(const QString& folder) {
    Settings().setValue(kExchangeFolderKey, folder);
}

}  // namespace tarnel::ui
