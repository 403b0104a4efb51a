// Opening a character: File > Open's entry until every editor shows the file, and each step of
// the open and close sequences on its own, to see where the time goes.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QLineEdit>

#include "Codec.h"
#include "Discovery.h"
#include "Files.h"
#include "Scene.h"
#include "Unit1.h"
#include "ui_Unit1.h"

namespace tarnel::bench {

namespace {

using ui::TForm1;

// Empties the fields Edit<first> to Edit<last>, as the close sequence leaves them.
void ClearFields(TForm1& window, int first, int last) {
    for (int number = first; number <= last; ++number) {
        window.findChild<QLineEdit*>(QString("Edit%1").arg(number))->clear();
    }
    Scene::Settle();
}

// The open sequence from no file open; the close and the paint that follow are untimed.
void OpenFrom(benchmark::State& state, const Bytes& image) {
    Scene scene(1, image);
    TForm1& window = scene.Start();
    QAction* entry = scene.Entry(0);
    for (auto _ : state) {
        window.OptFileClick(entry);
        state.PauseTiming();
        Scene::Settle();
        window.Close1Click();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}

void BM_Open(benchmark::State& state) {
    OpenFrom(state, PlayedCharacter());
}
BENCHMARK(BM_Open)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_OpenUnknownCodes(benchmark::State& state) {
    OpenFrom(state, UnknownCodesCharacter());
}
BENCHMARK(BM_OpenUnknownCodes)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Until the window has painted what the open changed.
void BM_OpenPainted(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    TForm1& window = scene.Start();
    QAction* entry = scene.Entry(0);
    for (auto _ : state) {
        window.OptFileClick(entry);
        Scene::Settle();
        state.PauseTiming();
        window.Close1Click();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_OpenPainted)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Picking another character while one is open: its close sequence, then its open.
void BM_SwitchCharacter(benchmark::State& state) {
    Scene scene(2, PlayedCharacter());
    TForm1& window = scene.Start();
    QAction* entries[] = {scene.Entry(0), scene.Entry(1)};
    int next = 0;
    for (auto _ : state) {
        window.OptFileClick(entries[next]);
        next = 1 - next;
        state.PauseTiming();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_SwitchCharacter)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- The steps on their own, with the played character open ----

void BM_OpenStepLoad(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    const std::string path = scene.Character(0);
    for (auto _ : state) {
        auto opts = std::make_unique<TTarnels>(path);
        benchmark::DoNotOptimize(opts->Data.data());
    }
}
BENCHMARK(BM_OpenStepLoad)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_OpenStepBuildMacroMenus(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    TForm1& window = scene.Start();
    window.OptFileClick(scene.Entry(0));
    for (auto _ : state) {
        state.PauseTiming();
        window.FreeMacroMenus();
        state.ResumeTiming();
        window.BuildMacroMenus();
    }
    scene.Check(state);
}
BENCHMARK(BM_OpenStepBuildMacroMenus)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The memo's text is set while its change handler is detached, as with no file open.
void BM_OpenStepMemo(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    TForm1& window = scene.Start();
    const TTarnels opts(scene.Character(0));
    for (auto _ : state) {
        window.Form().Memo1->SetText(ui::FromAnsi(opts.GetInspection()));
        state.PauseTiming();
        window.Form().Memo1->SetText({});
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_OpenStepMemo)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Macro 1's label, lines and colour into empty fields.
void BM_OpenStepShowMacro(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    TForm1& window = scene.Start();
    window.OptFileClick(scene.Entry(0));
    for (auto _ : state) {
        state.PauseTiming();
        ClearFields(window, 1, 6);
        state.ResumeTiming();
        window.SpinEdit1Change();
    }
    scene.Check(state);
}
BENCHMARK(BM_OpenStepShowMacro)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_OpenStepShowHotKeyPage(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    TForm1& window = scene.Start();
    window.OptFileClick(scene.Entry(0));
    for (auto _ : state) {
        state.PauseTiming();
        ClearFields(window, 8, 17);
        state.ResumeTiming();
        window.SpinEdit3Change();
    }
    scene.Check(state);
}
BENCHMARK(BM_OpenStepShowHotKeyPage)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_OpenStepShowSkills(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    TForm1& window = scene.Start();
    window.OptFileClick(scene.Entry(0));
    for (auto _ : state) {
        state.PauseTiming();
        ClearFields(window, 18, 27);
        state.ResumeTiming();
        window.ShowSkills();
    }
    scene.Check(state);
}
BENCHMARK(BM_OpenStepShowSkills)->UseRealTime()->Unit(benchmark::kMicrosecond);

// EnableEditors, the three controls switched one by one, and EnableFileCommands.
void BM_OpenStepEnable(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    TForm1& window = scene.Start();
    window.OptFileClick(scene.Entry(0));
    Ui::TForm1& form = window.Form();
    for (auto _ : state) {
        state.PauseTiming();
        window.EnableFileCommands(false);
        window.EnableEditors(false);
        for (QWidget* control :
             {static_cast<QWidget*>(form.SpinEdit1), static_cast<QWidget*>(form.SpinEdit3),
              static_cast<QWidget*>(form.ColorButton)}) {
            control->setEnabled(false);
        }
        Scene::Settle();
        state.ResumeTiming();
        window.EnableEditors(true);
        for (QWidget* control :
             {static_cast<QWidget*>(form.SpinEdit1), static_cast<QWidget*>(form.SpinEdit3),
              static_cast<QWidget*>(form.ColorButton)}) {
            control->setEnabled(true);
        }
        window.EnableFileCommands(true);
    }
    scene.Check(state);
}
BENCHMARK(BM_OpenStepEnable)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The display name, which reads the server-names file, and the title.
void BM_OpenStepTitle(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    TForm1& window = scene.Start();
    const std::string path = scene.Character(0);
    const std::string programFolder = discovery::ProgramFolder();
    for (auto _ : state) {
        const discovery::SplitName name = discovery::SplitOptFileName(path, programFolder);
        window.setWindowTitle("Tarnel - " + QString::fromStdString(name.CharacterPart + " " +
                                                                   name.ServerDescription));
        state.PauseTiming();
        window.setWindowTitle("Tarnel");
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_OpenStepTitle)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The close sequence with the played character open.
void BM_Close(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    TForm1& window = scene.Start();
    QAction* entry = scene.Entry(0);
    for (auto _ : state) {
        state.PauseTiming();
        window.OptFileClick(entry);
        Scene::Settle();
        state.ResumeTiming();
        window.Close1Click();
    }
    scene.Check(state);
}
BENCHMARK(BM_Close)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarnel::bench
