#include <QFile>
#include <QTest>

#include <algorithm>

#include "Codec.h"
#include "WindowFixture.h"

namespace tarnel::ui::test {
namespace {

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
    second[TTarnels::kInspectionOffset] = 'J';
    WriteCharacter(latin1, first);
    WriteCharacter(replacement, second);
    const struct {
        std::string name, other;
        Bytes image;
        QString shown;
    } cases[] = {
        {latin1, replacement, first, "Hello there"},
        {replacement, latin1, second, "Jello there"},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const Bytes otherBefore = ReadBytes(game.File(c.other));
        Open(FromAnsi(c.name));
        ASSERT_NE(Probe().Opts(), nullptr) << errors.join("; ").toStdString();
        EXPECT_EQ(Form().Memo1->Text(), c.shown);
        EXPECT_EQ(Window().windowTitle(),
                  "Tarnel - " + FromAnsi(c.name.substr(0, c.name.find('_'))) + " ");
        QTest::keyClick(Form().Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Form().Memo1, "!");
        information.clear();
        Form().Save1->trigger();

        const std::string backup = c.name.substr(0, c.name.size() - 4) + ".bak";
        EXPECT_EQ(ReadBytes(game.File(backup)), c.image);
        Bytes saved = c.image;
        const std::string inspection = ToAnsi(c.shown) + "!";
        std::fill_n(saved.begin() + TTarnels::kInspectionOffset, TTarnels::kInspectionSize, 0);
        std::copy(inspection.begin(), inspection.end(),
                  saved.begin() + TTarnels::kInspectionOffset);
        EXPECT_EQ(ReadBytes(game.File(c.name)), saved);
        EXPECT_EQ(ReadBytes(game.File(c.other)), otherBefore) << "the other file is untouched";
        EXPECT_EQ(
            information,
            QStringList{"Backup|Saved Backup copy of \"" +
                        QFile::decodeName(QByteArray::fromStdString("./" + c.name)) + "\" as \"" +
                        QFile::decodeName(QByteArray::fromStdString("./" + backup)) + "\""});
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

}  // namespace
}  // namespace tarnel::ui::test
