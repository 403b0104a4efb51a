#pragma once

#include <optional>
#include <string>

namespace tarnel::app {

// What the command line asks of start-up.
struct StartRequest {
    std::optional<std::string> File;  // a character file to open, as the system's bytes
    std::optional<int> ExitCode;      // set when the program ends at once, its text shown
};

// Reads the arguments the application object has left (it takes Qt's own). --help and
// --version show their text, and an unknown option or more than one file an error with the
// usage: in the terminal, and on Windows, where a windowed program has none, in a message box.
StartRequest ReadCommandLine(int argc, char** argv);

// Whether the line asks for --help or --version, which print their text and end.
bool AsksOnlyForText(int argc, char** argv);

}  // namespace tarnel::app
