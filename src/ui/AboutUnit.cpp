#include "ui/AboutUnit.h"

#include <QDesktopServices>
#include <QPixmap>

#include <initializer_list>
#include <utility>

#include "controls/Contrast.h"
#include "controls/DesignedFont.h"
#include "controls/LinkLabel.h"
#include "controls/OnScreen.h"
#include "discovery/SystemFacade.h"
#include "ui_AboutUnit.h"

#if !defined(TARNEL_HOMEPAGE_URL) || !defined(TARNEL_CONTACT_EMAIL)
#error "TARNEL_HOMEPAGE_URL and TARNEL_CONTACT_EMAIL must be defined by the build"
#endif

namespace tarnel::ui {

using controls::ContrastRatio;
using controls::kReadableContrast;

const char kHomepageUrl[] = TARNEL_HOMEPAGE_URL;
const char kContactEmail[] = TARNEL_CONTACT_EMAIL;

namespace {

// The program icon at its 32 x 32 size, the same picture as the window icon.
constexpr char kProgramIconResource[] = ":/tarnel/icon32.png";

}  // namespace

TAboutBox::TAboutBox(QWidget* parent, AboutBoxSeams seams)
    : QDialog(parent), ui_(std::make_unique<Ui::TAboutBox>()), seams_(std::move(seams)) {
    if (!seams_.readFileVersion) {
        seams_.readFileVersion = &discovery::ProgramFileVersion;
    }
    if (!seams_.openUrl) {
        // Failing to start a browser or mail program is not reported.
        seams_.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }

    ui_->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    controls::KeepFullyVisible(this);
    // The labels stand at their designed left edges, which leave room for their text only in
    // the font the box was laid out in.
    setFont(controls::DesignedFont());
    // The links are blue through their palette: a style sheet would keep them in the font they
    // had before the one above. On a desktop too dark for blue to read, they take its own
    // colour for links.
    const QColor blue(0, 0, 255);
    const QColor link = ContrastRatio(blue, palette().color(QPalette::Window)) >= kReadableContrast
                            ? blue
                            : palette().color(QPalette::Link);
    for (QLabel* label : std::initializer_list<QLabel*>{ui_->UrlLabel, ui_->EmailLabel}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, link);
        label->setPalette(palette);
    }

    const QPixmap icon(QString::fromLatin1(kProgramIconResource));
    if (!icon.isNull()) {
        ui_->ProgramIcon->setPixmap(icon);
    }
    ui_->UrlLabel->setText(QString::fromUtf8(kHomepageUrl));
    ui_->EmailLabel->setText(QStringLiteral("email: ") + QString::fromUtf8(kContactEmail));
    // Labels take the size of their text, whatever the font.
    for (QLabel* label :
         std::initializer_list<QLabel*>{ui_->ProductName, ui_->Label1, ui_->Copyright,
                                        ui_->Comments, ui_->UrlLabel, ui_->EmailLabel}) {
        label->adjustSize();
    }
    // The web address opens on a click, the mailbox only on a double click.
    connect(ui_->UrlLabel, &controls::LinkLabel::Clicked, this, &TAboutBox::UrlLabelClick);
    connect(ui_->EmailLabel, &controls::LinkLabel::DoubleClicked, this,
            &TAboutBox::EmailLabelDblClick);
    connect(ui_->OKButton, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate() {
    ui_->Version->setText(QString::fromStdString(seams_.readFileVersion()));
    ui_->Version->adjustSize();
}

void TAboutBox::UrlLabelClick() {
    seams_.openUrl(QUrl(QString::fromUtf8(kHomepageUrl)));
}

void TAboutBox::EmailLabelDblClick() {
    seams_.openUrl(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(kContactEmail)));
}

}  // namespace tarnel::ui
