#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controls/FileDrops.h"

namespace tarnel::controls {
namespace {

// Drags data onto target and lets go where the drag is taken, as Qt delivers a drop; returns
// whether the drop was taken.
bool Drop(QWidget* target, const QMimeData& data) {
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST(FileDropsTest, FilesGoToTheWindowOverAnyControlAndTextStaysTheControls) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(field);
    QWidget otherWindow;
    auto* otherField = new QLineEdit(&otherWindow);
    bool takes = true;
    QStringList asked;  // each question: the files' names, and "drop" when let go
    new FileDrops(&window, [&](const QList<QUrl>& files, bool dropped) {
        QStringList names;
        for (const QUrl& file : files) {
            names << file.fileName();
        }
        asked << names.join(',') + (dropped ? " drop" : "");
        return takes;
    });

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile("/tmp/Bob_alpha.opt")});
    file.setText("file:///tmp/Bob_alpha.opt");
    QMimeData web;
    web.setUrls({QUrl("https://example.org/a.opt")});
    web.setText("https://example.org/a.opt");
    QMimeData text;
    text.setText("hello");
    const struct {
        const char* what;
        QWidget* target;
        const QMimeData* data;
        bool takes;
        bool taken;
        QStringList asked;
        QString fieldText;  // afterwards, of the field the drop is over
    } cases[] = {
        {"a file over a field",
         field,
         &file,
         true,
         true,
         {"Bob_alpha.opt", "Bob_alpha.opt drop"},
         ""},
        {"a file over the window",
         &window,
         &file,
         true,
         true,
         {"Bob_alpha.opt", "Bob_alpha.opt drop"},
         ""},
        {"a refused file", field, &file, false, false, {"Bob_alpha.opt"}, ""},
        {"text", field, &text, true, true, {}, "hello"},
        {"a web link", field, &web, true, true, {}, "https://example.org/a.opt"},
        {"a file over another window",
         otherField,
         &file,
         true,
         true,
         {},
         "file:///tmp/Bob_alpha.opt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field->clear();
        otherField->clear();
        asked.clear();
        takes = c.takes;
        EXPECT_EQ(Drop(c.target, *c.data), c.taken);
        asked.removeDuplicates();  // a refused drag goes on up to the window, asking again
        EXPECT_EQ(asked, c.asked);
        if (auto* edit = qobject_cast<QLineEdit*>(c.target)) {
            EXPECT_EQ(edit->text(), c.fieldText);
        }
        EXPECT_EQ(field->text(), c.target == field ? c.fieldText : QString());
    }
    EXPECT_TRUE(window.acceptDrops());
}

TEST(FileDropsTest, AFileOfAnotherHostIsOnThisComputerOnlyAsAWindowsShare) {
#ifdef _WIN32
    const bool share = true;
#else
    const bool share = false;
#endif
    const struct {
        const char* url;
        bool onThisComputer;
    } cases[] = {
        {"file:///tmp/Bob_alpha.opt", true},
        {"file://localhost/tmp/Bob_alpha.opt", true},
        {"file://LocalHost/tmp/Bob_alpha.opt", true},
        {"file://otherhost/tmp/Bob_alpha.opt", share},
        {"file://192.168.1.2/tmp/Bob_alpha.opt", share},
        {"https://example.org/a.opt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(OnThisComputer(QUrl(c.url)), c.onThisComputer);
    }
}

}  // namespace
}  // namespace tarnel::controls
