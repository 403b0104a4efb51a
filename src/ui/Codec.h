#pragma once

#include <string>

#include <QString>

// The one place where text changes between the model's Windows-1252 bytes and Qt's Unicode.
namespace tarnel::ui {

// Every byte maps to one character. The five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 code points of the same value, so any byte string survives
// FromAnsi then ToAnsi unchanged.
QString FromAnsi(const std::string& bytes);

// One byte per character; a character Windows-1252 cannot hold becomes '?', a surrogate pair
// counting as one character.
std::string ToAnsi(const QString& text);

}  // namespace tarnel::ui
