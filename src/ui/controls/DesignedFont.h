#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace tarnel::controls {

// The windows were laid out in pixels for "MS Sans Serif" at 11 pixels (8 point at 96 pixels per
// inch); a wider font, such as Qt's default, overflows the fields and labels at that geometry.
inline constexpr int kDesignedPixelSize = 11;

// The families tried for the designed font, closest first: the designed one, its outline twin,
// then fonts with the metrics of the first one the platform offers.
QStringList DesignedFamilies();

// The first family of DesignedFamilies that usable accepts; empty when none does.
QString ChooseDesignedFamily(const std::function<bool(const QString&)>& usable);

// The designed font with the closest family installed here. A bitmap-only designed family is
// passed over, since it would not follow high-DPI scaling. Where none of the families is
// installed, the font asks for "Arial", which the platform's font configuration (fontconfig on
// Linux) resolves to its metric-compatible match rather than to the default UI font.
QFont DesignedFont();

// A container whose controls are laid out for the designed font. It takes the font when it is
// made, so the controls put into it start in that font rather than changing to it afterwards,
// which would lay out and measure each of them twice; a page made before it is put into its
// page control keeps its controls' font when it is put there.
class DesignedArea : public QWidget {
    Q_OBJECT

  public:
    explicit DesignedArea(QWidget* parent = nullptr);
};

}  // namespace tarnel::controls
