// Edit > Organize Macros on a character whose 120 macros are written to the full: from the
// command until the dialog has painted its list, then closed; beside it, its floor: a plain
// dialog with a list of the same rows and texts, shown and painted the same way.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QDialog>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Scene.h"
#include "controls/DesignedFont.h"
#include "controls/Modal.h"
#include "ui/OrganizeUnit.h"

namespace tarnel::bench {

namespace {

void BM_OrganizeMacros(benchmark::State& state) {
    Scene scene(1, FullMacrosCharacter());
    scene.Start();
    scene.Entry(0)->trigger();
    QAction* organize = scene.Action("OrganizeMacros1");
    scene.Set(controls::SetModalRunner, Scene::ShowAndClose);
    for (auto _ : state) {
        organize->trigger();
        state.PauseTiming();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_OrganizeMacros)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same rows in a plain tree in a plain dialog: what showing the list costs with nothing
// of the organizer's behind it.
void BM_OrganizeMacrosFloor(benchmark::State& state) {
    Scene scene(1, FullMacrosCharacter());
    scene.Start();
    scene.Entry(0)->trigger();
    const TTarnels opts(scene.Character(0));
    for (auto _ : state) {
        QDialog dialog(&scene.Window());
        dialog.setFont(controls::DesignedFont());
        auto* list = new QTreeWidget(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(list);
        list->setHeaderLabels({"Macro", "Label", "Hotkeys", "Lines"});
        for (int page = 0; page < 10; ++page) {
            auto* pageItem = new QTreeWidgetItem(list, {QString("Page %1").arg(page + 1)});
            for (int button = 0; button < 12; ++button) {
                const TMacro macro = opts.GetMacro(page * 12 + button);
                QStringList lines;
                for (const std::string& line : macro.Lines) {
                    lines << QString::fromStdString(line);
                }
                new QTreeWidgetItem(
                    pageItem, {ui::TOrganizeBox::Place(page * 12 + button),
                               QString::fromStdString(macro.Label), "1", lines.join("  |  ")});
            }
        }
        list->expandAll();
        dialog.resize(900, 500);
        Scene::ShowAndClose(dialog);
        state.PauseTiming();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_OrganizeMacrosFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarnel::bench
