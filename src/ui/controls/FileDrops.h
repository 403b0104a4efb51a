#pragma once

#include <QUrl>

class QMimeData;

namespace tarnel::controls {

// Whether a dropped file URL names a file this computer reaches by its path. On Windows a host
// names a share (\\host\path), which the path reaches; elsewhere a file of another host
// ("file://otherhost/path", as a file manager over a remote display sends) is none, though its
// path may name a local file.
bool OnThisComputer(const QUrl& file);

// Whether a drag carries a file by its URL, as a file manager's does. Such a drag is for the
// window to take or refuse, whichever of its controls it is over: the text fields let it pass
// (Qt hands a drag the controls ignore on to their parents), where they would take the file's
// name as text. Drags that carry no file (text, web links) stay the controls'.
bool CarriesFiles(const QMimeData* data);

}  // namespace tarnel::controls
