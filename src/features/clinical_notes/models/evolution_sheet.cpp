/*
 * Turns the history's JSON rows into what the sheet shows and exports. text() reads a key as a
 * string whatever its JSON type, and rowTime, columnTexts, filtered and distinct all read rows
 * through it. Both exports take their cells from columnTexts, so CSV and JSON carry the same five
 * values. All functions work on the rows they are given and leave them unchanged.
 */
#include "features/clinical_notes/models/evolution_sheet.h"

#include "core/time/clinic_clock.h"
#include "core/utils/csv_cell.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace oravela::evolution_sheet {

QList<std::pair<QString, QString>> sources()
{
    return { { QStringLiteral("procedimento"), QStringLiteral("Procedimentos") },
        { QStringLiteral("documento"), QStringLiteral("Documentos gerados") },
        { QStringLiteral("termo"), QStringLiteral("Termos enviados/assinados") },
        { QStringLiteral("plano"), QStringLiteral("Planos prescritos") },
        { QStringLiteral("formulario"), QStringLiteral("Formulários preenchidos") },
        { QStringLiteral("contrato"), QStringLiteral("Contratos assinados") },
        { QStringLiteral("pagamento"), QStringLiteral("Pagamentos") },
        { QStringLiteral("observacao"), QStringLiteral("Observações") } };
}

QStringList columnTitles()
{
    return { QStringLiteral("Data e hora"), QStringLiteral("Profissional"), QStringLiteral("Categoria"),
        QStringLiteral("Título"), QStringLiteral("Conteúdo") };
}

QString text(const QJsonObject& row, QStringView key)
{
    const QJsonValue value = row.value(key);
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Numbers take jsonIdAsString's form when it gives one. Null, arrays, objects and absent keys
    // match none of the branches and end as an empty string.
    if (value.isDouble())
        return jsonIdAsString(value).value_or(QString::number(value.toDouble()));
    return {};
}

std::optional<QDateTime> rowTime(const QJsonObject& row, const ClinicClock& clock)
{
    const QDateTime instant = QDateTime::fromString(text(row, u"occurred_at"), Qt::ISODateWithMs);
    if (!instant.isValid())
        return std::nullopt;
    return clock.at(instant);
}

// The order and number of these texts must match columnTitles, because json() pairs the two lists
// by position and csv() puts the titles above them. A row without a readable time keeps an empty
// first cell, so the other columns do not shift.
QStringList columnTexts(const QJsonObject& row, const ClinicClock& clock)
{
    const std::optional<QDateTime> at = rowTime(row, clock);
    return { at ? at->toString(QStringLiteral("dd/MM/yy HH:mm")) : QString(), text(row, u"author"),
        text(row, u"category"), text(row, u"title"), text(row, u"excerpt") };
}

namespace {

// The last day ends at 00:00 of the next one, that instant itself still inside.
bool endsAfter(const QDateTime& at, const QDate& lastDay)
{
    const QDate next = lastDay.addDays(1);
    return at.date() > next || (at.date() == next && at.time() > QTime(0, 0));
}

} // namespace

// A row must pass every filter that is set; within authors or categories, matching one entry is
// enough. Those two compare exactly, case included, while the search ignores case.
JsonList filtered(const JsonList& rows, const EvolutionSheetFilter& filter, const ClinicClock& clock)
{
    const QString query = filter.search.trimmed().toLower();
    JsonList kept;
    for (const QJsonObject& row : rows) {
        if (!filter.authors.isEmpty() && !filter.authors.contains(text(row, u"author")))
            continue;
        if (!filter.categories.isEmpty() && !filter.categories.contains(text(row, u"category")))
            continue;
        if (filter.from || filter.to) {
            const std::optional<QDateTime> at = rowTime(row, clock);
            // Once either day is set, a row without a readable time is dropped, since it cannot be
            // placed in the range.
            if (!at || (filter.from && at->date() < *filter.from) || (filter.to && endsAfter(*at, *filter.to)))
                continue;
        }
        // The four fields are joined with spaces, so a search can run across a boundary: title
        // "Dor" and excerpt "Lombar" are found by "dor lombar".
        const QString haystack
            = QStringList { text(row, u"title"), text(row, u"excerpt"), text(row, u"author"), text(row, u"category") }
                  .join(u' ')
                  .toLower();
        if (!query.isEmpty() && !haystack.contains(query))
            continue;
        kept.append(row);
    }
    return kept;
}

// Blank texts are skipped, but the others are kept untrimmed, so a value picked from this list
// still equals the row's text in filtered(). Sorting goes by character code: capitals come before
// small letters, and an initial "Á" comes after "z".
QStringList distinct(const JsonList& rows, QStringView key)
{
    QStringList values;
    for (const QJsonObject& row : rows) {
        const QString value = text(row, key);
        if (!value.trimmed().isEmpty() && !values.contains(value))
            values.append(value);
    }
    std::sort(values.begin(), values.end());
    return values;
}

QString countLabel(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" linha") : QStringLiteral(" linhas"));
}

QByteArray csv(const JsonList& rows, const ClinicClock& clock)
{
    QStringList lines { columnTitles().join(u';') };
    for (const QJsonObject& row : rows) {
        QStringList cells;
        for (const QString& value : columnTexts(row, clock))
            cells.append(oravela::csvCell(value));
        lines.append(cells.join(u';'));
    }
    // The leading bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding and show accented letters properly. Lines are joined, so the last one has no line
    // break after it.
    return QByteArray("\xEF\xBB\xBF") + lines.join(u'\n').toUtf8();
}

QByteArray json(const JsonList& rows, const ClinicClock& clock)
{
    const QStringList titles = columnTitles();
    QJsonArray list;
    for (const QJsonObject& row : rows) {
        const QStringList values = columnTexts(row, clock);
        QJsonObject item;
        // QJsonObject orders its keys itself, so the file lists them alphabetically, "Categoria"
        // first, and not in column order.
        for (int column = 0; column < titles.size(); ++column)
            item.insert(titles.at(column), values.at(column));
        list.append(item);
    }
    if (list.isEmpty())
        return "[]";
    // Qt indents by four spaces; the file is read by people, so two as usual.
    QString indented = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
    QStringList lines = indented.split(u'\n');
    for (QString& line : lines) {
        qsizetype spaces = 0;
        while (spaces < line.size() && line.at(spaces) == u' ')
            ++spaces;
        // Cuts half of the leading spaces: a line indented by 8 loses 4 and keeps 4. Texts inside
        // the values are unaffected, because JSON escapes their line breaks and no line starts in
        // the middle of one.
        line = line.mid(spaces / 2);
    }
    return lines.join(u'\n').trimmed().toUtf8();
}

QString fileName(const QDate& today) { return u"historico-paciente-" + today.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace oravela::evolution_sheet
