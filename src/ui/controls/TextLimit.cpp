/*
 * Works out how much inserted text a length limit leaves room for, and trims text to that room.
 * The functions share no state and count in UTF-16 units. RoomFor yields the room the two cutters
 * take. CutToFit counts a line break as it stands, while StoredLength and CutToFitStored count it
 * as two and expect text from NormalizeLineBreaks.
 */
#include "controls/TextLimit.h"

#include "text/CodePage1252Qt.h"

#include <algorithm>
#include <limits>

namespace tarnel::controls {

int RoomFor(int maxLength, int length, int selectionLength) {
    if (maxLength <= 0) {
        return std::numeric_limits<int>::max();
    }
    // The text may already exceed the limit: limit 10, length 15 and selection 2 give 10 - 13 =
    // -3, so the room is 0.
    return std::max(0, maxLength - (length - selectionLength));
}

QString CutToFit(const QString& text, int room) {
    if (room >= text.size()) {
        return text;
    }
    int keep = std::max(0, room);
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) {
        --keep;
    }
    return text.left(keep);
}

QString Storable(const QString& text) {
    QString kept = text;
    kept.remove(QChar::Null);
    // As the code page gives it back: what it lacks shows as the '?' a save would store.
    return cp1252::ToQString(cp1252::FromQString(kept));
}

QString FirstLine(const QString& text) {
    const auto end =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return text.left(static_cast<int>(end - text.begin()));
}

QString NormalizeLineBreaks(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
                // Skips the LF of a CR LF, so "a\r\n\rb" becomes "a\n\nb" and not three breaks.
                ++i;
            }
            result.append(u'\n');
        } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            result.append(u'\n');
        } else {
            result.append(c);
        }
    }
    return result;
}

int StoredLength(const QString& normalized) {
    // The size counts each '\n' once and the count adds its CR: "a\nb" gives 3 + 1 = 4.
    return static_cast<int>(normalized.size() + normalized.count(u'\n'));
}

QString CutToFitStored(const QString& normalized, int room) {
    int used = 0;
    int keep = 0;
    while (keep < normalized.size()) {
        const QChar c = normalized.at(keep);
        const bool pair = c.isHighSurrogate() && keep + 1 < normalized.size() &&
                          normalized.at(keep + 1).isLowSurrogate();
        // With room 3, "ab\nc" is cut to "ab": the break would bring the total to 4.
        const int cost = (c == u'\n' || pair) ? 2 : 1;
        if (used + cost > room) {
            break;
        }
        used += cost;
        keep += pair ? 2 : 1;
    }
    return normalized.left(keep);
}

}  // namespace tarnel::controls
