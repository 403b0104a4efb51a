#include "controls/DesignedFont.h"

#include <QFontDatabase>

namespace tarnel::controls {

QStringList DesignedFamilies() {
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
            QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
}

QString ChooseDesignedFamily(const std::function<bool(const QString&)>& usable) {
    for (const QString& family : DesignedFamilies()) {
        if (usable(family)) {
            return family;
        }
    }
    return {};
}

QFont DesignedFont() {
    const QString family = ChooseDesignedFamily([](const QString& candidate) {
        return QFontDatabase::hasFamily(candidate) && QFontDatabase::isSmoothlyScalable(candidate);
    });
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kDesignedPixelSize);
    return font;
}

}  // namespace tarnel::controls
