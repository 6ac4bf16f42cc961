// Typing the results of a round into the score-entry window of a 1,000-entry competition: a
// value typed into a round cell, then Enter, which stores the value, runs the totals rule,
// stores the row and opens the same round's cell of the next shooter. The budget is one frame,
// 16 ms. Measured through the window as the office uses it, and on the cursor alone.

#include "data/cursor.h"
#include "data/tdm.h"
#include "demo/demo_data.h"
#include "scoring/score_entry_window.h"
#include "scoring/score_operations.h"
#include "scoring/totals_rule.h"
#include "shell/session.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace tallyvex;

namespace {

struct Competition {
    QTemporaryDir dir;
    std::unique_ptr<Session> session;

    Competition() {
        session = std::make_unique<Session>(dir.path());
        session->setDataModule(TDM::open(dir.filePath(QStringLiteral("DBX.db"))));
        const DemoSummary s = fillDemoData(session->tdm(), DemoOptions{10, 1200, 1000, 1});
        session->setCompetitionKey(s.competitionKey);
    }
};

Competition& competition() {
    static Competition c;
    return c;
}

void BM_TypeRoundAndEnterWindow(benchmark::State& state) {
    Competition& c = competition();
    TF_EDIT window(*c.session, *c.session->openCompetition(),
                   prepareScoreEntry(c.session->tdm(), c.session->competitionKey()), nullptr);
    window.resize(1400, 900);
    window.show();
    QApplication::processEvents();
    DataGrid* grid = window.grid();
    const int column = grid->tableModel()->columnOfField(QStringLiteral("R4"));
    const int rows = grid->model()->rowCount();
    auto startAt = [&](int row) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        QApplication::processEvents();
    };
    startAt(0);
    int typed = 0;
    for (auto _ : state) {
        const QModelIndex cell = grid->currentIndex();
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        if (!editor) {
            state.SkipWithError("no cell editor open");
            break;
        }
        QTest::keyClicks(editor, QString::number(15 + typed % 11));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        ++typed;
        if (grid->currentIndex().row() == cell.row()) {
            state.PauseTiming();
            startAt(0); // the last shooter: the next round starts at the top
            state.ResumeTiming();
        }
    }
    state.counters["rows"] = rows;
    c.session->setCloseAllowed(true);
}
BENCHMARK(BM_TypeRoundAndEnterWindow)->Unit(benchmark::kMillisecond);

void BM_TypeRoundAndStoreCursor(benchmark::State& state) {
    Competition& c = competition();
    auto t44 = prepareScoreEntry(c.session->tdm(), c.session->competitionKey());
    TotalsOnChange rule(*t44);
    const int rows = t44->recordCount();
    int row = 0;
    for (auto _ : state) {
        t44->moveTo(row);
        t44->edit();
        t44->setValue(QStringLiteral("R5"), 15 + row % 11);
        row = (row + 1) % rows;
        t44->moveTo(row); // stores the row left
    }
}
BENCHMARK(BM_TypeRoundAndStoreCursor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
