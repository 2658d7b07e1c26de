#pragma once

#include "core/utils/app_select_option.h"
#include "features/payment_account/models/charge_patient_state.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

class AppSelectField;

// The charge form of the dialog, drawn from its state: the billing type chips, the reservation box, the
// instalments, the saved card with its row, the new card button and the account. Every choice goes back to
// the dialog, which draws the form again.
class ChargeFormView : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        std::function<void(const QString& billingType)> onBillingType;
        std::function<void(bool reserve)> onAuthorizeOnly;
        std::function<void(int installments)> onInstallments;
        std::function<void(const std::optional<QString>& cardId)> onCard;
        std::function<void(const std::optional<QString>& accountId)> onAccount;
        std::function<void()> onAddCard;
        std::function<void(const QString& cardId)> onAuthorizeCard;
        std::function<void(const QString& cardId)> onRemoveCard;
        // The entry under the account select that opens the payment-account settings; none hides it.
        std::optional<AppSelectManage> manageAccounts;
    };

    ChargeFormView(const ChargePatientState& state, Inputs inputs, QWidget* parent = nullptr);

private:
    void addMethodChips(const ChargePatientState& state);
    void addReservationBox(const ChargePatientState& state);
    void addInstallments(const ChargePatientState& state);
    void addCardChoice(const ChargePatientState& state);
    QWidget* savedCardRow(const QJsonObject& card, bool locked);
    void addNewCardButton(const ChargePatientState& state);
    void addAccountChoice(const ChargePatientState& state);
    AppSelectField* addSelect(const QString& label, const QString& name, bool locked);

    Inputs m_inputs;
    QVBoxLayout* m_column;
};

} // namespace oravela
