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
    // Chosen once, from the list of installed families: asking for a family by name also
    // resolves the font configuration's aliases for it, which costs start-up more than the
    // rest of the window's fonts. A family only aliased here (Arial for Liberation Sans) is
    // found under its own name further down the list.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        return ChooseDesignedFamily([&installed](const QString& candidate) {
            return installed.contains(candidate, Qt::CaseInsensitive) &&
                   QFontDatabase::isSmoothlyScalable(candidate);
        });
    }();
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kDesignedPixelSize);
    return font;
}

DesignedArea::DesignedArea(QWidget* parent) : QWidget(parent) {
    setFont(DesignedFont());
}

}  // namespace tarnel::controls
