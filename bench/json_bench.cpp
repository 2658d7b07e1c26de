// JSON decode of a large list answer: the list-result helper's copy against QJsonDocument::fromJson alone.

#include "core/api/result_readers.h"
#include "core/json/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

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
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
}

void BM_DecodeAndListCopy(benchmark::State& state)
{
    const QByteArray body = patientsAnswer(int(state.range(0)));
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        benchmark::DoNotOptimize(oravela::requireList(
            document.object().value(u"patients"), QStringLiteral("patients"), oravela::Absent::IsError));
    }
}

} // namespace

BENCHMARK(BM_DecodeOnly)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndListCopy)->Arg(10000)->Unit(benchmark::kMillisecond);
