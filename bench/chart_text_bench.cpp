// What a name from the breeding file costs the window: a chart box (a read-only QPlainTextEdit
// of the horse's box size that wraps at its width) given a name and painted. The longest text a
// box lays out is 1000 characters and an ellipsis; it is compared with a name of a normal length.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

QPlainTextEdit& box() {
    static QPlainTextEdit* edit = [] {
        auto* e = new QPlainTextEdit;
        e->setGeometry(0, 0, 113, 257);  // Text2: 1695 x 3855 twips
        e->setReadOnly(true);
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->document()->setDocumentMargin(2);
        return e;
    }();
    return *edit;
}

void showName(benchmark::State& state, const QString& name) {
    for (auto _ : state) {
        box().setPlainText(name);
        benchmark::DoNotOptimize(box().grab());
    }
}

void NormalName(benchmark::State& state) {
    showName(state, QStringLiteral("FABLED LANTERN (IRE)"));
}
void LongestShownName(benchmark::State& state) {
    showName(state, QString(1000, QLatin1Char('L')) + QChar(0x2026));
}
// Without the cut: a tenth of the 1,000,000-character name that froze the window.
void HundredThousandCharacters(benchmark::State& state) {
    showName(state, QString(100000, QLatin1Char('L')));
}

BENCHMARK(NormalName)->Unit(benchmark::kMillisecond);
BENCHMARK(LongestShownName)->Unit(benchmark::kMillisecond);
BENCHMARK(HundredThousandCharacters)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
