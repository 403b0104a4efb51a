// The floor of Tarnel's start-up time and memory: a bare window of the same size with a menu
// bar, a tab widget with three pages and a status bar, and nothing behind them.
//   tarnel_floor_window              the bare window
//   tarnel_floor_window --controls   the same window with plain Qt widgets where Tarnel shows
//                                    its controls at start-up (empty and disabled), in Tarnel's
//                                    font: what the controls alone cost, with nothing behind them
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include <cstring>

#include "controls/DesignedFont.h"

namespace {

template <typename Control>
Control* Place(QWidget* parent, int x, int y, int width, int height) {
    auto* control = new Control(parent);
    control->setGeometry(x, y, width, height);
    control->setEnabled(false);
    return control;
}

// The client area's controls and the first page's, at Tarnel's places and sizes.
void AddControls(QWidget* client, QWidget* firstPage) {
    client->setFont(tarnel::controls::DesignedFont());
    firstPage->setFont(tarnel::controls::DesignedFont());
    Place<QPlainTextEdit>(client, 4, 0, 281, 117);
    Place<QSpinBox>(client, 240, 124, 45, 22);
    auto* label = Place<QLineEdit>(client, 4, 124, 121, 21);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    Place<QToolButton>(client, 124, 124, 55, 21)->setText("&Color");
    for (int line = 0; line < 5; ++line) {
        Place<QLineEdit>(client, 4, 148 + 24 * line, 281, 21);
    }
    for (int skill = 0; skill < 6; ++skill) {
        const int x = 4 + (skill % 2) * 104;
        const int y = 32 + (skill / 2) * 28;
        Place<QLineEdit>(firstPage, x, y, 81, 21);
        Place<QToolButton>(firstPage, x + 80, y, 17, 21);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool controls = argc > 1 && std::strcmp(argv[1], "--controls") == 0;
    QApplication::setApplicationName("Floor");
    QMainWindow window;
    window.setWindowTitle("Floor");
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("&Open");
    file->addAction("E&xit", &window, &QWidget::close);
    window.menuBar()->addMenu("&Edit")->addAction("Cut");
    window.menuBar()->addMenu("&Help")->addAction("&About");

    // The client area and the page control at Tarnel's places and sizes.
    auto* client = new QWidget;
    client->setFixedSize(517, 266);
    auto* pages = new QTabWidget(client);
    pages->setGeometry(292, 0, 221, 265);
    QWidget* firstPage = nullptr;
    for (const char* caption : {"Abilities", "Combat", "HotKeys"}) {
        auto* page = new QWidget;
        firstPage = firstPage != nullptr ? firstPage : page;
        pages->addTab(page, caption);
    }
    if (controls) {
        AddControls(client, firstPage);
    }
    window.setCentralWidget(client);
    window.statusBar()->setFixedHeight(19);
    window.statusBar()->setSizeGripEnabled(false);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.move(184, 109);
    window.show();
    return QApplication::exec();
}
