/*
 * Works out what a patient still owes and words it for the diary and for a collection task.
 * splitOpenIncomeEntries() picks and sorts the open entries, and openBalanceCents() adds up what
 * is left on a list of them. collectionTaskText() combines the two to choose which debt to name.
 * Amounts stay in whole cents until they are formatted.
 */
#include "features/medical_records/models/diary_financial_rules.h"

#include "core/time/service_instant.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"

#include <algorithm>

namespace oravela {

namespace {

// An entry without a category type counts as income, so it is not lost from the debt.
QString categoryType(const QJsonObject& entry)
{
    return readText(readMap(entry, u"category"), u"type", QStringLiteral("income"));
}

// Compared as text, "9999" sorts after a date such as "2025-03-10", which puts undated entries
// last.
QString dueKey(const QJsonObject& entry) { return readText(entry, u"due_date", QStringLiteral("9999")); }

} // namespace

OpenIncomeEntries splitOpenIncomeEntries(const JsonList& entries, QDate today)
{
    JsonList open;
    for (const QJsonObject& entry : entries) {
        const QString status = readText(entry, u"status");
        if (categoryType(entry) == u"income" && (status == u"pending" || status == u"partial" || status == u"overdue"))
            open.append(entry);
    }
    // The stable sort keeps entries with the same due date in the order they came in.
    std::stable_sort(open.begin(), open.end(),
        [](const QJsonObject& left, const QJsonObject& right) { return dueKey(left) < dueKey(right); });
    OpenIncomeEntries split;
    for (const QJsonObject& entry : open) {
        const std::optional<QDate> due = parseServiceDate(entry.value(u"due_date"));
        // An entry due today is not overdue yet: with today at 10 March, a pending one due on the
        // 9th is overdue and one due on the 10th is not. Without a readable date, only the status
        // decides.
        const bool overdue = readText(entry, u"status") == u"overdue" || (due && *due < today);
        (overdue ? split.overdue : split.notYetDue).append(entry);
    }
    return split;
}

qint64 openEntryCents(const QJsonObject& entry)
{
    // An amount of 15000 with 5000 paid leaves 10000.
    return subtractCentsHeld(readInt(entry, u"amount_cents"), readInt(entry, u"paid_amount_cents"));
}

qint64 openBalanceCents(const JsonList& entries)
{
    qint64 total = 0;
    for (const QJsonObject& entry : entries)
        total = addCentsHeld(total, openEntryCents(entry));
    return total;
}

QString diaryEntryReference(const QJsonObject& entry, const JsonList& budgets)
{
    const std::optional<QJsonObject> budget = recordWithId(budgets, jsonIdAsString(entry.value(u"budget_id")));
    const QString name = budget ? readText(*budget, u"budget_name") : QString();
    // A budget that is not found and one without a name both lead to the entry's own description.
    if (!name.isEmpty()) {
        const std::optional<qint64> number = jsonIdAsInt(entry.value(u"installment_number"));
        return number ? name + QStringLiteral(" - Parcela ") + QString::number(*number) : name;
    }
    return readText(entry, u"description", QStringLiteral("Lançamento"));
}

QString automationSummary(const QJsonObject& automation)
{
    const std::optional<QDateTime> started = serviceClinicTime(automation.value(u"started_at"));
    const QString when
        = started ? started->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("data desconhecida");
    const QString who = readText(readMap(automation, u"started_by"), u"name", QStringLiteral("automaticamente"));
    // All four values go in with one call, so a percent sign in the name cannot disturb the
    // others. With no attempt numbers given, the text reads "tentativa 1/4".
    return QStringLiteral("Ativado em %1 por %2, tentativa %3/%4.")
        .arg(when, who, QString::number(readInt(automation, u"attempt_number", 1)),
            QString::number(readInt(automation, u"max_attempts", 4)));
}

CollectionTaskText collectionTaskText(
    const JsonList& entries, QDate today, const QString& patientName, const QString& author)
{
    const OpenIncomeEntries open = splitOpenIncomeEntries(entries, today);
    qint64 debt = openBalanceCents(open.overdue);
    // Debt still to fall due is named only when nothing is overdue; the two sums are never added
    // together.
    if (debt < 1)
        debt = openBalanceCents(open.notYetDue);
    // Looks at every entry given, not just the open ones. A hidden amount would be read as zero
    // and make the stated debt wrong, so no figure is named at all.
    const bool hidden = std::any_of(entries.cbegin(), entries.cend(), [](const QJsonObject& entry) {
        return !entry.contains(u"amount_cents") || entry.value(u"amount_cents").isNull();
    });
    const QString debtText = hidden ? QStringLiteral("em aberto") : QStringLiteral("de ") + formatCents(debt);
    const QString who = author.trimmed().isEmpty() ? QStringLiteral("responsável") : author.trimmed();
    return { QStringLiteral("Cobrança: ") + patientName,
        QStringLiteral("O médico %1 solicitou realizar a cobrança do paciente %2 referente ao débito %3.")
            .arg(who, patientName, debtText) };
}

} // namespace oravela
