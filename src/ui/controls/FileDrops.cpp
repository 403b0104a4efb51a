#include "controls/FileDrops.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <algorithm>

namespace tarnel::controls {

namespace {

bool CarriesFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return false;
    }
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

}  // namespace

bool OnThisComputer(const QUrl& file) {
    if (!file.isLocalFile()) {
        return false;
    }
#ifdef Q_OS_WIN
    return true;
#else
    const QString host = file.host();
    return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
#endif
}

FileDrops::FileDrops(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    window_->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* drop = static_cast<QDropEvent*>(event);
    if (widget == nullptr || widget->window() != window_ || !CarriesFiles(drop->mimeData())) {
        return false;
    }
    if (handler_(drop->mimeData()->urls(), type == QEvent::Drop)) {
        drop->acceptProposedAction();
    } else {
        // Refused here, it is refused by the controls too: none takes the file's name as text.
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
    }
    return true;
}

}  // namespace tarnel::controls
