// The program's command line, run as a terminal runs it.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out, err;
};

Outcome Tarnel(const QStringList& arguments, bool display = true) {
    // A runtime folder of its own, or Qt warns on standard error that it has none.
    const QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    if (!display) {
        // As in a terminal over ssh: no display, and no platform that would stand in for one.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(name);
        }
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TARNEL_EXECUTABLE, arguments);
    Outcome run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "tarnel " << arguments.join(' ').toStdString() << " did not end";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(CommandLineTest, HelpAndVersionPrintAndEndAndAnErrorShowsTheUsage) {
    const QString usage = "Usage: " TARNEL_EXECUTABLE " [options] [file]";
    const struct {
        QStringList arguments;
        int exitCode;
        QString outStart;     // standard output begins so; empty: nothing is printed there
        QString errStart;     // likewise for standard error
        bool display = true;  // false: run without any display, as over ssh
    } cases[] = {
        {{"--version"}, 0, "Tarnel " TARNEL_VERSION "\n", ""},
        {{"-v"}, 0, "Tarnel " TARNEL_VERSION "\n", "", false},
        {{"--help"}, 0, usage, "", false},
        {{"--help-all"}, 0, usage, "", false},
        {{"-h"}, 0, usage, ""},
        {{"-h"}, 0, usage, "", false},
        {{"--frobnicate", "Bob_alpha.opt"}, 1, "", "Unknown option 'frobnicate'.\n\n" + usage},
        {{"--frobnicate", "--version"}, 1, "", "Unknown option 'frobnicate'.\n\n" + usage, false},
        {{"Bob_alpha.opt", "Ann_beta.opt"},
         1,
         "",
         "Tarnel opens one file at a time; 2 were given.\n\n" + usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome run = Tarnel(c.arguments, c.display);
        EXPECT_EQ(run.exitCode, c.exitCode);
        const auto expectStart = [](const QString& text, const QString& start) {
            if (start.isEmpty()) {
                EXPECT_EQ(text.toStdString(), "");
            } else {
                EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
            }
        };
        expectStart(run.out, c.outStart);
        expectStart(run.err, c.errStart);
        const QString usageText = run.out + run.err;
        if (usageText.startsWith(usage) || usageText.contains("\n\n" + usage)) {
            EXPECT_TRUE(usageText.contains("--version")) << usageText.toStdString();
            EXPECT_TRUE(usageText.contains("option file")) << usageText.toStdString();
        }
    }
}

#ifndef _WIN32
// After "--" an option's name is a file's: the program starts its window to open it, which
// without a display it cannot, rather than print its version.
TEST(CommandLineTest, AfterTwoDashesAnOptionNamesAFileToOpen) {
    const Outcome run = Tarnel({"--", "-v"}, false);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), "");
    EXPECT_FALSE(run.err.contains("Tarnel " TARNEL_VERSION)) << run.err.toStdString();
}
#endif

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
