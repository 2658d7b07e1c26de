/*
 * Derives the figures of the register-payment dialog from what was typed, checks them and builds
 * the request. registerPaymentOpening reads the entry and the user once; the draft then recomputes
 * every figure on each call, so no total can go stale after an edit. The chain runs from the open
 * balance, less the discount, to the payable amount, less the splits, to what is left, plus
 * interest. The checks and the body share splitsToSend and isPartial, so what was checked is what
 * goes out.
 */
#include "features/payments/models/register_payment_draft.h"

#include "core/json/json_read.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "domain/financial/financial_entry.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace oravela {

namespace {

constexpr qint64 hundredPercentUnits = 100 * Percent::unitsPerPercent;

Percent userDiscountLimit(const QJsonObject& user)
{
    const QString role = readText(user, u"role");
    if (role == u"owner" || role == u"admin")
        return Percent { hundredPercentUnits };
    const QJsonValue limit
        = readMap(readMap(user, u"permissions_meta"), u"financial.discount").value(u"max_percentage");
    if (!limit.isDouble())
        return {};
    // Decided before the conversion, because percentFromJson gives none beyond 1000: a limit of
    // 5000 would otherwise end up as 0 instead of 100 %.
    if (limit.toDouble() >= 100)
        return Percent { hundredPercentUnits };
    const std::optional<Percent> percent = percentFromJson(limit);
    // An unreadable or negative limit becomes 0, which also switches canDiscount off.
    return Percent { std::clamp<qint64>(percent.value_or(Percent {}).units, 0, hundredPercentUnits) };
}

bool userMayDiscount(const QJsonObject& user)
{
    return readArray(user, u"permissions").contains(QJsonValue(QStringLiteral("financial.discount")));
}

qint64 centsOrFallback(const QJsonObject& entry, QStringView key, qint64 fallback)
{
    // Only an absent or null value falls back; a 0 that was sent stays 0.
    return entry.contains(key) && !entry.value(key).isNull() ? financialCents(entry, key) : fallback;
}

// The typed percentage, read exactly; none when it is not a number.
std::optional<Percent> typedPercent(const QString& text) { return parsePercent(text.trimmed()); }

QString moneyText(qint64 cents) { return formatCents(cents); }

} // namespace

RegisterPaymentOpening registerPaymentOpening(const QJsonObject& entry, const QJsonObject& user)
{
    RegisterPaymentOpening opening;
    opening.amountCents = financialCents(entry, u"amount_cents");
    opening.paidCents = financialCents(entry, u"paid_amount_cents");
    // Without a sent balance, 10000 less 4000 paid leaves 6000.
    opening.remainingCents = centsOrFallback(entry, u"remaining_amount_cents", opening.amountCents - opening.paidCents);
    opening.storedDiscountCents = financialCents(entry, u"discount_cents");
    // The basis is the price before any discount: an amount of 9000 with 1000 already taken off
    // gives 10000.
    opening.discountBasisCents
        = centsOrFallback(entry, u"discount_basis_cents", opening.amountCents + opening.storedDiscountCents);
    opening.discountUsedCents = centsOrFallback(entry, u"discount_used_cents", opening.storedDiscountCents);
    // Only the service's status settles an entry: one paid up or beyond but still open must stay closable
    // with "Dar baixa", which books no money.
    opening.alreadyPaid = financialEntryStatus(entry) == u"paid";
    opening.startedZeroed = !opening.alreadyPaid && opening.remainingCents <= 0;
    opening.isExpense = readMap(entry, u"category").value(u"type").toString() == u"expense";
    opening.isPlanEntry
        = !entry.value(u"treatment_plan_id").isNull() && !entry.value(u"treatment_plan_id").isUndefined();
    if (entry.value(u"nfse_mode").isString())
        opening.nfseMode = entry.value(u"nfse_mode").toString();
    opening.discountLimit = userDiscountLimit(user);
    opening.canDiscount = !opening.isExpense && userMayDiscount(user) && opening.discountLimit.units > 0;
    const QString method = readText(entry, u"payment_method");
    opening.firstMethod = isSplitPaymentMethod(method) ? method : QStringLiteral("pix");
    // The first split is filled with the whole open balance only when nothing was paid before;
    // otherwise it starts at 0. The max keeps a negative balance out of the field.
    opening.firstSplitCents = opening.paidCents < 1 ? std::max<qint64>(opening.remainingCents, 0) : 0;
    return opening;
}

qint64 RegisterPaymentDraft::totalCents() const
{
    qint64 total = 0;
    for (const SplitDraft& split : splits)
        total += split.cents;
    return total;
}

// A percentage applies to what is open now, so 10 % of 5000 is 500; text that cannot be read
// counts as 0. The result is not capped at the balance, since discountProblem has to see an excess
// to report it.
qint64 RegisterPaymentDraft::discountCents() const
{
    if (discount.isPercent) {
        const std::optional<Percent> percent = typedPercent(discount.text);
        return percent && percent->units > 0 ? std::max<qint64>(percentOfCents(remainingCents, *percent), 0) : 0;
    }
    return std::max<qint64>(AppMasks::parseCurrencyCents(discount.text).value_or(0), 0);
}

qint64 RegisterPaymentDraft::payableCents() const
{
    // A discount of 7000 on a balance of 5000 leaves 0 payable, not -2000. The inner max keeps the
    // clamp bounds in order when the balance itself is negative.
    return std::clamp<qint64>(remainingCents - discountCents(), 0, std::max<qint64>(remainingCents, 0));
}

bool RegisterPaymentDraft::discountSettlesBalance() const
{
    // This asks for equality: a discount above the balance does not settle it, and discountProblem
    // turns it down.
    return remainingCents > 0 && discountCents() == remainingCents;
}

// Courtesy means the entry closes without any money ever received, so an earlier payment rules it
// out.
bool RegisterPaymentDraft::isCourtesyDiscount() const { return discountSettlesBalance() && opening.paidCents < 1; }

bool RegisterPaymentDraft::isZeroOpen() const { return !opening.alreadyPaid && remainingCents <= 0; }

bool RegisterPaymentDraft::isExcess() const { return !opening.alreadyPaid && totalCents() > payableCents(); }

bool RegisterPaymentDraft::isPartial() const
{
    // With 10000 open, a discount of 1000 and splits of 4000, 9000 is payable and 5000 is left, so
    // the payment is partial. Nothing typed at all is not a partial payment.
    return !opening.alreadyPaid && totalCents() > 0 && payableCents() - totalCents() > 0;
}

// Negative when the splits exceed the payable amount.
qint64 RegisterPaymentDraft::leftCents() const { return payableCents() - totalCents(); }

qint64 RegisterPaymentDraft::interestCents() const
{
    if (interest.isPercent) {
        const std::optional<Percent> percent = typedPercent(interest.text);
        // The percentage applies to what this payment leaves open, not to the original balance: 2
        // % on 5000 left is 100, so the instalments have to cover 5100.
        return percent ? percentOfCents(leftCents(), *percent) : 0;
    }
    return AppMasks::parseCurrencyCents(interest.text).value_or(0);
}

qint64 RegisterPaymentDraft::balanceWithInterestCents() const { return leftCents() + interestCents(); }

qint64 RegisterPaymentDraft::balanceAllocatedCents() const
{
    qint64 total = 0;
    for (const BalanceDraft& installment : balance)
        total += installment.cents;
    return total;
}

QList<SplitDraft> RegisterPaymentDraft::splitsToSend() const
{
    // Hidden splits are never sent: a settled entry, nothing open, or a discount that settles everything.
    if (opening.alreadyPaid || remainingCents <= 0 || discountSettlesBalance())
        return {};
    QList<SplitDraft> kept;
    std::copy_if(
        splits.begin(), splits.end(), std::back_inserter(kept), [](const SplitDraft& s) { return s.cents > 0; });
    return kept;
}

std::optional<QString> discountProblem(const RegisterPaymentDraft& draft)
{
    const QString text = draft.discount.text.trimmed();
    // An empty field means no discount and is fine; a typed zero is refused below.
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<Percent> percent = draft.discount.isPercent ? typedPercent(text) : std::nullopt;
    const bool readable
        = draft.discount.isPercent ? percent && percent->units > 0 : AppMasks::parseCurrency(text).value_or(0) > 0;
    if (!readable)
        return QStringLiteral("Informe um desconto maior que zero.");
    if (percent && percent->units > hundredPercentUnits)
        return QStringLiteral("O desconto não pode superar 100%.");
    const qint64 cents = draft.discountCents();
    // A small percentage of a small balance can come to less than one cent even though the
    // percentage itself is above zero.
    if (cents < 1)
        return QStringLiteral("O desconto informado é menor que R$ 0,01.");
    if (cents > draft.remainingCents)
        return QStringLiteral("O desconto não pode superar o saldo.");
    // Compared in whole numbers: (granted now + before) / basis against the user's limit.
    const qint64 basis = draft.opening.discountBasisCents;
    const qint64 granted = cents + draft.opening.discountUsedCents;
    // Cross-multiplying avoids a rounded quotient at the limit. With a basis of 10000, 500 used
    // before and 600 now, 1100 is 11 % of the basis, which a limit of 10 % refuses.
    if (basis >= 1 && granted * hundredPercentUnits > draft.opening.discountLimit.units * basis)
        return QStringLiteral("Seu limite é %1%.").arg(discountLimitLabel(draft.opening.discountLimit));
    return std::nullopt;
}

std::optional<QString> registerPaymentProblem(const RegisterPaymentDraft& draft, int receiptCount)
{
    // Only splits that would be sent are checked, so a row without an amount or one hidden by a
    // full discount cannot block the confirmation.
    const QList<SplitDraft> splits = draft.splitsToSend();
    if (!draft.opening.isExpense) {
        bool anyUnplaced = false;
        bool noOption = false;
        for (const SplitDraft& s : splits) {
            if (s.split.bankAccountId || s.split.cardMachineId)
                continue;
            anyUnplaced = true;
            // The loop runs on after the first unplaced split, since a later one may be the one
            // without any option, and that message takes precedence. Empty lists count only once
            // they have loaded.
            noOption
                = noOption || (draft.referencesLoaded && !splitHasDestinationOption(s.split.method, draft.references));
        }
        if (noOption)
            return QStringLiteral("Cadastre uma conta em Financeiro › Configurações › Contas (basta o nome) para "
                                  "registrar onde o pagamento entrou. Sem acesso ao Financeiro? Peça a quem "
                                  "administra a clínica.");
        if (anyUnplaced)
            return QStringLiteral("Escolha onde o pagamento entrou (conta ou maquininha).");
    }
    // Receipts are the only thing that can still be added to a settled entry, so without one there
    // is nothing to save.
    if (draft.opening.alreadyPaid && receiptCount == 0)
        return QStringLiteral("Anexe ao menos um comprovante para salvar.");
    // An entry with nothing open passes without splits, which lets it be closed without money; so
    // does a discount that covers the whole balance.
    if (!draft.opening.alreadyPaid && draft.remainingCents > 0 && splits.isEmpty() && !draft.discountSettlesBalance())
        return QStringLiteral("Informe um valor válido.");
    if (draft.isPartial() && draft.reconcileBalance) {
        const bool anyInstallment = std::any_of(
            draft.balance.begin(), draft.balance.end(), [](const BalanceDraft& b) { return b.cents > 0; });
        if (!anyInstallment)
            return QStringLiteral("Informe ao menos uma parcela para o saldo restante.");
        // The sum must match to the cent: 5000 left with 100 interest is met by two instalments of
        // 2550, not by two of 2500.
        if (draft.balanceAllocatedCents() != draft.balanceWithInterestCents())
            return QStringLiteral("As parcelas do saldo somam %1 e o saldo com juros é %2.")
                .arg(moneyText(draft.balanceAllocatedCents()), moneyText(draft.balanceWithInterestCents()));
    }
    return std::nullopt;
}

RegisterPaymentBody registerPaymentBody(const RegisterPaymentDraft& draft, const QStringList& receiptIds)
{
    RegisterPaymentBody body;
    body.paidAt = draft.paidAt;
    // The amount is sent only for an entry that opened without a balance and had one typed since;
    // otherwise the field stays unset.
    if (draft.opening.startedZeroed && draft.remainingCents > 0)
        body.amountCents = draft.remainingCents;
    QList<PaymentSplitBody> splits;
    for (const SplitDraft& s : draft.splitsToSend())
        splits.append(splitBody(s.split, s.cents));
    body.splits = splits;
    // A discount that comes to less than one cent is left out, and so is one on a settled entry.
    if (const qint64 discount = draft.discountCents(); discount >= 1 && !draft.opening.alreadyPaid) {
        PaymentDiscountBody payload;
        payload.isPercentage = draft.discount.isPercent;
        // A percentage goes out as typed and not as the cents derived from it; a fixed discount
        // goes out in cents.
        if (payload.isPercentage)
            payload.percentage = typedPercent(draft.discount.text).value_or(Percent {}).value();
        else
            payload.valueCents = discount;
        body.discount = payload;
    }
    body.notes = draft.notes;
    body.receiptStoredFileIds = receiptIds;
    // This is the condition under which registerPaymentProblem checks the instalments, so a
    // remainder is built only from rows that were checked. Keep the two in step.
    if (draft.isPartial() && draft.reconcileBalance) {
        PaymentRemainderBody remainder;
        remainder.interestCents = draft.interestCents();
        for (const BalanceDraft& b : draft.balance) {
            if (b.cents > 0)
                remainder.installments.append({ b.cents, b.dueDate, b.method, b.bankAccountId });
        }
        body.remainder = remainder;
    }
    return body;
}

QString registerPaymentNotice(const RegisterPaymentDraft& draft, int receiptCount)
{
    if (draft.opening.alreadyPaid)
        return QStringLiteral("Comprovante anexado.");
    // Reached only for an entry that is not settled; with nothing open, the receipts decide
    // between the two notices below.
    if (draft.remainingCents > 0)
        return QStringLiteral("Pagamento registrado.");
    return receiptCount > 0 ? QStringLiteral("Comprovante anexado.") : QStringLiteral("Baixa registrada.");
}

QString discountLimitLabel(Percent limit)
{
    QString text = QString::number(limit.value(), 'f', 2).replace(u'.', u',');
    // The text has two decimals here, so the comma shields the zeros of the whole part: "10,00"
    // loses ",00" and stays "10", "12,50" becomes "12,5" and "7,25" does not match.
    static const QRegularExpression trailingZeros(QStringLiteral(",?0+$"));
    const QRegularExpressionMatch match = trailingZeros.match(text);
    if (match.hasMatch())
        text.remove(match.capturedStart(), match.capturedLength());
    return text;
}

std::pair<QDate, QDate> paymentDateLimits(QDate today, bool future)
{
    // Both ends count in days from `today`: 730 back, and 1 ahead or 1095 when `future` is set.
    return { today.addDays(-730), today.addDays(future ? 1095 : 1) };
}

} // namespace oravela
