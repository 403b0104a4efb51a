/*
 * Checks that exceptions thrown by slots and other guarded code become error messages instead of
 * escaping into Qt's signal delivery. Slots are wrapped by GuardedConnect or Guard, and plain code
 * by RunGuarded; a CapturedErrors object collects the messages and reasons. It is created before
 * the guarded code runs, and the last test omits it to see the modal box that appears instead.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "controls/ExceptionGuard.h"

namespace tarnel::controls {
namespace {

using testing::CapturedErrors;

// A window's handlers: member functions taking fewer arguments than their signals carry.
class Handlers : public QObject {
  public:
    void Save1Click() {
        ++clicks;
        throw std::runtime_error("Disk full");
    }
    void Quiet() { ++clicks; }
    void TextChange(const QString& text) {
        throw std::runtime_error("Unable to write to " + text.toStdString());
    }

    int clicks = 0;
};

TEST(ExceptionGuardTest, AnExceptionLeavingASlotShowsItsMessageAndStopsThere) {
    CapturedErrors errors;
    QAction action;
    Handlers handlers;
    bool later_slot_ran = false;
    GuardedConnect(&action, &QAction::triggered, &handlers, &Handlers::Save1Click);
    // Connected last and without a guard: Qt calls slots in connection order, so this one runs
    // only if the exception was stopped before it reached the emitting code.
    QObject::connect(&action, &QAction::triggered, [&] { later_slot_ran = true; });

    action.trigger();
    EXPECT_EQ(handlers.clicks, 1);
    EXPECT_EQ(errors.Messages(), QStringList({"Disk full"}));
    EXPECT_TRUE(later_slot_ran);
}

TEST(ExceptionGuardTest, SlotsGetTheArgumentsTheyTake) {
    CapturedErrors errors;
    QLineEdit edit;
    Handlers handlers;
    QString seen;
    GuardedConnect(&edit, &QLineEdit::textChanged, &handlers, &Handlers::TextChange);
    GuardedConnect(&edit, &QLineEdit::textChanged, &handlers, &Handlers::Quiet);
    GuardedConnect(&edit, &QLineEdit::textChanged, &edit,
                   [&seen](const QString& text) { seen = text; });

    // One setText fires all three slots in order; the first throws, and the others still run.
    edit.setText("/games/eq/macros.tnm");
    EXPECT_EQ(errors.Messages(), QStringList({"Unable to write to /games/eq/macros.tnm"}));
    EXPECT_EQ(handlers.clicks, 1);
    EXPECT_EQ(seen, "/games/eq/macros.tnm");
}

TEST(ExceptionGuardTest, ANestedExceptionIsTheReasonShownBesideTheMessage) {
    CapturedErrors errors;
    RunGuarded([] {
        try {
            throw std::runtime_error("Disk full");
        } catch (...) {
            // Has to be called inside a handler, where it attaches the exception being handled to
            // the new one. The outer text becomes the message and the inner one the reason.
            std::throw_with_nested(std::runtime_error("Unable to write to /eq/m.tnm"));
        }
    });
    RunGuarded([] { throw std::runtime_error("File not found"); });
    EXPECT_EQ(errors.Messages(), QStringList({"Unable to write to /eq/m.tnm", "File not found"}));
    EXPECT_EQ(errors.Reasons(), QStringList({"Disk full", ""}));
}

TEST(ExceptionGuardTest, MessagesAreReadAsUtf8AndUnknownExceptionsAreStillReported) {
    CapturedErrors errors;
    RunGuarded([] { throw std::runtime_error("File not found: /eq/Bj\xc3\xb6rn_alpha.opt"); });
    // An int isn't derived from std::exception, so there is no text to read. With the empty call
    // below, three calls yield two messages.
    RunGuarded([] { throw 42; });
    RunGuarded([] {});
    EXPECT_EQ(errors.Messages(),
              QStringList({QString::fromUtf8(u8"File not found: /eq/Bj\u00f6rn_alpha.opt"),
                           "Unknown error"}));
}

TEST(ExceptionGuardTest, OutOfMemoryIsWordedForThePlayer) {
    CapturedErrors errors;
    RunGuarded([] { throw std::bad_alloc(); });
    // Derives from std::bad_alloc, so it gets the same wording.
    RunGuarded([] { throw std::bad_array_new_length(); });
    EXPECT_EQ(errors.Messages(), QStringList({"Out of memory", "Out of memory"}));
}

TEST(ExceptionGuardTest, GuardKeepsTheSlotsResultlessCallableForConnections) {
    CapturedErrors errors;
    int calls = 0;
    auto guarded = Guard([&calls](int a, int b) {
        calls += a + b;
        if (calls > 5) {
            throw std::out_of_range("Index is out of range in SetMacro procedure");
        }
    });
    // 1 + 2 gives 3 and passes; adding 2 + 3 gives 8, above 5, and throws after the sum is stored.
    guarded(1, 2);
    guarded(2, 3);
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(errors.Messages(), QStringList({"Index is out of range in SetMacro procedure"}));
    static_assert(!std::is_invocable_v<decltype(guarded), int>,
                  "a guarded slot exists only for argument lists its slot takes");
}

TEST(ExceptionGuardTest, WithoutASinkTheMessageShowsInAModalBoxCaptionedTarnel) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // The box is modal: read and close it from inside its own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        // Ends the box's event loop and lets RunGuarded return, so the values are copied out
        // first.
        box->button(QMessageBox::Ok)->click();
    });
    // Blocks until the timer's lambda clicks Ok, so the locals it captured by reference are still
    // alive when it runs.
    RunGuarded([] { throw std::runtime_error("Read beyond end of file"); });
    EXPECT_EQ(title, "Tarnel");
    EXPECT_EQ(text, "Read beyond end of file");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

}  // namespace
}  // namespace tarnel::controls
