#pragma once

#include <string>

#include <QString>

class QUrl;

// The one place where text changes between the model's Windows-1252 bytes and Qt's Unicode.
namespace tarnel::ui {

// Every byte maps to one character. The five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 code points of the same value, so any byte string survives
// FromAnsi then ToAnsi unchanged.
QString FromAnsi(const std::string& bytes);

// One byte per character; a character Windows-1252 cannot hold becomes '?', a surrogate pair
// counting as one character.
std::string ToAnsi(const QString& text);

// Paths stay the system's bytes from listing to use, whatever their encoding: a path is
// decoded as the system decodes file names only to be handed to Qt (a dialog's folder, a
// comparison), and a path a dialog returns is encoded as the system encodes them. On Windows
// the core's paths are UTF-8.
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

// The path of a local file's URL, such as a file manager hands over. On Linux the URL holds the
// name's bytes, percent-encoded, which are taken as they are.
std::string ToPath(const QUrl& file);

// A name or a path as the player sees it, wherever it is shown (title, File > Open, boxes,
// status bar): by the one rule of names::Shown, in the code page of the game's texts.
QString ShownName(const std::string& path);
// The path in full, as the system writes it: "./Bob_alpha.opt" names the file, but tells a
// player nothing of where it is.
QString FromFullPath(const std::string& path);
// The last part of the path, the file's name.
QString FromFileName(const std::string& path);

}  // namespace tarnel::ui
