/*
 * Turns one execution's JSON entry into the texts of a history record. Empty pieces are dropped
 * before joining, so absent fields leave no separators behind. The whole history is passed in as
 * well, because whether this entry holds the last dose depends on the other entries.
 */
#include "features/execution/models/execution_history_record.h"

#include "core/time/service_instant.h"
#include "core/utils/member_options.h"

namespace oravela {

namespace {

QString historyDosage(const QJsonObject& entry)
{
    QStringList parts { executionNumberText(entry.value(u"dosage_amount")), readText(entry, u"dosage_unit").trimmed() };
    // An amount of 10 with the unit "mg" gives "10 mg"; without a unit it is "10", with no
    // trailing space.
    parts.removeAll(QString());
    return parts.join(u' ');
}

QString historyShortDate(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return {};
    if (const std::optional<QDate> day = parseServiceDate(value))
        return day->toString(QStringLiteral("dd/MM/yy"));
    // A date that cannot be parsed is shown as it came.
    return value.toVariant().toString();
}

} // namespace

QString executionNumberText(const QJsonValue& value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as "0.3".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isString())
        return value.toString().trimmed();
    return {};
}

ExecutionHistoryRecord executionHistoryRecord(
    const QJsonObject& entry, const JsonList& history, const JsonList& members)
{
    ExecutionHistoryRecord record;
    record.title = readText(entry, u"procedure_name").trimmed();
    if (record.title.isEmpty())
        record.title = QString::fromUtf8("Execução");
    QStringList meta { historyShortDate(entry.value(u"date")),
        professionalDisplayName(members, readText(entry, u"professional_name")) };
    meta.removeAll(QString());
    record.meta = meta.join(QStringLiteral(" · "));
    record.dosage = historyDosage(entry);
    // The first dosed entry ends the search, whichever it is, so this marks the last dose when the
    // history comes newest first; nothing here sorts it.
    for (const QJsonObject& earlier : history)
        if (!executionNumberText(earlier.value(u"dosage_amount")).isEmpty()) {
            record.latestDose = jsonIdAsString(earlier.value(u"id")) == jsonIdAsString(entry.value(u"id"));
            break;
        }
    for (const auto& [key, title] : { std::pair(u"triage", QStringLiteral("Triagem")),
             std::pair(u"evolution", QString::fromUtf8("Evolução")), std::pair(u"notes", QStringLiteral("Registro")) })
        if (const QString text = readText(entry, key).trimmed(); !text.isEmpty())
            record.sections.append({ title, text });
    for (const QJsonValue& value : entry.value(u"additional_procedures").toArray())
        if (const QString name = jsonIdAsString(value).value_or(QString()).trimmed(); !name.isEmpty())
            record.extraProcedures.append(name);
    record.justification = readText(entry, u"additional_procedures_justification").trimmed();
    // A justification does not count: an entry holding nothing else is still unwritten.
    record.unwritten = record.sections.isEmpty() && record.extraProcedures.isEmpty() && record.dosage.isEmpty();
    return record;
}

} // namespace oravela
