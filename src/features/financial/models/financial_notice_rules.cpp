/*
 * Gives the texts with which the financial notices show an entry, a treatment plan or a count, and
 * the sentence shown when the assistant fails. Each function reads the raw JSON and has its own
 * wording for what is missing, so callers can show the result as it comes. Nothing is stored
 * between calls.
 */
#include "features/financial/models/financial_notice_rules.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "domain/financial/financial_entry.h"

namespace oravela {

QString noticeDueText(const QJsonObject& entry)
{
    const std::optional<QDate> due = financialDueDate(entry);
    return due ? financialDateText(*due) : QStringLiteral("Sem data");
}

QString noticeHolderName(const QJsonObject& entry, bool receivable)
{
    if (receivable) {
        const QString patient = readText(entry, u"patient_name");
        return patient.isEmpty() ? QStringLiteral("Sem paciente") : patient;
    }
    // The category's name is looked up only when no supplier is given.
    const QString supplier = readText(entry, u"supplier");
    if (!supplier.isEmpty())
        return supplier;
    const QString category = readText(readMap(entry, u"category"), u"name");
    return category.isEmpty() ? QStringLiteral("Sem titular") : category;
}

QString noticePaymentText(const QJsonObject& entry)
{
    return paymentMethodLabelOf(entry.value(u"payment_method")).value_or(QStringLiteral("A combinar"));
}

QString noticeValueText(const QJsonObject& entry)
{
    const QJsonValue remaining = entry.value(u"remaining_amount_cents");
    // A remaining amount that is present decides, even at 0, so a settled entry shows zero and not
    // its original amount. One that is present but unreadable does not fall back to the amount
    // either.
    if (!remaining.isUndefined() && !remaining.isNull())
        return formatFinancialCents(jsonWholePart(remaining));
    return formatFinancialCents(jsonWholePart(entry.value(u"amount_cents")));
}

// Anything but a JSON true counts as not overdue, a missing key included.
bool noticeIsOverdue(const QJsonObject& entry) { return entry.value(u"is_overdue").toBool(); }

QString noticeCountText(int total)
{
    return QStringLiteral("%1 %2 para resolver")
        .arg(total)
        .arg(total == 1 ? QStringLiteral("aviso") : QStringLiteral("avisos"));
}

QString noticeCountSuffix(int count) { return count == 0 ? QString() : QStringLiteral(" (%1)").arg(count); }

QString noticePlanCreatedText(const QJsonObject& plan, const ClinicClock& clock)
{
    const std::optional<QDateTime> created = serviceClinicTime(plan.value(u"created_at"), clock);
    return created ? financialDateText(created->date()) : QStringLiteral("—");
}

QString noticePlanValueText(const QJsonObject& plan)
{
    const std::optional<qint64> value = jsonWholePart(readMap(plan, u"budget").value(u"final_value_cents"));
    // A final value of 0 is a value and is shown as money; the dash is for an absent or unreadable
    // one.
    return value ? formatFinancialCents(value) : QStringLiteral("—");
}

QString financialAiFailureText(std::exception_ptr error, const QString& serviceFallback, const QString& otherFallback)
{
    // Comes before the sorting by type, so a lost answer does not get a sentence saying the
    // request failed.
    if (isOutcomeUnknown(error))
        return unconfirmedSaveText(error);
    try {
        // Rethrowing is how the type inside the pointer is recovered, so `error` must hold an
        // exception. The handlers below all return, and nothing leaves this function.
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        if (failure.status() == 501)
            return QStringLiteral("A IA financeira ainda não está configurada nesta instância.");
        return serviceFallback;
    } catch (...) {
        return otherFallback;
    }
}

} // namespace oravela
