/*
 * Turns the service's coverage JSON for a day into words, tones, icons and row order. A row's
 * status goes through coverageStateOf, whose tone also decides whether coverageSummaryLines may
 * sound reassuring, so a new status has to be given its tone there first. The summary counts and
 * the listed rows are read separately and can disagree, in which case a problem row outweighs good
 * counts. The functions keep no state, and the current time is passed in by the caller.
 */
#include "features/reminders/models/reminder_coverage_rows.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "features/reminders/models/agenda_report_figures.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

// An unrecognised status falls through to the last return: it is shown as the service wrote it and
// toned as a problem, so a state this code does not know can never pass for good news.
CoverageState coverageStateOf(const QString& status)
{
    if (status == u"sent")
        return { QStringLiteral("Lembrete enviado"), CoverageTone::good, QStringLiteral("check_circle") };
    if (status == u"pending")
        return { QStringLiteral("Ainda vai sair"), CoverageTone::waiting, QStringLiteral("schedule") };
    if (status == u"missed")
        return { QStringLiteral("Não saiu"), CoverageTone::problem, QStringLiteral("error_outline") };
    if (status == u"disabled")
        return { QStringLiteral("Envio automático desligado"), CoverageTone::problem,
            QStringLiteral("notifications_none") };
    if (status == u"no_phone")
        return { QStringLiteral("Paciente sem telefone cadastrado"), CoverageTone::problem, QStringLiteral("call") };
    if (status == u"failed")
        return { QStringLiteral("Falha no envio"), CoverageTone::problem, QStringLiteral("error_outline") };
    if (status == u"skipped")
        return { QStringLiteral("Não enviado"), CoverageTone::problem, QStringLiteral("error_outline") };
    return { status, CoverageTone::problem, QStringLiteral("error_outline") };
}

QString coverageStateText(const QJsonObject& row)
{
    // Trimmed first, so a detail made only of spaces still falls back to the label.
    const QString detail = readText(row, u"detail").trimmed();
    return detail.isEmpty() ? coverageStateOf(readText(row, u"status")).label : detail;
}

QString coverageAnswerText(const QJsonObject& row) { return coverageAnswerOf(row).text; }

// The recorded response is tested before the appointment's own status, so "declined" on an
// appointment marked "confirmed" still reads "Desmarcou". The appointment status counts only when
// the response is none of the three known values.
CoverageAnswer coverageAnswerOf(const QJsonObject& row)
{
    const QString response = readText(row, u"response");
    if (response == u"confirmed")
        return { QStringLiteral("Confirmou"), BadgeTone::success, QStringLiteral("check_circle") };
    if (response == u"declined")
        return { QStringLiteral("Desmarcou"), BadgeTone::danger, QStringLiteral("cancel") };
    if (response == u"nao_confirmado")
        return { QStringLiteral("Não respondeu"), BadgeTone::neutral, QStringLiteral("help_outline") };
    if (readText(row, u"appointment_status") == u"confirmed")
        return { QStringLiteral("Confirmado"), BadgeTone::success, QStringLiteral("check_circle") };
    return {};
}

namespace {

QString coverageConsultas(int count) { return count == 1 ? QStringLiteral("consulta") : QStringLiteral("consultas"); }

bool coverageListsAProblem(const QList<QJsonObject>& rows)
{
    for (const QJsonObject& row : rows) {
        if (coverageStateOf(readText(row, u"status")).tone == CoverageTone::problem)
            return true;
    }
    return false;
}

// Nothing when nobody confirmed, or when the count cannot be read: no figure is made up.
QString coverageConfirmedLine(std::optional<int> confirmed)
{
    if (!confirmed || *confirmed < 1)
        return {};
    return QStringLiteral("%1 %2 a presença")
        .arg(*confirmed)
        .arg(*confirmed == 1 ? QStringLiteral("paciente confirmou") : QStringLiteral("pacientes confirmaram"));
}

} // namespace

// The branches run from worst to best and their order matters: known missing reminders, then
// unreadable counts, then a problem among the rows, and only then the good news. The confirmed
// line is set apart from them and appears beside any of the four.
CoverageSummaryLines coverageSummaryLines(const QJsonObject& summary, const QList<QJsonObject>& rows)
{
    const std::optional<int> total = agendaCount(summary, u"total");
    const std::optional<int> sent = agendaCount(summary, u"sent");
    // The service leaves out what it has none of.
    const std::optional<int> missing = agendaCount(summary, u"missing", 0);
    CoverageSummaryLines lines;
    lines.second = coverageConfirmedLine(agendaCount(summary, u"confirmed", 0));
    // A readable missing count is reported even when the total is not. With missing 3 and total 12
    // the line is "3 de 12 consultas sem lembrete"; without a total it is "3 consultas sem
    // lembrete". The noun agrees with the last number before it.
    if (missing && *missing >= 1) {
        lines.first = total
            ? QStringLiteral("%1 de %2 %3 sem lembrete").arg(*missing).arg(*total).arg(coverageConsultas(*total))
            : QStringLiteral("%1 %2 sem lembrete").arg(*missing).arg(coverageConsultas(*missing));
        lines.firstIsProblem = true;
    } else if (!total || !sent || !missing) {
        lines.first = QStringLiteral("Não foi possível ler quantas consultas receberam o lembrete.");
        // With sent 7, total 10 and a "failed" row, the line stops at "7 de 10 com lembrete
        // enviado". Promising that the rest will still leave would be untrue for that row.
        lines.firstIsUnknown = true;
    } else if (coverageListsAProblem(rows)) {
        lines.first = QStringLiteral("%1 de %2 com lembrete enviado").arg(*sent).arg(*total);
        lines.firstIsProblem = true;
    } else if (*sent == *total) {
        lines.first
            = QStringLiteral("Todas as %1 %2 o lembrete")
                  .arg(*total)
                  .arg(*total == 1 ? QStringLiteral("consulta recebeu") : QStringLiteral("consultas receberam"));
    } else {
        lines.first = QStringLiteral("%1 de %2 com lembrete enviado, o resto ainda vai sair").arg(*sent).arg(*total);
    }
    return lines;
}

bool coverageDayIsEmpty(const QJsonObject& summary, const QList<QJsonObject>& rows)
{
    // An unreadable total is an empty optional, which does not equal 0, so the day is not declared
    // empty on a failed read.
    return rows.isEmpty() && agendaCount(summary, u"total") == 0;
}

QList<QJsonObject> coverageRowsInOrder(const QJsonObject& coverage)
{
    QList<QJsonObject> rows;
    for (const QJsonValue& value : readArray(coverage, u"appointments"))
        rows.append(value.toObject());
    // Whatever is neither sent nor pending ranks 0, unknown statuses included, so it comes first.
    // The sort must be stable to keep the service's order inside a rank: sent, failed, pending,
    // missed becomes failed, missed, pending, sent.
    const auto rank = [](const QJsonObject& row) {
        const QString status = readText(row, u"status");
        return status == u"sent" ? 2 : status == u"pending" ? 1 : 0;
    };
    std::stable_sort(
        rows.begin(), rows.end(), [&rank](const QJsonObject& a, const QJsonObject& b) { return rank(a) < rank(b); });
    return rows;
}

bool coverageAutomationOff(const QJsonObject& coverage)
{
    const QJsonObject rules = readMap(coverage, u"rules");
    // Both counts have to be 0; one active rule of either kind means the automation is on.
    return agendaFigure(rules, u"simple_active") == 0 && agendaFigure(rules, u"smart_active") == 0;
}

bool coverageRowSendable(const QJsonObject& row, const QDateTime& now)
{
    const QString status = readText(row, u"status");
    if (status == u"sent" || status == u"pending" || status == u"no_phone")
        return false;
    if (readText(row, u"appointment_status") != u"scheduled")
        return false;
    // Any value other than null counts as an answer here, "nao_confirmado" included, so such a row
    // cannot be sent by hand.
    const QJsonValue response = row.value(u"response");
    if (!response.isUndefined() && !response.isNull())
        return false;
    const auto start = parseServiceInstant(row.value(u"starts_at"));
    // An unreadable start time makes the row unsendable, and so does an appointment starting
    // exactly at `now`.
    return start && *start > now;
}

} // namespace oravela
