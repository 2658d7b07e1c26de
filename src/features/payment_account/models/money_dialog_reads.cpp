/*
 * Converts the service's JSON answers into plain value structs for the anticipation, Pix, bill and
 * withdrawal dialogs. Two local helpers fix how amounts and flags are read, and the `of` factories
 * apply them key by key. The bill's schedule window and the withdrawal's texts are then derived
 * from the filled structs.
 */
#include "features/payment_account/models/money_dialog_reads.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/utils/plural_text.h"

namespace oravela {

namespace {

qint64 moneyDialogCents(const QJsonObject& answer, QStringView key)
{
    // A missing amount and a real zero both come out as 0, so a caller cannot tell them apart
    // afterwards.
    return jsonWholePart(answer.value(key)).value_or(0);
}

bool moneyDialogTrue(const QJsonObject& answer, QStringView key) { return answer.value(key) == QJsonValue(true); }

} // namespace

AnticipationSimulation AnticipationSimulation::of(const QJsonObject& answer)
{
    // The braces fill the struct by position, so this order must match the order of the fields:
    // two of the four amounts could be swapped without a compile error.
    return { moneyDialogCents(answer, u"total_cents"), moneyDialogCents(answer, u"fee_cents"),
        moneyDialogCents(answer, u"net_cents"), moneyDialogCents(answer, u"anticipation_days"),
        moneyDialogTrue(answer, u"documentation_required"), moneyDialogTrue(answer, u"blocked_by_contract") };
}

PixPaymentRead PixPaymentRead::of(const QJsonObject& decoded)
{
    PixPaymentRead read;
    read.receiverName = readOptionalText(decoded, u"receiver_name");
    read.receiverDocument = readOptionalText(decoded, u"receiver_document");
    read.receiverBank = readOptionalText(decoded, u"receiver_bank");
    read.valueCents = moneyDialogCents(decoded, u"value_cents");
    read.balanceCents = moneyDialogCents(decoded, u"balance_cents");
    read.sufficient = moneyDialogTrue(decoded, u"sufficient_balance");
    // Tested against false, unlike the other flags: when the key is absent the payment stays
    // allowed and `sufficient` alone decides payable().
    read.canPay = decoded.value(u"can_be_paid") != QJsonValue(false);
    read.cannotPayReason = readOptionalText(decoded, u"cannot_be_paid_reason");
    return read;
}

BillSlip BillSlip::of(const QJsonObject& simulation)
{
    BillSlip slip;
    slip.beneficiary = readOptionalText(simulation, u"company_name");
    // An empty company name counts as missing too, so the second key is tried in both cases and
    // its result stands even when it is none.
    if (!slip.beneficiary || slip.beneficiary->isEmpty())
        slip.beneficiary = readOptionalText(simulation, u"beneficiary_name");
    slip.beneficiaryDocument = readOptionalText(simulation, u"beneficiary_document");
    slip.valueCents = moneyDialogCents(simulation, u"value_cents");
    slip.additionalCents = moneyDialogCents(simulation, u"additional_cents");
    slip.discountCents = moneyDialogCents(simulation, u"discount_cents");
    slip.feeCents = moneyDialogCents(simulation, u"fee_cents");
    slip.balanceCents = moneyDialogCents(simulation, u"balance_cents");
    slip.sufficient = moneyDialogTrue(simulation, u"sufficient_balance");
    slip.overdue = moneyDialogTrue(simulation, u"is_overdue");
    slip.dueDate = parseServiceDate(simulation.value(u"due_date"));
    slip.minimumScheduleDate = parseServiceDate(simulation.value(u"minimum_schedule_date"));
    return slip;
}

std::optional<BillScheduleWindow> billScheduleWindow(const BillSlip& slip, QDate clinicToday)
{
    // With no minimum day and a clinic today of 10 March, the first day is 11 March. A due day of
    // 11 March then gives a window of one day, and a due day of 10 March gives none.
    const QDate first = slip.minimumScheduleDate.value_or(clinicToday.addDays(1));
    const QDate last = slip.dueDate.value_or(first.addDays(365));
    if (last < first)
        return std::nullopt;
    return BillScheduleWindow { first, last };
}

WithdrawSums WithdrawSums::of(const std::optional<QJsonObject>& quote, const QString& typedAmount)
{
    WithdrawSums sums;
    // Text that does not read as an amount counts as 0, which keeps sufficient() false and leaves
    // the button without a figure.
    sums.amountCents = AppMasks::parseCurrencyCents(typedAmount).value_or(0);
    if (quote) {
        sums.feeCents = moneyDialogCents(*quote, u"fee_cents");
        sums.balanceCents = moneyDialogCents(*quote, u"balance_cents");
        sums.freeTransfers = moneyDialogCents(*quote, u"monthly_free_transfers");
    }
    return sums;
}

QString WithdrawSums::buttonLabel() const
{
    // The typed amount is tested, not the total, so a fee alone never appears as a withdrawal. The
    // figure shown does include the fee: 10000 typed with a fee of 200 is labelled with 10200
    // cents.
    if (amountCents <= 0)
        return QStringLiteral("Sacar");
    return QStringLiteral("Sacar ") + formatCents(totalCents());
}

QString WithdrawSums::coveredNote() const
{
    if (freeTransfers < 1)
        return QStringLiteral("O comprovante aparece quando o banco confirmar");
    return QStringLiteral("Até ") + countedText(freeTransfers, QStringLiteral("saque"), QStringLiteral("saques"))
        + QStringLiteral(" Pix no mês ") + pluralWord(freeTransfers, QStringLiteral("pode"), QStringLiteral("podem"))
        + QStringLiteral(" sair sem tarifa");
}

} // namespace oravela
