// Filtering a select of 5,000 options as the user types: one pass of the kit's accent-insensitive filter
// (labels folded once per option list) against a plain case-insensitive QString::contains loop over the
// same labels, and one whole keystroke in the searchable menu (filter, model reset, list layout).

#include "core/utils/app_select_option.h"
#include "core/utils/select_option_filter.h"
#include "core/widgets/select/app_select_search_menu.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr int kOptions = 5000;

using oravela::AppSelectOption;

QList<AppSelectOption> patientOptions()
{
    const QStringList first { "Ana", "João", "Maria", "José", "Conceição", "Antônio", "Lúcia", "Márcio", "Cláudia",
        "Sebastião", "Fábio", "Letícia" };
    const QStringList last { "Souza", "Araújo", "Lima", "Gonçalves", "Conceição", "Pereira", "Simões", "Magalhães",
        "Brandão", "Assunção" };
    QList<AppSelectOption> options;
    // The fixed seed gives the same options on each call, so every benchmark here filters the same
    // list.
    QRandomGenerator random(42);
    for (int i = 0; i < kOptions; ++i) {
        AppSelectOption option;
        // The index keeps values unique where labels are not: 12 first names and 10 × 10 surname
        // pairs give at most 1,200 different labels for 5,000 options.
        option.value = i;
        option.label = first.at(random.bounded(first.size())) + u' ' + last.at(random.bounded(last.size())) + u' '
            + last.at(random.bounded(last.size()));
        // Numbers are padded with zeros to a fixed width, so 7 becomes 007 in the first three
        // groups and 05 stands for 5 in the last.
        option.subtitle = QStringLiteral("%1.%2.%3-%4")
                              .arg(random.bounded(1000), 3, 10, QLatin1Char('0'))
                              .arg(random.bounded(1000), 3, 10, QLatin1Char('0'))
                              .arg(random.bounded(1000), 3, 10, QLatin1Char('0'))
                              .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        options.append(option);
    }
    return options;
}

void BM_PlainContainsLoop(benchmark::State& state)
{
    const QList<AppSelectOption> options = patientOptions();
    QStringList labels;
    for (const AppSelectOption& option : options)
        labels.append(option.label);
    // The query has no accent and matches the start of "Conceição" before its accented letters, so
    // the plain loop can find it without folding.
    const QString query = QStringLiteral("conc");
    for (auto _ : state) {
        int matches = 0;
        for (const QString& label : labels)
            matches += label.contains(query, Qt::CaseInsensitive) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
}

void BM_FoldedFilterPass(benchmark::State& state)
{
    // The filter is built before the loop, so the timed part is the matching alone. LabelOnly
    // keeps it to the text the plain loop searches.
    const oravela::SelectOptionFilter filter(patientOptions(), oravela::SelectOptionFilter::Fields::LabelOnly);
    const QString query = QStringLiteral("conc");
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.matching(query));
}

void BM_FoldedFilterPassWithSubtitles(benchmark::State& state)
{
    const oravela::SelectOptionFilter filter(patientOptions());
    // Subtitles hold only digits, dots and a hyphen, so this query can never match one.
    const QString query = QStringLiteral("conc");
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.matching(query));
}

void BM_MenuKeystroke(benchmark::State& state)
{
    QWidget window;
    window.resize(1000, 800);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(100, 100, 320, 40);
    window.show();
    auto* menu = new oravela::AppSelectSearchMenu(anchor, patientOptions(), std::nullopt, {});
    menu->show();
    // Typing "ana" and erasing it again, six texts in a circle. Neighbours differ, also from the
    // empty text back to "a", so each setText is a real change; setting an equal text would not
    // signal one.
    const QStringList keystrokes { QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("ana"),
        QStringLiteral("an"), QStringLiteral("a"), QString() };
    int next = 0;
    for (auto _ : state) {
        menu->searchBox()->setText(keystrokes.at(next++ % keystrokes.size()));
        // Forces the layout inside the iteration; otherwise the view could put it off to an event
        // loop that does not run here.
        menu->list()->doItemsLayout();
    }
    // Deleted while the window and the anchor it was given are still alive.
    delete menu;
}

} // namespace

BENCHMARK(BM_PlainContainsLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldedFilterPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldedFilterPassWithSubtitles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuKeystroke)->Unit(benchmark::kMillisecond);
