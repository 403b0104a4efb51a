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
    // Chosen once: each look-up of a family that is not installed asks the font configuration
    // for its aliases, which costs start-up more than the rest of the window's fonts, and the
    // installed families do not change while the program runs.
    static const QString family = ChooseDesignedFamily([](const QString& candidate) {
        return QFontDatabase::hasFamily(candidate) && QFontDatabase::isSmoothlyScalable(candidate);
    });
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kDesignedPixelSize);
    return font;
}

DesignedArea::DesignedArea(QWidget* parent) : QWidget(parent) {
    setFont(DesignedFont());
}

}  // namespace tarnel::controls
