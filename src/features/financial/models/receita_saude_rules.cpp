/*
 * Builds the Portuguese texts and the file name for the Receita Saúde export from the service's
 * JSON. receitaSaudeMissing feeds both the choice text and the blocking reason, so a professional
 * shown with missing data is also the one refused the file. The functions hold no state and can be
 * called in any order.
 */
#include "features/financial/models/receita_saude_rules.h"

#include "core/utils/plural_text.h"
#include "domain/financial/financial_entry.h"

#include <QJsonArray>
#include <QStringList>

namespace oravela {

namespace {

QStringList receitaSaudeMissing(const QJsonObject& professional)
{
    QStringList missing;
    for (const QJsonValue& item : professional.value(u"missing").toArray()) {
        // toString() gives an empty text for anything that is not a string, so such items are
        // dropped here and cannot block a professional.
        if (!item.toString().isEmpty())
            missing.append(item.toString());
    }
    return missing;
}

QString receitaSaudeName(const QJsonObject& professional)
{
    const QString name = readText(professional, u"name");
    return name.isEmpty() ? QStringLiteral("Profissional") : name;
}

} // namespace

QString receitaSaudeSubtitle(const QJsonObject& summary)
{
    QString subtitle = QStringLiteral("Escolha o profissional. No Carnê-Leão: Escrituração › Importar Escrituração.");
    // The count is read with the same helper as the money amounts, but it is a number of payments,
    // not cents.
    const qint64 without = financialCents(readMap(summary, u"without_professional"), u"count");
    if (without > 0)
        subtitle += QStringLiteral(" %1 sem profissional no lançamento não %2: abra cada um no "
                                   "Cronograma e escolha o Prestador.")
                        .arg(countedText(without, QStringLiteral("pagamento"), QStringLiteral("pagamentos")),
                            pluralWord(without, QStringLiteral("entra"), QStringLiteral("entram")));
    return subtitle;
}

QString receitaSaudeChoiceText(const QJsonObject& professional)
{
    // Missing data takes the place of the receipts and their total; two items read as "a e b",
    // three as "a e b e c".
    const QStringList missing = receitaSaudeMissing(professional);
    if (!missing.isEmpty())
        return QStringLiteral("Falta no perfil: ") + missing.join(QStringLiteral(" e "));
    return QStringLiteral("%1 · %2").arg(
        countedText(financialCents(professional, u"receipts"), QStringLiteral("recibo"), QStringLiteral("recibos")),
        formatFinancialCents(financialCents(professional, u"total_cents")));
}

std::optional<QString> receitaSaudeBlocked(const QJsonObject& professional)
{
    const QStringList missing = receitaSaudeMissing(professional);
    if (missing.isEmpty())
        return std::nullopt;
    // Both values go into one arg() call, which fills the places in a single pass, so a name
    // containing "%2" is not replaced in turn.
    return QStringLiteral("Complete no perfil de %1: %2.")
        .arg(receitaSaudeName(professional), missing.join(QStringLiteral(" e ")));
}

std::optional<QString> receitaSaudeSkippedNotice(const QJsonObject& professional)
{
    const QJsonArray skipped = professional.value(u"skipped").toArray();
    if (skipped.isEmpty())
        return std::nullopt;
    // The count is of payments and the list is of patients: two payments of one patient and one of
    // another give 3 and two names, in the order first met.
    QStringList patients;
    for (const QJsonValue& item : skipped) {
        const QString patient = readText(item.toObject(), u"patient");
        if (!patients.contains(patient))
            patients.append(patient);
    }
    return QStringLiteral("%1 de fora por paciente sem CPF: %2.")
        .arg(countedText(skipped.size(), QStringLiteral("pagamento ficou"), QStringLiteral("pagamentos ficaram")),
            patients.join(QStringLiteral(", ")));
}

// The month is written from the parsed date, so no part of the given text reaches the name. An
// unreadable day leaves just "receita_saude_".
QString receitaSaudeFileName(const QString& from)
{
    const QDate day = QDate::fromString(from, Qt::ISODate);
    return QStringLiteral("receita_saude_") + (day.isValid() ? day.toString(QStringLiteral("yyyy-MM")) : QString());
}

} // namespace oravela
