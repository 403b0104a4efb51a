#include <QFile>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "WindowFixture.h"
#include "ui/Codec.h"

namespace tarnel::ui::test {
namespace {

namespace record = tarnel::test::record;

using tarnel::test::ReadBytes;

using EightBitNamesTest = WindowTest;

TEST_F(EightBitNamesTest, ServerNamesAreCodePageText) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    WriteServerNames("[EQServerNames]\r\nalpha=Alpha Pr\xeeme \x80\r\n");
    TForm1& window = Start();
    const QString name = QString("Bob  (Alpha Pr") + QChar(0xEE) + "me " + QChar(0x20AC) + ")";
    Open(name);
    EXPECT_EQ(window.windowTitle(), "Tarnel - " + name);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

#ifndef _WIN32
// Names as bytes, in no encoding: so a file system keeps them here. Windows keeps Unicode names.
TEST_F(EightBitNamesTest, EachEntryOpensSavesAndBacksUpItsOwnFile) {
    // Neither name is valid UTF-8 text as a whole; the second holds the bytes of U+FFFD, which
    // a conversion through Unicode would give the first as well.
    const std::string latin1 =
        "B\xf6"
        "b_alpha.opt";
    const std::string replacement =
        "B\xef\xbf\xbd"
        "b_alpha.opt";
    Bytes first = SampleImage();
    Bytes second = SampleImage();
    second[record::kInspection.offset] = 'J';
    WriteCharacter(latin1, first);
    WriteCharacter(replacement, second);
    const struct {
        std::string name, other;
        QString character;  // as shown: the UTF-8 of U+FFFD is a letter the code page lacks
        Bytes image;
        QString memo;
    } cases[] = {
        {latin1, replacement, QString("B") + QChar(0xF6) + "b", first, "Hello there"},
        {replacement, latin1, "B?b", second, "Jello there"},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memo.toStdString());
        const Bytes otherBefore = ReadBytes(game.File(c.other));
        Open(c.character + "_alpha.opt");
        ASSERT_NE(Probe().Opts(), nullptr) << errors.join("; ").toStdString();
        EXPECT_EQ(Form().Memo1->Text(), c.memo);
        EXPECT_EQ(Window().windowTitle(), "Tarnel - " + c.character + " ");
        QTest::keyClick(Form().Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Form().Memo1, "!");
        information.clear();
        Form().Save1->trigger();

        const std::string backup = c.name.substr(0, c.name.size() - 4) + ".bak";
        EXPECT_EQ(ReadBytes(game.File(backup)), c.image);
        Bytes saved = c.image;
        const std::string inspection = ToAnsi(c.memo) + "!";
        std::fill_n(saved.begin() + record::kInspection.offset, record::kInspection.size, 0);
        std::copy(inspection.begin(), inspection.end(), saved.begin() + record::kInspection.offset);
        EXPECT_EQ(ReadBytes(game.File(c.name)), saved);
        EXPECT_EQ(ReadBytes(game.File(c.other)), otherBefore) << "the other file is untouched";
        EXPECT_EQ(information, QStringList{"Backup|Saved Backup copy of \"" +
                                           FullPathInGame(c.character + "_alpha.opt") + "\" as \"" +
                                           FullPathInGame(c.character + "_alpha.bak") + "\""});
    }
    std::vector<std::string> entries = tarnel::test::FolderEntries(game.Path());
    std::vector<std::string> expected = {latin1, replacement,
                                         "B\xf6"
                                         "b_alpha.bak",
                                         "B\xef\xbf\xbd"
                                         "b_alpha.bak"};
    std::sort(entries.begin(), entries.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected) << "no file of a converted name";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A name shows by one rule wherever it shows: converted into the code page where it is UTF-8,
// as Wine stores the names the game gives and as Windows converts its own, and as its bytes
// where it is not.
TEST_F(EightBitNamesTest, ANameShowsTheSameInEveryPlace) {
    const struct {
        std::string name;
        QString character;
    } cases[] = {
        {"N\xFFu_alpha.opt", QString("N") + QChar(0xFF) + "u"},
        {"Z\xC3\xB6"
         "e_alpha.opt",
         QString("Z") + QChar(0xF6) + "e"},
    };
    for (const auto& c : cases) {
        WriteCharacter(c.name, SampleImage());
    }
    Start();
    for (const auto& c : cases) {
        const QString file = c.character + "_alpha.opt";
        SCOPED_TRACE(file.toStdString());
        Open(file);
        ASSERT_NE(Probe().Opts(), nullptr) << errors.join("; ").toStdString();
        EXPECT_EQ(Window().windowTitle(), "Tarnel - " + c.character + " ");
        // The game writes the file meanwhile, so that the save asks first.
        Bytes changed = SampleImage();
        changed[0] ^= 1;
        tarnel::test::WriteBytes(game.File(c.name), changed);
        questions.clear();
        information.clear();
        Form().Save1->trigger();
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions[0].contains(kHere + file + " has been changed"))
            << questions[0].toStdString();
        EXPECT_EQ(information,
                  QStringList{"Backup|Saved Backup copy of \"" + FullPathInGame(file) + "\" as \"" +
                              FullPathInGame(c.character + "_alpha.bak") + "\""});
        EXPECT_EQ(Form().StatusBar1->currentMessage(), "Saved " + file);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A player's file as the game leaves it: every text field ends in zeros, and the inspection
// text parts its lines with lone LFs.
Bytes PlayersImage() {
    Bytes image = tarnel::test::PatternImage();
    for (int i = 0; i < record::kMacroCount; ++i) {
        std::uint8_t* stored = &image[record::Macro(static_cast<std::size_t>(i)).offset];
        std::fill_n(stored, record::Macro(0).size, 0);
        const std::string label = "M" + std::to_string(i + 1);
        const std::string line = "/say line " + std::to_string(i + 1);
        std::copy(label.begin(), label.end(), stored);
        std::copy(line.begin(), line.end(), stored + 9);
        stored[309] = static_cast<std::uint8_t>(i % 20);
    }
    const std::string inspection =
        "A ranger\nof the woods\n\nask me\xb7"
        "about tracking";
    std::fill_n(image.begin() + record::kInspection.offset, record::kInspection.size, 0);
    std::copy(inspection.begin(), inspection.end(), image.begin() + record::kInspection.offset);
    return image;
}

TEST_F(EightBitNamesTest, APlayersRoundTripChangesOnlyWhatWasEdited) {
    const std::string name =
        "B\xf6"
        "b_alpha.opt";
    const Bytes image = PlayersImage();
    const std::string path = WriteCharacter(name, image);
    // Saved by a text editor that starts its files with a byte-order mark.
    WriteServerNames("\xef\xbb\xbf[EQServerNames]\r\nalpha=Alpha Prime\r\n");
    TForm1& window = Start();
    ASSERT_TRUE(ShowActive(window));

    const QString shown = QString("B") + QChar(0xF6) + "b  (Alpha Prime)";
    Open(shown);
    ASSERT_NE(Probe().Opts(), nullptr) << errors.join("; ").toStdString();
    EXPECT_EQ(window.windowTitle(), "Tarnel - " + shown);

    Form().SpinEdit1->SetValue(3);
    Form().Edit1->setFocus();
    QTest::keyClick(Form().Edit1, Qt::Key_End);
    QTest::keyClicks(Form().Edit1, "!");
    Form().KeepMacro->trigger();
    Form().Save1->trigger();

    EXPECT_EQ(ReadBytes(game.File("B\xf6"
                                  "b_alpha.bak")),
              image);
    const Bytes saved = ReadBytes(path);
    ASSERT_EQ(saved.size(), record::kRecordSize);
    const std::size_t edited = record::Line(2, 0).offset + 11;
    EXPECT_EQ(tarnel::test::ChangedOffsets(image, saved), std::vector<std::size_t>{edited});
    EXPECT_EQ(saved[edited], '!');
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("; ").toStdString();
    EXPECT_TRUE(questions.isEmpty());
}
#endif

#ifdef _WIN32
// Windows keeps Unicode names, which reach the core as UTF-8: File > Open, the title and the
// backup box show a name in the code page of the game's texts, as the server names are, a
// letter that code page lacks as '?', and each entry opens, saves and backs up its own file
// under its own name.
// The test's own file access takes the name as Windows keeps it, not as a narrow string.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST_F(EightBitNamesTest, NamesBeyondAsciiShowInTheCodePageAndOpenTheirOwnFile) {
    namespace fs = std::filesystem;
    const struct {
        std::wstring name;  // the file's name as Windows keeps it
        QString shown;      // its File > Open entry
        QString title;
        char inspection;  // the first letter of its inspection text
    } cases[] = {
        {L"B\u00F6b_alpha.opt", QString("B") + QChar(0xF6) + "b_alpha.opt",
         QString("Tarnel - B") + QChar(0xF6) + "b ", 'H'},
        {L"\u0411\u043E\u0431_alpha.opt", "???_alpha.opt", "Tarnel - ??? ", 'J'},
    };
    for (const auto& c : cases) {
        Bytes image = SampleImage();
        image[record::kInspection.offset] = static_cast<std::uint8_t>(c.inspection);
        std::ofstream(fs::path(game.Path()) / c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
    }
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const fs::path file = fs::path(game.Path()) / c.name;
        const Bytes before = ReadFile(file);
        Open(c.shown);
        ASSERT_NE(Probe().Opts(), nullptr) << errors.join("; ").toStdString();
        EXPECT_EQ(Form().Memo1->Text().at(0), QChar(c.inspection));
        EXPECT_EQ(Window().windowTitle(), c.title);
        QTest::keyClick(Form().Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Form().Memo1, "!");
        information.clear();
        Form().Save1->trigger();

        EXPECT_EQ(ReadFile(fs::path(file).replace_extension(".bak")), before);
        const Bytes saved = ReadFile(file);
        ASSERT_EQ(saved.size(), record::kRecordSize);
        EXPECT_EQ(saved[record::kInspection.offset + 11], '!');
        ASSERT_EQ(information.size(), 1);
        EXPECT_TRUE(information[0].contains(c.shown)) << information[0].toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}
#endif

}  // namespace
}  // namespace tarnel::ui::test
