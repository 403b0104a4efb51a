#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controls/Edit.h"
#include "controls/FileDrops.h"
#include "controls/Memo.h"

namespace tarnel::controls {
namespace {

// A window that takes every drag that reaches it, and notes each drop.
class Window : public QWidget {
  public:
    QStringList dropped;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        dropped << event->mimeData()->text();
        event->acceptProposedAction();
    }
};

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

// A file manager's drag over a text field goes on to its window, which decides: the field
// would take the file's name as text. Text, a web link among it, stays the memo's; the edit
// field takes no drop at all, its limit being for typing and pasting.
TEST(FileDropsTest, TextFieldsLetFilesPassToTheirWindowAndTheMemoTakesText) {
    Window window;
    auto* memo = new Memo(&window);
    auto* edit = new Edit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(memo);
    layout->addWidget(edit);
    window.setAcceptDrops(true);
    window.show();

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
        QString memoText;  // afterwards
        QStringList windowGot;
    } cases[] = {
        {"a file over the memo", memo->viewport(), &file, "", {"file:///tmp/Bob_alpha.opt"}},
        {"a file over the edit field", edit, &file, "", {"file:///tmp/Bob_alpha.opt"}},
        {"text over the memo", memo->viewport(), &text, "hello", {}},
        {"a web link over the memo", memo->viewport(), &web, "https://example.org/a.opt", {}},
        {"text over the edit field", edit, &text, "", {"hello"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        memo->SetText("");
        edit->setText("");
        window.dropped.clear();
        EXPECT_TRUE(Drop(c.target, *c.data));
        EXPECT_EQ(memo->Text(), c.memoText);
        EXPECT_EQ(edit->text(), "");
        EXPECT_EQ(window.dropped, c.windowGot);
    }
}

TEST(FileDropsTest, ADragCarriesFilesWhenAnyOfItsLinksIsAFile) {
    const struct {
        const char* what;
        QList<QUrl> urls;
        QString text;
        bool files;
    } cases[] = {
        {"a file", {QUrl::fromLocalFile("/tmp/Bob_alpha.opt")}, "", true},
        {"a file of another host", {QUrl("file://otherhost/tmp/Bob_alpha.opt")}, "", true},
        {"a web link and a file",
         {QUrl("https://example.org/a.opt"), QUrl::fromLocalFile("/tmp/Bob_alpha.opt")},
         "",
         true},
        {"a web link", {QUrl("https://example.org/a.opt")}, "", false},
        {"a file's name as text only", {}, "/tmp/Bob_alpha.opt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        if (!c.urls.isEmpty()) {
            data.setUrls(c.urls);
        }
        if (!c.text.isEmpty()) {
            data.setText(c.text);
        }
        EXPECT_EQ(CarriesFiles(&data), c.files);
    }
    EXPECT_FALSE(CarriesFiles(nullptr));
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
