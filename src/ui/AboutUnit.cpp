#include "AboutUnit.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPixmap>

#include <utility>

#include "VersionInfo.h"
#include "ui_AboutUnit.h"

#if !defined(TARNEL_HOMEPAGE_URL) || !defined(TARNEL_CONTACT_EMAIL)
#error "TARNEL_HOMEPAGE_URL and TARNEL_CONTACT_EMAIL must be defined by the build"
#endif

namespace tarnel::ui {

const char kHomepageUrl[] = TARNEL_HOMEPAGE_URL;
const char kContactEmail[] = TARNEL_CONTACT_EMAIL;

namespace {

// The program icon at its 32 x 32 size, the same picture as the window icon.
constexpr char kProgramIconResource[] = ":/tarnel/icon32.png";

}  // namespace

TAboutBox::TAboutBox(QWidget* parent, AboutBoxSeams seams)
    : QDialog(parent), ui_(std::make_unique<Ui::TAboutBox>()), seams_(std::move(seams)) {
    if (!seams_.readFileVersion) {
        seams_.readFileVersion = &versioninfo::ProgramFileVersion;
    }
    if (!seams_.openUrl) {
        // Failing to start a browser or mail program is not reported.
        seams_.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }

    ui_->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    const QPixmap icon(QString::fromLatin1(kProgramIconResource));
    if (!icon.isNull()) {
        ui_->ProgramIcon->setPixmap(icon);
    }
    ui_->UrlLabel->setText(QString::fromUtf8(kHomepageUrl));
    ui_->EmailLabel->setText(QStringLiteral("email: ") + QString::fromUtf8(kContactEmail));
    // Labels take the size of their text, whatever the font.
    for (QLabel* label : {ui_->ProductName, ui_->Label1, ui_->Copyright, ui_->Comments,
                          ui_->UrlLabel, ui_->EmailLabel}) {
        label->adjustSize();
    }
    ui_->UrlLabel->installEventFilter(this);
    ui_->EmailLabel->installEventFilter(this);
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

// The links react as the labels of the original form did: UrlLabel to a click (left press and
// release on the label; the second press of a double click is not one), EmailLabel only to a
// left double click.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((watched != ui_->UrlLabel && watched != ui_->EmailLabel) ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
         type != QEvent::MouseButtonDblClick)) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const bool left = mouse->button() == Qt::LeftButton;
    if (watched == ui_->UrlLabel) {
        if (type == QEvent::MouseButtonPress) {
            urlPressed_ = left;
        } else if (type == QEvent::MouseButtonDblClick) {
            urlPressed_ = false;
        } else if (left && std::exchange(urlPressed_, false) &&
                   ui_->UrlLabel->rect().contains(mouse->position().toPoint())) {
            UrlLabelClick();
        }
    } else if (type == QEvent::MouseButtonDblClick && left) {
        EmailLabelDblClick();
    }
    return true;
}

}  // namespace tarnel::ui
