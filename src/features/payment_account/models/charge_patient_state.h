#pragma once

#include "core/api/patient_charge/patient_charge_api.h"
#include "core/json/json_read.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What one load of the charge dialog brings: the entry's charges, the clinic's payment configuration and the
// patient's saved cards.
struct ChargeDialogData
{
    JsonList charges;
    QJsonObject config;
    JsonList cards;
};

// The accounts of a payment configuration that can charge ("connected"), in the service's order.
JsonList connectedPaymentAccounts(const QJsonObject& config);
// The id of the default connected account, else of the first one; none without accounts.
std::optional<QString> defaultPaymentAccountId(const JsonList& accounts);

// Everything the charge dialog holds of one receivable: what was loaded, what the user chose and which
// requests are running. Widget-free, so every rule of what is shown and sent is tested without a window.
struct ChargePatientState
{
    ChargePatientState(qint64 amount, const std::optional<QString>& paymentMethod);

    qint64 amountCents = 0;
    JsonList charges;
    JsonList accounts;
    JsonList cards;
    std::optional<QString> selectedAccountId;
    std::optional<QString> selectedCardId;
    QString billingType;
    int installments = 1;
    int maxInstallments = 12;
    std::optional<QJsonObject> simulation;
    quint64 simulationSeq = 0;
    bool loading = true;
    // Why the first load failed; empty once anything was loaded.
    QString loadError;
    bool simulating = false;
    bool generating = false;
    bool changed = false;
    bool authorizeOnly = false;
    std::optional<QString> capturingChargeId;
    std::optional<QString> releasingChargeId;
    bool dunningBusy = false;
    // A saved card's authorisation or removal is on its way.
    bool cardBusy = false;
    // The guarantee looked up per charge id; kept across reloads.
    QHash<QString, QJsonObject> escrows;

    // Takes a load's answers. The account chosen stays while it is still connected; otherwise the default.
    void applyLoaded(const ChargeDialogData& data);
    // Sets the card (none: a new card through the payment page); a card of another account moves the account
    // choice to it.
    void chooseCard(const std::optional<QString>& cardId);

    // The first charge whose automatic collection runs.
    std::optional<QJsonObject> activeCharge() const;
    // The charges listed under "Cobranças geradas": all but the active one, in order.
    JsonList otherCharges() const;
    std::optional<QJsonObject> selectedCard() const;
    // The card's own account when a saved card pays, else the account chosen.
    std::optional<QJsonObject> selectedAccount() const;
    bool selectedAccountIsAsaas() const;
    bool savedCardChosen() const;
    bool showsAccountSelect() const { return accounts.size() != 1; }
    // The form gives way to the collection panel, the error or the progress: no main button.
    bool offersMainButton() const;
    bool mainButtonEnabled() const;
    QString mainButtonLabel() const;
    // Whether the fee estimate applies to the current choice (asaas account, not a link).
    bool estimates() const;
    qint64 estimateInstallments() const;
    // The charge request of the current choice.
    EntryCharge entryCharge() const;
};

} // namespace oravela
