// The financial schedule with 5,000 entries, from building the table to its first painted frame, against
// opening the patients page in the same run; and one keystroke of its search (filter, order, rows redrawn)
// against the same first frame of the patients page.

#include "features/financial/financial_schedule_table.h"
#include "features/financial/widgets/schedule_filter_row.h"
#include "features/patients/screens/patients_screen.h"

#include "bench_page_setup.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Times the schedule table on entries made in memory and handed to it through its inputs, with no
// request for them in between. One bench opens a new table in each iteration, the other keeps a
// single table on screen and types into its search box. Both open the patients page in the same
// iteration, add up nanoseconds for each side and report averages and a ratio, which depends less
// on the machine's speed than the plain times do.
constexpr int scheduleBenchRows = 5000;

// Entries as the service sends them: every status, method and shape of person the table meets.
JsonList scheduleBenchEntries()
{
    static const QStringList statuses { "pending", "partial", "paid", "in_review", "cancelled" };
    // As long as the status list, and indexed by the same i, so the pairs are fixed: entry 7 is
    // paid with credit_card, and so is every fifth one after it.
    static const QStringList methods { "pix", "boleto", "credit_card", "dinheiro", "" };
    JsonList entries;
    entries.reserve(scheduleBenchRows);
    for (int i = 0; i < scheduleBenchRows; ++i) {
        QJsonObject entry { { "id", QStringLiteral("e%1").arg(i) },
            { "description", QStringLiteral("Lançamento %1 do cronograma").arg(i) },
            { "status", statuses.at(i % statuses.size()) }, { "payment_method", methods.at(i % methods.size()) },
            { "amount_cents", 1000 + (i * 37) % 90000 }, { "category_id", QStringLiteral("c%1").arg(i % 12) },
            { "category", QJsonObject { { "name", QStringLiteral("Categoria %1").arg(i % 12) } } } };
        // Entries 0, 7, 14 and so on, 715 in all, have no due_date key, so the table also has to
        // place rows without a date. The other dates reach 4 February 2027, past the turn of the
        // year.
        if (i % 7 != 0)
            entry.insert("due_date", QDate(2026, 1, 1).addDays(i % 400).toString(Qt::ISODate));
        // An entry names either a supplier (odd i) or a patient (even i), never both. The 300
        // names repeat through the list.
        entry.insert(i % 2 ? "supplier" : "patient_name", QStringLiteral("Pessoa %1").arg(i % 300));
        entries.append(entry);
    }
    return entries;
}

FinancialScheduleInputs scheduleBenchInputs(const JsonList& entries)
{
    FinancialScheduleInputs inputs;
    inputs.entries = entries;
    // The handlers do nothing but are set, so the table is built with its payment, edit and
    // selection callbacks present.
    inputs.onRegisterPayment = [](const QJsonObject&) {};
    inputs.onEdit = [](const QJsonObject&) {};
    inputs.selectedIds = QSet<QString> {};
    inputs.onSelectionChanged = [](const QSet<QString>&) {};
    return inputs;
}

QWidget* scheduleBenchPatientsPage(QWidget* parent) { return new PatientsScreen(PatientsRouteValues {}, parent); }

void BM_ScheduleFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    // Made once, outside the loop, so generating the JSON is not timed. The lambda below borrows
    // the list by reference, and it outlives every call.
    const JsonList entries = scheduleBenchEntries();
    qint64 schedule = 0;
    qint64 patients = 0;
    for (auto _ : state) {
        schedule += setup.openToFirstFrame(
            [&entries](QWidget* parent) { return new FinancialScheduleTable(scheduleBenchInputs(entries), parent); });
        patients += setup.openToFirstFrame(scheduleBenchPatientsPage);
    }
    // Nanoseconds to milliseconds, then the mean: 250,000,000 ns over 10 iterations gives 25 ms.
    state.counters["schedule_ms"] = double(schedule) / 1e6 / double(state.iterations());
    state.counters["patients_ms"] = double(patients) / 1e6 / double(state.iterations());
    state.counters["schedule_per_patients"] = patients > 0 ? double(schedule) / double(patients) : 0.0;
}

// One search keystroke over 5,000 rows: the rows filtered, ordered and shown again.
void BM_ScheduleSearchKeystrokeVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    // The window owns the table and deletes it on leaving. It is declared after the setup and so
    // is destroyed before it.
    QWidget window;
    window.resize(1366, 768);
    auto* table = new FinancialScheduleTable(scheduleBenchInputs(scheduleBenchEntries()), &window);
    table->resize(window.size());
    window.show();
    QLineEdit* search = table->filterRow()->searchBox();
    qint64 keystrokes = 0;
    qint64 patients = 0;
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The number runs 1 to 9, then 0, so the text differs from the previous one each time;
        // setting an equal text would change nothing and leave the clock with an empty step.
        search->setText(QStringLiteral("pessoa %1").arg(++round % 10));
        // QLineEdit emits textEdited only for typing, not for setText, so the signal is sent by
        // hand to act as a keystroke.
        Q_EMIT search->textEdited(search->text());
        // Delivers the queued events, repaints among them, before the clock is read. Without it
        // the redraw would fall outside the measured time.
        QApplication::processEvents();
        keystrokes += clock.nsecsElapsed();
        patients += setup.openToFirstFrame(scheduleBenchPatientsPage);
    }
    state.counters["keystroke_ms"] = double(keystrokes) / 1e6 / double(state.iterations());
    state.counters["keystroke_per_patients_page"] = patients > 0 ? double(keystrokes) / double(patients) : 0.0;
}

} // namespace

// The library's own time column covers both pages of an iteration together; the counters are what
// tells them apart.
BENCHMARK(BM_ScheduleFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleSearchKeystrokeVersusPatientsPage)->Iterations(10)->Unit(benchmark::kMillisecond);
