#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class QWidget;

namespace tarnel::controls {

// Whether a dropped file URL names a file this computer reaches by its path. On Windows a host
// names a share (\\host\path), which the path reaches; elsewhere a file of another host
// ("file://otherhost/path", as a file manager over a remote display sends) is none, though its
// path may name a local file.
bool OnThisComputer(const QUrl& file);

// Files dragged onto a window from a file manager go to the window, whichever of its controls
// they are over: Qt hands a drag to the control under the pointer, and its edit fields would take
// a dragged file as the text of its name. Drags that carry no local file (text) stay the
// controls'. Watches every widget of the application and acts only for the given window.
class FileDrops : public QObject {
    Q_OBJECT

  public:
    // Whether the window takes these files: asked as they are dragged in (dropped false), and
    // again as they are let go (dropped true), when the window acts on them. A refused drag goes
    // on from the control to its parents, so the same files may be asked about more than once.
    using Handler = std::function<bool(const QList<QUrl>& files, bool dropped)>;

    // Lets window take drops; the handler lives as long as window.
    FileDrops(QWidget* window, Handler handler);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    Handler handler_;
};

}  // namespace tarnel::controls
