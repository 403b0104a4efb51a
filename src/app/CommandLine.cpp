#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <string_view>

#include "controls/Dialogs.h"
#include "controls/ExceptionGuard.h"
#include "ui/Codec.h"

namespace tarnel::app {

namespace {

#ifdef Q_OS_WIN
// Windows hands the program its arguments as Unicode.
QStringList Arguments(int, char**) {
    return QCoreApplication::arguments();
}

std::string ToSystemPath(const QString& argument) {
    return ui::ToPath(argument);
}

QString Readable(const QString& text) {
    return text;
}

void Show(const QString& text, bool error) {
    if (error) {
        controls::ShowErrorMessage(text);
    } else {
        controls::ShowInformation(nullptr, controls::kMessageCaption, text);
    }
}
#else
// Each byte read as one character, so that a file's name comes back as the very bytes it was
// given as, whatever their encoding; the options are ASCII and read the same either way.
QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLatin1(argv[i]);
    }
    return arguments;
}

std::string ToSystemPath(const QString& argument) {
    return argument.toLatin1().toStdString();
}

// A text that quotes an argument, decoded as the terminal wrote it.
QString Readable(const QString& text) {
    return QString::fromLocal8Bit(text.toLatin1());
}

void Show(const QString& text, bool error) {
    std::fputs(text.toLocal8Bit().constData(), error ? stderr : stdout);
}
#endif

}  // namespace

StartRequest ReadCommandLine(int argc, char** argv) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Edits the macros, hotkeys, skill buttons and inspection text of an Everquest "
        "character's option file (<character>_<server>.opt).");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("file", "The character's option file, or its .bak, to open.",
                                 "[file]");

    const auto usageError = [&parser](const QString& error) {
        Show(error + "\n\n" + parser.helpText(), true);
        return StartRequest{{}, 1};
    };
    if (!parser.parse(Arguments(argc, argv))) {
        return usageError(Readable(parser.errorText()));
    }
    if (parser.isSet(help) || parser.isSet("help-all")) {
        Show(parser.helpText(), false);
        return {{}, 0};
    }
    if (parser.isSet(version)) {
        Show(QCoreApplication::applicationName() + " " + QCoreApplication::applicationVersion() +
                 "\n",
             false);
        return {{}, 0};
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return usageError(
            QString("Tarnel opens one file at a time; %1 were given.").arg(files.size()));
    }
    return {files.isEmpty() ? std::nullopt : std::optional(ToSystemPath(files.front())), {}};
}

bool AsksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            return false;
        }
        if (argument == "--help" || argument == "-h" || argument == "--help-all" ||
            argument == "--version" || argument == "-v") {
            return true;
        }
    }
    return false;
}

}  // namespace tarnel::app
