/*
 * Tells from a URL's scheme and host whether it names a local file.
 */
#include "controls/FileDrops.h"

#include <QMimeData>

#include <algorithm>

namespace tarnel::controls {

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

bool CarriesFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return false;
    }
    const QList<QUrl> urls = data->urls();
    // One file URL among web links is enough, whatever its host.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

}  // namespace tarnel::controls
