/*
 * Replaces placeholders in plain text and in rich-text operations, and builds the values that
 * describe a patient's consultation. Both fillers walk the pattern's matches from left to right
 * and copy the text between them, always reading from the source text and not from what they have
 * written. Rich text goes through applyToOps, which sends text runs to appendFilledRun and tables
 * to filledTable; the latter calls applyToOps again for the cells. appointmentTokens picks one
 * visit and returns its dates and times as a table that either filler accepts.
 */
#include "features/documents/models/placeholder_fill.h"

#include "core/rich_text/document_table_data.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <QRegularExpression>

#include <algorithm>

namespace oravela::placeholder_fill {

namespace {

// Compiled once and shared by the callers. Group 1 is the key without the white space around it,
// which is what the value table is searched for.
const QRegularExpression& placeholderPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\{\\{\\s*([A-Za-z0-9_.]+)\\s*\\}\\}"));
    return pattern;
}

QJsonObject textOp(const QString& text, const QJsonObject& attributes)
{
    // The attributes key is left out when there are none, so a plain run does not gain an empty
    // map.
    QJsonObject op { { "insert", text } };
    if (!attributes.isEmpty())
        op.insert("attributes", attributes);
    return op;
}

// A filled value stands out in bold; its lines are split by plain line breaks, so that a break never
// carries the run's attributes (a heading or list format would spread over the lines).
void appendValue(QJsonArray& out, const QString& value, QJsonObject attributes)
{
    attributes.insert(QStringLiteral("bold"), true);
    const QStringList lines = value.split(u'\n');
    // The value "a\n\nb" becomes a bold "a", two plain breaks and a bold "b"; an empty line adds
    // no text operation of its own.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out.append(QJsonObject { { "insert", QStringLiteral("\n") } });
        if (!lines.at(i).isEmpty())
            out.append(textOp(lines.at(i), attributes));
    }
}

// A text run split at its placeholders: the text between them keeps the run's attributes; an unknown
// placeholder stays as written.
void appendFilledRun(QJsonArray& out, const QJsonObject& op, const VariableValues& values)
{
    const QString text = op.value(u"insert").toString();
    const QJsonObject attributes = op.value(u"attributes").toObject();
    qsizetype last = 0;
    QRegularExpressionMatchIterator matches = placeholderPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString between = text.mid(last, match.capturedStart() - last);
        const auto value = values.constFind(match.captured(1));
        if (!between.isEmpty())
            out.append(textOp(between, attributes));
        // A key the table lacks puts back the whole match, inner white space included. A key with
        // an empty value adds nothing, so its placeholder disappears.
        if (value == values.constEnd())
            out.append(textOp(match.captured(0), attributes));
        else if (!value->isEmpty())
            appendValue(out, *value, attributes);
        last = match.capturedEnd();
    }
    if (last < text.size())
        out.append(textOp(text.mid(last), attributes));
}

// Rebuilds the table cell by cell, keeping the rows and cells in order. Only the insert entry of
// the copied operation is replaced, so its attributes stay.
QJsonObject filledTable(const QJsonObject& op, const DocumentTableData& table, const VariableValues& values)
{
    QList<DocumentTableData::Row> rows;
    for (const DocumentTableData::Row& row : table.rows()) {
        DocumentTableData::Row filledRow;
        for (const DocumentTableData::Cell& cell : row) {
            QJsonArray cellOps;
            for (const QJsonObject& cellOp : cell)
                cellOps.append(cellOp);
            DocumentTableData::Cell filledCell;
            // One cell operation can come back as several, as a filled run is split around its
            // values, so the results are appended one by one.
            for (const QJsonValue& filled : applyToOps(cellOps, values))
                filledCell.append(filled.toObject());
            filledRow.append(filledCell);
        }
        rows.append(filledRow);
    }
    QJsonObject copy = op;
    copy.insert("insert", QJsonObject { { "ovl-table", DocumentTableData(rows).encode() } });
    return copy;
}

// Both times have been converted to the clinic's clock, so they can be compared with `now` and
// their dates taken directly. The end is absent when the appointment gives none that can be read.
struct Visit
{
    QDateTime start;
    std::optional<QDateTime> end;
};

QString consultationLongDate(const QDate& date)
{
    static const QStringList months { QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"), QStringLiteral("maio"), QStringLiteral("junho"), QStringLiteral("julho"),
        QStringLiteral("agosto"), QStringLiteral("setembro"), QStringLiteral("outubro"), QStringLiteral("novembro"),
        QStringLiteral("dezembro") };
    // Months count from 1 and the list from 0. The date must be valid, since an invalid one has
    // month 0 and would index -1.
    return QStringLiteral("%1 de %2 de %3").arg(date.day()).arg(months.at(date.month() - 1)).arg(date.year());
}

std::optional<Visit> chosenVisit(const JsonList& appointments, const QDateTime& now, const ClinicClock& clock)
{
    QList<Visit> visits;
    for (const QJsonObject& appointment : appointments) {
        // The match is exact, so an appointment with a different status, or with none, still
        // counts.
        const QString status = appointment.value(u"status").toString();
        if (status == u"cancelled" || status == u"no_show")
            continue;
        const std::optional<QDateTime> start
            = serviceClinicTime(QJsonValue(appointment.value(u"starts_at").toString().trimmed()), clock);
        if (start)
            visits.append(
                { *start, serviceClinicTime(QJsonValue(appointment.value(u"ends_at").toString().trimmed()), clock) });
    }
    // The selection below relies on ascending starts. Visits with equal starts keep their order in
    // the list.
    std::stable_sort(visits.begin(), visits.end(), [](const Visit& a, const Visit& b) { return a.start < b.start; });
    std::optional<Visit> started;
    std::optional<Visit> firstToday;
    std::optional<Visit> before;
    for (const Visit& visit : visits) {
        // Overwriting leaves the latest match, while firstToday is set once and so keeps the
        // earliest. With visits today at 09:00, 10:00 and 14:00, a `now` of 10:30 gives 10:00 and
        // a `now` of 08:00 gives 09:00. Visits on later days match neither branch.
        if (visit.start.date() == now.date()) {
            if (!firstToday)
                firstToday = visit;
            if (visit.start <= now)
                started = visit;
        } else if (visit.start.date() < now.date()) {
            before = visit;
        }
    }
    if (started)
        return started;
    return firstToday ? firstToday : before;
}

} // namespace

// Plain text has no attributes, so values go in as they are, line breaks included: "Olá {{ nome
// }}" with nome set to Ana gives "Olá Ana". Text without placeholders comes back whole through the
// final mid().
QString applyToText(const QString& text, const VariableValues& values)
{
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator matches = placeholderPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += text.mid(last, match.capturedStart() - last);
        const auto value = values.constFind(match.captured(1));
        out += value == values.constEnd() ? match.captured(0) : *value;
        last = match.capturedEnd();
    }
    return out + text.mid(last);
}

QJsonArray applyToOps(const QJsonArray& ops, const VariableValues& values)
{
    QJsonArray out;
    for (const QJsonValue& element : ops) {
        if (!element.isObject())
            continue;
        const QJsonObject op = element.toObject();
        const QJsonValue insert = op.value(u"insert");
        if (insert.isObject() && insert.toObject().contains(u"ovl-table")) {
            // A table that cannot be parsed is passed on unchanged, placeholders and all.
            const std::optional<DocumentTableData> table
                = DocumentTableData::parse(insert.toObject().value(u"ovl-table"));
            out.append(table ? filledTable(op, *table, values) : op);
        } else if (insert.isString() && placeholderPattern().match(insert.toString()).hasMatch()) {
            appendFilledRun(out, op, values);
        } else {
            out.append(op);
        }
    }
    return out;
}

VariableValues appointmentTokens(const JsonList& appointments, const QDateTime& now, const ClinicClock& clock)
{
    const std::optional<Visit> visit = chosenVisit(appointments, now, clock);
    // An empty table leaves the consultation placeholders as written instead of blanking them.
    if (!visit)
        return {};
    const QString startTime = visit->start.toString(QStringLiteral("HH:mm"));
    // With no end time the key is still present with an empty value, so its placeholder is removed
    // from the text. The combined entry then changes its wording: "das 14:00 às 14:30" with an
    // end, "às 14:00" without.
    const QString endTime = visit->end ? visit->end->toString(QStringLiteral("HH:mm")) : QString();
    return { { QStringLiteral("data_consulta"), visit->start.toString(QStringLiteral("dd/MM/yyyy")) },
        { QStringLiteral("data_consulta_extenso"), consultationLongDate(visit->start.date()) },
        { QStringLiteral("hora_consulta"), startTime }, { QStringLiteral("hora_fim_consulta"), endTime },
        { QStringLiteral("horario_consulta"),
            visit->end ? QStringLiteral("das %1 às %2").arg(startTime, endTime) : QStringLiteral("às ") + startTime } };
}

} // namespace oravela::placeholder_fill
