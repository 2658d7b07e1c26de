// JSON decode of a large list answer: the list-result helper's copy against QJsonDocument::fromJson alone.

#include "core/api/result_readers.h"
#include "core/json/json_piecewise_decode.h"
#include "core/json/json_read.h"
#include "core/json/json_records.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Compares ways of reading a large JSON list, all on bodies generated in memory before the clock
// starts. One pair of benches decodes the same patients body with and without the list copy, so
// the gap between their times is the cost of the copy. The later benches run two readers in turn
// inside each iteration, clock each one by hand and report the means and their ratio as counters.
// The record count comes from the registered argument through state.range(0).
QByteArray patientsAnswer(int count)
{
    QJsonArray patients;
    for (int i = 0; i < count; ++i) {
        patients.append(
            QJsonObject { { QStringLiteral("id"), i }, { QStringLiteral("name"), QStringLiteral("Paciente %1").arg(i) },
                { QStringLiteral("cpf"), QStringLiteral("123.456.789-00") },
                { QStringLiteral("phone"), QStringLiteral("(11) 98765-4321") },
                { QStringLiteral("birth_date"), QStringLiteral("1990-05-12") },
                { QStringLiteral("status"), QStringLiteral("active") } });
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("patients"), patients } }).toJson(QJsonDocument::Compact);
}

void BM_DecodeOnly(benchmark::State& state)
{
    const QByteArray body = patientsAnswer(int(state.range(0)));
    // DoNotOptimize keeps the compiler from dropping a decode whose result nobody uses.
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
}

void BM_DecodeAndListCopy(benchmark::State& state)
{
    const QByteArray body = patientsAnswer(int(state.range(0)));
    for (auto _ : state) {
        // The decode is repeated here on purpose: this loop is the whole of BM_DecodeOnly plus the
        // list step.
        const QJsonDocument document = QJsonDocument::fromJson(body);
        benchmark::DoNotOptimize(oravela::requireList(
            document.object().value(u"patients"), QStringLiteral("patients"), oravela::Absent::IsError));
    }
}

} // namespace

BENCHMARK(BM_DecodeOnly)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndListCopy)->Arg(10000)->Unit(benchmark::kMillisecond);

namespace {

// A stock-like answer: one long list of records with nested objects and lists, and a few keys around it.
QByteArray itemsAnswer(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        // The escaped quotes in the name and the comma and braces in the category are there to be
        // hard: a reader that splits the text at brackets must not take those inside strings for
        // structure. Nested objects and lists do the same for depth.
        items.append(QJsonObject { { QStringLiteral("id"), i },
            { QStringLiteral("name"), QStringLiteral("Resina composta A%1 \"seringa\" 4g").arg(i) },
            { QStringLiteral("category"),
                QJsonObject { { QStringLiteral("id"), i % 12 },
                    { QStringLiteral("name"), QStringLiteral("Materiais, {restauradores}") } } },
            { QStringLiteral("unit"), QStringLiteral("un") }, { QStringLiteral("quantity"), i % 40 },
            { QStringLiteral("minimum_quantity"), 5 }, { QStringLiteral("unit_cost_cents"), 1990 + i },
            { QStringLiteral("batches"),
                QJsonArray { QJsonObject { { QStringLiteral("code"), QStringLiteral("L%1").arg(i) },
                    { QStringLiteral("expires_on"), QStringLiteral("2027-03-01") } } } },
            { QStringLiteral("updated_at"), QStringLiteral("2026-11-01T10:00:00Z") } });
    }
    // QJsonObject writes its keys in alphabetical order, so the body has items first, then page
    // and summary, not the order given here.
    return QJsonDocument(
        QJsonObject { { QStringLiteral("summary"), QJsonObject { { QStringLiteral("total"), count } } },
            { QStringLiteral("items"), items }, { QStringLiteral("page"), 1 } })
        .toJson(QJsonDocument::Compact);
}

// The reading the HTTP client does against Qt's whole reading, in the same iterations.
void BM_PiecewiseDecodeVersusWhole(benchmark::State& state)
{
    const QByteArray body = itemsAnswer(int(state.range(0)));
    qint64 piecewise = 0;
    qint64 whole = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The result is a temporary destroyed at the end of the statement, so freeing it is part
        // of the measured time, here and in the whole reading below.
        benchmark::DoNotOptimize(oravela::decodeJsonPiecewise(body));
        piecewise += clock.nsecsElapsed();
        // The restart follows the addition, so the second reading starts from zero and the
        // bookkeeping is charged to neither.
        clock.restart();
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
        whole += clock.nsecsElapsed();
    }
    state.counters["kb"] = double(body.size()) / 1024.0;
    state.counters["piecewise_ms"] = double(piecewise) / 1e6 / double(state.iterations());
    state.counters["whole_ms"] = double(whole) / 1e6 / double(state.iterations());
    // Below 1 the piecewise reading is the faster one: 30 ms against 40 ms gives 0.75.
    state.counters["piecewise_per_whole"] = whole > 0 ? double(piecewise) / double(whole) : 0.0;
}

// The records in sight (simdjson, each record made when first read) against the records read apart, the
// reading long lists had before, both ending with every record counted and the first screenful made.
void BM_RecordsInSightVersusApart(benchmark::State& state)
{
    const QByteArray body = itemsAnswer(int(state.range(0)));
    // Must be the key itemsAnswer writes its list under. Both readers take it to find the records.
    const QString key = QStringLiteral("items");
    constexpr qsizetype inSight = 30;
    qint64 sight = 0;
    qint64 apart = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        {
            // The block ends before the clock is read, so the cost of releasing the answer is
            // included. The optional is used without a test, which relies on the body being valid
            // and having the list.
            const std::optional<oravela::JsonRecords::Answer> answer = oravela::JsonRecords::fromAnswer(body, key);
            // Stops at the shorter of 30 and the list's length, so a small argument never reads
            // past the end.
            for (qsizetype i = 0; i < inSight && i < answer->records.size(); ++i)
                benchmark::DoNotOptimize(answer->records.at(i));
        }
        sight += clock.nsecsElapsed();
        clock.restart();
        {
            QJsonParseError error {};
            // The same block and the same 30 reads as above, so the two times differ only by the
            // reader.
            const oravela::JsonWithRecords read = oravela::decodeJsonWithRecords(body, key, &error);
            for (qsizetype i = 0; i < inSight && i < read.records->size(); ++i)
                benchmark::DoNotOptimize(read.records->at(i));
        }
        apart += clock.nsecsElapsed();
    }
    state.counters["in_sight_ms"] = double(sight) / 1e6 / double(state.iterations());
    state.counters["apart_ms"] = double(apart) / 1e6 / double(state.iterations());
    // Both sums cover the same iterations, so dividing them gives the ratio of the means; a zero
    // sum yields 0 instead of a division by zero.
    state.counters["in_sight_per_apart"] = apart > 0 ? double(sight) / double(apart) : 0.0;
}

} // namespace

// The argument is the number of items in the body, 5,000 here against 10,000 patients in the
// decode pair.
BENCHMARK(BM_RecordsInSightVersusApart)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PiecewiseDecodeVersusWhole)->Arg(5000)->Unit(benchmark::kMillisecond);
