// Tarnel's start-up as main() runs it, then the first File > Open entry, as a player's session
// begins: the process ends once the window has painted the open character, so that its peak
// resident memory is that of Tarnel with a file open. Run it in a game folder.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "controls/ExceptionGuard.h"
#include "ui/AboutUnit.h"
#include "ui/ProgramIcon.h"
#include "ui/Unit1.h"

namespace {

// Opens the first listed character once the window has painted, and quits once it has painted
// what the open changed.
class Session : public QObject {
  public:
    explicit Session(tarnel::ui::TForm1& window) : window_(window) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window's own paint comes with the first full paint; after the open, only the
        // changed controls repaint, within the window's next update request.
        const QEvent::Type paint = opened_ ? QEvent::UpdateRequest : QEvent::Paint;
        if (event->type() == paint && !stepQueued_) {
            // Queued, so that it runs once this paint is done and flushed.
            stepQueued_ = true;
            QTimer::singleShot(0, this, [this] { opened_ ? QApplication::quit() : Open(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void Open() {
        auto* entries = window_.findChild<QMenu*>("OpenEntries");
        if (entries != nullptr) {
            emit entries->aboutToShow();  // the entries are made when the submenu is shown
        }
        if (entries == nullptr || entries->actions().isEmpty()) {
            std::fprintf(stderr, "tarnel_open_session: no character file in this folder\n");
            std::exit(1);
        }
        entries->actions().constFirst()->trigger();
        opened_ = true;
        stepQueued_ = false;
    }

    tarnel::ui::TForm1& window_;
    bool opened_ = false;
    bool stepQueued_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnel");
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNEL_APP_ID));
    QApplication::setWindowIcon(tarnel::ui::ProgramIcon());
    // A message box would wait for a click that never comes.
    tarnel::controls::SetErrorSink([](const QString& message, const QString&) {
        std::fprintf(stderr, "tarnel_open_session: %s\n", qPrintable(message));
        std::exit(1);
    });
    tarnel::ui::TForm1 form1([] { return std::make_unique<tarnel::ui::TAboutBox>(); });
    Session session(form1);
    form1.show();
    return QApplication::exec();
}
