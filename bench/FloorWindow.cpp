// The floor of Tarnel's start-up time and memory: a bare window of the same size with a menu
// bar, a tab widget with three pages and a status bar, and nothing behind them.
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
    for (const char* caption : {"Abilities", "Combat", "HotKeys"}) {
        pages->addTab(new QWidget, caption);
    }
    window.setCentralWidget(client);
    window.statusBar()->setFixedHeight(19);
    window.statusBar()->setSizeGripEnabled(false);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.move(184, 109);
    window.show();
    return QApplication::exec();
}
