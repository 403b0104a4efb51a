#pragma once

#include <QString>

namespace tarnel::ui {

// The places a file dialog may start in.
struct StartPlaces {
    QString LastUsed{};       // the folder of the exchange file last exported or imported
    QString GameFolder{};     // the game's folder as found; empty when it was not found
    QString Documents{};      // the player's documents
    QString Home{};           // the player's home folder, which is always there
    QString ProgramFolder{};  // the program's own folder
};

// Where a file dialog starts: where the player last used it, else in the game folder, else in
// the documents, else at home; each only where it is a folder now. Never in the program's own
// folder: on Windows a player may not write there, and what is written there is left behind
// when the program goes. Empty when no place qualifies.
QString DialogStartFolder(const StartPlaces& places);

}  // namespace tarnel::ui
