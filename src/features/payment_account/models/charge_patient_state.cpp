/*
 * Decides what the charge dialog shows and sends, from the loaded records and the user's choices.
 * applyLoaded() replaces the records and repairs the account choice, chooseCard() ties a card to
 * its account, and the const methods derive the rest afresh on each call. Most of them rest on
 * savedCardChosen(): a saved card in force overrides the account select, changes the main button
 * and adds fields to the request built by entryCharge().
 */
#include "features/payment_account/models/charge_patient_state.h"

#include "features/payment_account/models/patient_charge_texts.h"

#include <algorithm>

namespace oravela {

namespace {

std::optional<QString> chargeRecordId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")); }

bool accountIsListed(const JsonList& accounts, const std::optional<QString>& id)
{
    // No id counts as not listed, which is how applyLoaded() comes to pick a default on the first
    // load.
    return id && recordWithId(accounts, id).has_value();
}

} // namespace

JsonList connectedPaymentAccounts(const QJsonObject& config)
{
    JsonList connected;
    for (const QJsonObject& account : readList(config, u"accounts")) {
        // An exact match: an account with a missing or different status is left out.
        if (account.value(u"status") == QJsonValue(QStringLiteral("connected")))
            connected.append(account);
    }
    return connected;
}

std::optional<QString> defaultPaymentAccountId(const JsonList& accounts)
{
    for (const QJsonObject& account : accounts) {
        if (account.value(u"is_default").toBool())
            return chargeRecordId(account);
    }
    // Reached when no account is marked as default. The list keeps the service's order, so the
    // fallback is the first account it sent.
    return accounts.isEmpty() ? std::nullopt : chargeRecordId(accounts.first());
}

ChargePatientState::ChargePatientState(qint64 amount, const std::optional<QString>& paymentMethod)
    : amountCents(amount)
    , billingType(billingTypeFromEntry(paymentMethod))
{
}

void ChargePatientState::applyLoaded(const ChargeDialogData& data)
{
    // The loading flag and the chosen card stay as they are. If that card is gone from the new
    // list, selectedCard() finds none and the state acts as for a new card.
    charges = data.charges;
    accounts = connectedPaymentAccounts(data.config);
    cards = data.cards;
    const std::optional<qint64> max = jsonWholePart(data.config.value(u"max_installments"));
    // Kept within 1 to 120, so 0 gives 1 and 500 gives 120; without a value it is 12. Clamping
    // before the cast keeps a huge number from overflowing the int.
    maxInstallments = max ? int(std::clamp<qint64>(*max, 1, 120)) : 12;
    // Must follow the new accounts above, since the choice is checked against them.
    if (!accountIsListed(accounts, selectedAccountId))
        selectedAccountId = defaultPaymentAccountId(accounts);
    loadError.clear();
}

void ChargePatientState::chooseCard(const std::optional<QString>& cardId)
{
    // An empty id means no card. Clearing the card leaves the account choice where it was.
    selectedCardId = cardId && !cardId->isEmpty() ? cardId : std::nullopt;
    const std::optional<QJsonObject> card = selectedCard();
    if (card && card->value(u"payment_account_id").isString())
        selectedAccountId = card->value(u"payment_account_id").toString();
}

std::optional<QJsonObject> ChargePatientState::activeCharge() const
{
    for (const QJsonObject& charge : charges) {
        if (readMap(charge, u"dunning").value(u"active").toBool())
            return charge;
    }
    return std::nullopt;
}

JsonList ChargePatientState::otherCharges() const
{
    const std::optional<QJsonObject> active = activeCharge();
    if (!active)
        return charges;
    const std::optional<QString> activeId = chargeRecordId(*active);
    JsonList others;
    bool skipped = false;
    for (const QJsonObject& charge : charges) {
        // Without ids the active charge is still left out once, by position.
        if (!skipped && (activeId ? chargeRecordId(charge) == activeId : charge == *active)) {
            skipped = true;
            continue;
        }
        others.append(charge);
    }
    return others;
}

std::optional<QJsonObject> ChargePatientState::selectedCard() const
{
    return selectedCardId ? recordWithId(cards, selectedCardId) : std::nullopt;
}

std::optional<QJsonObject> ChargePatientState::selectedAccount() const
{
    // With a saved card there is no fallback to the account select. If the card's account is not
    // among the connected ones the result is none, and then no estimate applies either.
    if (savedCardChosen())
        return recordWithId(accounts, jsonIdAsString(selectedCard()->value(u"payment_account_id")));
    return selectedAccountId ? recordWithId(accounts, selectedAccountId) : std::nullopt;
}

bool ChargePatientState::selectedAccountIsAsaas() const
{
    const std::optional<QJsonObject> account = selectedAccount();
    return account && account->value(u"provider") == QJsonValue(QStringLiteral("asaas"));
}

// A card picked earlier stays in selectedCardId when the billing type changes, but counts only
// while the type is credit_card.
bool ChargePatientState::savedCardChosen() const { return billingType == u"credit_card" && selectedCard().has_value(); }

bool ChargePatientState::offersMainButton() const { return !loading && loadError.isEmpty() && !activeCharge(); }

bool ChargePatientState::mainButtonEnabled() const
{
    if (generating)
        return false;
    // A saved card without a true "authorized" value disables the button; other choices need only
    // that no charge is being generated.
    return !savedCardChosen() || selectedCard()->value(u"authorized").toBool();
}

QString ChargePatientState::mainButtonLabel() const
{
    if (!savedCardChosen())
        return QStringLiteral("Iniciar cobrança");
    return authorizeOnly ? QStringLiteral("Reservar no cartão") : QStringLiteral("Cobrar no cartão");
}

bool ChargePatientState::estimates() const { return billingType != u"link" && selectedAccountIsAsaas(); }

// The chosen number survives a change of type: with 6 chosen, Pix estimates 1 and going back to
// card gives 6 again.
qint64 ChargePatientState::estimateInstallments() const { return billingType == u"credit_card" ? installments : 1; }

EntryCharge ChargePatientState::entryCharge() const
{
    EntryCharge charge;
    charge.billingType = billingType;
    // A saved card is charged through the account that holds it, whatever the account select shows.
    if (savedCardChosen())
        charge.accountId = jsonIdAsString(selectedCard()->value(u"payment_account_id"));
    const std::optional<QJsonObject> account = selectedAccount();
    if (!charge.accountId && account)
        charge.accountId = chargeRecordId(*account);
    // Other billing types leave the request's own default in place, so a number chosen earlier for
    // a card is not sent with them.
    if (billingType == u"credit_card")
        charge.installments = installments;
    // authorizeOnly may still be set from an earlier choice; it is copied only along with a saved
    // card, so it never reaches another kind of charge.
    if (savedCardChosen()) {
        charge.paymentMethodId = selectedCardId;
        charge.authorizeOnly = authorizeOnly;
    }
    return charge;
}

} // namespace oravela
