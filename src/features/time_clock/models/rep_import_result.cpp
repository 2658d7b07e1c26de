/*
 * Words the service's answer to a clock file import as Portuguese lines for the dialog. The counts
 * of the whole import and the identifiers without a member are worded by separate functions, and
 * every count goes through one reader that falls back to 0.
 */
#include "features/time_clock/models/rep_import_result.h"

#include "core/json/json_read.h"

namespace oravela {

namespace {

qint64 countOf(const QJsonObject& record, QStringView key) { return jsonWholePart(record.value(key)).value_or(0); }

} // namespace

// The first line appears even for 0 ("0 batidas importadas."); the other two only for a count
// above 0. `unmatched` is not read here: its entries go one by one to repUnmatchedLine.
QStringList repImportLines(const QJsonObject& result)
{
    const qint64 imported = countOf(result, u"imported");
    QStringList lines { imported == 1 ? QStringLiteral("1 batida importada.")
                                      : QString::number(imported) + QStringLiteral(" batidas importadas.") };
    if (const qint64 duplicates = countOf(result, u"duplicates"); duplicates > 0)
        lines.append(QString::number(duplicates) + QStringLiteral(" já estavam no sistema."));
    if (const qint64 before = countOf(result, u"before_from"); before > 0)
        lines.append(QString::number(before) + QStringLiteral(" ficaram de fora por serem antes da data escolhida."));
    return lines;
}

// An entry of kind "pis" with id 123, no name and 2 punches starts "PIS 123 (2 batidas) não é de
// ninguém da equipe: ". A name, when there is one, follows the id after a comma. Any kind other
// than "pis" is worded as a CPF.
QString repUnmatchedLine(const QJsonObject& entry)
{
    const qint64 punches = countOf(entry, u"punches");
    const QString count
        = punches == 1 ? QStringLiteral("1 batida") : QString::number(punches) + QStringLiteral(" batidas");
    const QString name = readText(entry, u"name").trimmed();
    const QString who = readText(entry, u"id") + (name.isEmpty() ? QString() : QStringLiteral(", ") + name)
        + QStringLiteral(" (") + count + QStringLiteral(") não é de ninguém da equipe: ");
    if (readText(entry, u"kind") == u"pis")
        return QStringLiteral("PIS ") + who
            + QStringLiteral("informe o PIS no ponto do colaborador e importe de novo.");
    return QStringLiteral("CPF ") + who + QStringLiteral("confira o CPF no cadastro do colaborador e importe de novo.");
}

bool repImportAddedPunches(const QJsonObject& result) { return countOf(result, u"imported") > 0; }

} // namespace oravela
