#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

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

// The options the program takes, defined once, read from the line.
struct Line {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    bool parsed = false;

    Line(int argc, char** argv) {
        parser.setApplicationDescription(
            "Edits the macros, hotkeys, skill buttons and inspection text of an Everquest "
            "character's option file (<character>_<server>.opt).");
        parser.addPositionalArgument("file", "The character's option file, or its .bak, to open.",
                                     "[file]");
        parsed = parser.parse(Arguments(argc, argv));
    }

    // An unknown option elsewhere on the line does not hide these: the parser reads on.
    bool AsksForHelp() const { return parser.isSet(help) || parser.isSet("help-all"); }
    bool AsksForText() const { return AsksForHelp() || parser.isSet(version); }
};

}  // namespace

StartRequest ReadCommandLine(int argc, char** argv) {
    const Line line(argc, argv);
    const QCommandLineParser& parser = line.parser;

    const auto usageError = [&parser](const QString& error) {
        Show(error + "\n\n" + parser.helpText(), true);
        return StartRequest{{}, 1};
    };
    if (!line.parsed) {
        return usageError(Readable(parser.errorText()));
    }
    if (line.AsksForHelp()) {
        Show(parser.helpText(), false);
        return {{}, 0};
    }
    if (parser.isSet(line.version)) {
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
    return Line(argc, argv).AsksForText();
}

}  // namespace tarnel::app
