/*
 * Checks what the new-entry and edit forms hold, builds the JSON bodies they send, and supplies
 * the choices their selects offer. Both forms share one check for category, amount and due day,
 * and both bodies parse the text again with the same helpers, so a value that passed the check is
 * read the same way when sent. The body builders do not refuse bad input: they fall back to 0,
 * empty text or null, so the matching check must run first.
 */
#include "features/financial/models/entry_form_rules.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/expense_payload.h"

namespace oravela {

namespace {

const QString entryNoCategoryText = QStringLiteral(
    "Selecione uma categoria antes de salvar. Para criar uma, use a engrenagem ao lado do campo Categoria.");

// Unreadable text counts as 0, so the single "<= 0" test in entryFormCommonProblem refuses
// unreadable, zero and negative amounts alike.
qint64 entryFormCents(const QString& text) { return AppMasks::parseCurrencyCents(text).value_or(0); }

// The order decides which notice appears when several fields are wrong: category first, then
// amount, then due day.
std::optional<QString> entryFormCommonProblem(
    const std::optional<QString>& categoryId, const QString& amountText, const QString& dueText)
{
    if (!categoryId || categoryId->isEmpty())
        return entryNoCategoryText;
    if (entryFormCents(amountText) <= 0)
        return QStringLiteral("Informe um valor válido.");
    if (!strictEntryDay(dueText))
        return QStringLiteral("Data de vencimento inválida.");
    return std::nullopt;
}

QJsonValue entryFormTextOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

// A member id goes as the integer the service keys members by.
QJsonValue entryFormMemberId(const std::optional<QString>& id)
{
    // Starts false so that a missing id, which skips the conversion, ends as null just like one
    // that is not a number. "17" becomes the number 17.
    bool ok = false;
    const qint64 number = id ? id->toLongLong(&ok) : 0;
    return ok ? QJsonValue(number) : QJsonValue();
}

} // namespace

std::optional<QDate> strictEntryDay(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Asks for the full ten characters before parsing, so "1/2/2026", with eight, is refused.
    if (trimmed.size() != 10)
        return std::nullopt;
    return AppMasks::parseDate(trimmed);
}

std::optional<QString> newEntryProblem(const NewEntryValues& values)
{
    if (const std::optional<QString> problem
        = entryFormCommonProblem(values.categoryId, values.amountText, values.dueText))
        return problem;
    // The count is checked just when the entry is split; otherwise leftover text in that field
    // cannot block saving.
    if (!values.installments)
        return std::nullopt;
    // Blank or unreadable text becomes 0, which falls under the minimum and gives the "at least 2"
    // notice.
    const int count = wholeNumberOr(values.installmentCountText, 0);
    if (count < 2)
        return QStringLiteral("Informe pelo menos 2 parcelas.");
    if (count > maxExpenseInstallments)
        return QStringLiteral("Divida em no máximo %1 parcelas.").arg(maxExpenseInstallments);
    return std::nullopt;
}

std::optional<QString> editEntryProblem(const EditEntryValues& values)
{
    return entryFormCommonProblem(values.categoryId, values.amountText, values.dueText);
}

QJsonObject newEntryBody(const NewEntryValues& values)
{
    const bool income = values.type == u"income";
    // The fallbacks let the body be built from unchecked values: a missing category gives empty
    // text, and an unreadable due day gives an invalid date, which also prints as empty text.
    QJsonObject body { { QStringLiteral("category_id"), values.categoryId.value_or(QString()) },
        { QStringLiteral("description"), values.description.trimmed() },
        { QStringLiteral("amount_cents"), entryFormCents(values.amountText) },
        { QStringLiteral("due_date"), strictEntryDay(values.dueText).value_or(QDate()).toString(Qt::ISODate) } };
    if (!values.paymentMethod.isEmpty())
        body.insert(QStringLiteral("payment_method"), values.paymentMethod);
    // A split entry never carries a repetition: when instalments are on, any chosen recurrence is
    // ignored. An unreadable repetition count goes out as 1.
    if (values.installments) {
        body.insert(QStringLiteral("installments"), wholeNumberOr(values.installmentCountText, 0));
    } else if (!values.recurrence.isEmpty()) {
        body.insert(QStringLiteral("recurrence"), values.recurrence);
        body.insert(QStringLiteral("recurrence_count"), wholeNumberOr(values.recurrenceCountText, 1));
    }
    if (const QString supplier = values.supplier.trimmed(); !supplier.isEmpty())
        body.insert(QStringLiteral("supplier"), supplier);
    // Classification goes out for expenses, while the provider, patient and invoice fields go out
    // for incomes, so text left over after switching the type is not sent.
    if (!income && !values.classification.isEmpty())
        body.insert(QStringLiteral("classification"), values.classification);
    if (income && values.providerId)
        body.insert(QStringLiteral("provider_user_id"), entryFormMemberId(values.providerId));
    if (income && values.patientId)
        body.insert(QStringLiteral("patient_id"), jsonIdValue(*values.patientId));
    if (const QString notes = values.notes.trimmed(); !notes.isEmpty())
        body.insert(QStringLiteral("notes"), notes);
    // The flag is sent whether on or off, the number of days just when it is on; unreadable days
    // become 0.
    body.insert(QStringLiteral("reminder_enabled"), values.reminder);
    if (values.reminder)
        body.insert(QStringLiteral("reminder_days_before"), wholeNumberOr(values.reminderDaysText, 0));
    // An income names the invoice mode even when it is off, as null; an expense leaves the key
    // out.
    if (income)
        body.insert(
            QStringLiteral("nfse_mode"), values.invoiceOnPaid ? QJsonValue(QStringLiteral("on_paid")) : QJsonValue());
    body.insert(QStringLiteral("is_tax_deductible"), values.taxDeductible);
    return body;
}

QJsonObject editEntryBody(const EditEntryValues& values, const std::optional<QDate>& storedPaidOn)
{
    const bool income = values.type == u"income";
    QJsonObject body { { QStringLiteral("category_id"), values.categoryId.value_or(QString()) },
        { QStringLiteral("description"), values.description.trimmed() },
        { QStringLiteral("amount_cents"), entryFormCents(values.amountText) },
        { QStringLiteral("due_date"), strictEntryDay(values.dueText).value_or(QDate()).toString(Qt::ISODate) },
        { QStringLiteral("status"), values.status } };
    // Comparing the optionals covers the first payment too: with no stored day, any chosen day
    // counts as moved and is sent. If the stored and chosen days are both 10/03/2026, the key is
    // left out.
    if (values.status == u"paid" && values.paidOn && values.paidOn != storedPaidOn)
        body.insert(QStringLiteral("paid_at"), values.paidOn->toString(Qt::ISODate));
    // Where newEntryBody leaves an empty field out, an edit sends it as null, so the body states
    // that the field is now empty.
    body.insert(QStringLiteral("payment_method"), entryFormTextOrNull(values.paymentMethod));
    body.insert(QStringLiteral("supplier"), entryFormTextOrNull(values.supplier.trimmed()));
    // A field belonging to the other type is sent as null, whatever the form still holds for it.
    body.insert(QStringLiteral("classification"), income ? QJsonValue() : entryFormTextOrNull(values.classification));
    body.insert(QStringLiteral("provider_user_id"), income ? entryFormMemberId(values.providerId) : QJsonValue());
    body.insert(QStringLiteral("is_tax_deductible"), values.taxDeductible);
    return body;
}

QList<ExpenseInstallment> newEntryPreview(const QString& amountText, const QString& countText, const QString& dueText)
{
    // Needs no checks of its own: an unreadable amount or count arrives as 0 and a bad day as
    // none, and proposeExpenseInstallments answers each with an empty plan.
    return proposeExpenseInstallments(entryFormCents(amountText), wholeNumberOr(countText, 0), strictEntryDay(dueText));
}

bool isSettledEntry(const QJsonObject& entry)
{
    const QString status = financialEntryStatus(entry);
    return status == u"paid" || status == u"in_review";
}

bool entryHasRecordedReceipt(const QJsonObject& entry)
{
    if (readText(readMap(entry, u"category"), u"type") == u"expense")
        return false;
    // Either sign is enough: money paid in counts whatever the status, and a settled status counts
    // even when the paid sum is 0.
    return financialPaidCents(entry) > 0 || isSettledEntry(entry);
}

// Once money has been received, "pending" and "cancelled" are withheld. "partial" then stays just
// while it is the chosen status, so the select can still show it: an income stored and chosen as
// paid offers "Pago" alone. "in_review" depends on the stored status, not the chosen one, and is
// offered just to an entry already in it.
QList<std::pair<QString, QString>> entryStatusChoices(const QJsonObject& entry, const QString& chosen)
{
    const bool receipt = entryHasRecordedReceipt(entry);
    QList<std::pair<QString, QString>> choices;
    if (!receipt)
        choices.append({ QStringLiteral("pending"), QStringLiteral("Pendente") });
    choices.append({ QStringLiteral("paid"), QStringLiteral("Pago") });
    if (!receipt || chosen == u"partial")
        choices.append({ QStringLiteral("partial"), QStringLiteral("Pago parcialmente") });
    if (!receipt)
        choices.append({ QStringLiteral("cancelled"), QStringLiteral("Cancelado") });
    if (financialEntryStatus(entry) == u"in_review")
        choices.append({ QStringLiteral("in_review"), QStringLiteral("Em análise") });
    return choices;
}

std::optional<QDate> entryPaidDay(const QJsonObject& entry, const ClinicClock& clock)
{
    return serviceClinicDay(entry.value(u"paid_at"), clock);
}

QList<std::pair<QString, QString>> entryTypeChoices()
{
    return { { QStringLiteral("income"), QStringLiteral("Conta a receber (receita)") },
        { QStringLiteral("expense"), QStringLiteral("Conta a pagar (despesa)") } };
}

QList<std::pair<QString, QString>> entryRecurrenceChoices()
{
    // The empty code is what newEntryBody tests for, leaving both recurrence keys out of the body.
    QList<std::pair<QString, QString>> choices { { QString(), QStringLiteral("Não repetir") } };
    choices.append(expenseRecurrencePeriods());
    return choices;
}

} // namespace oravela
