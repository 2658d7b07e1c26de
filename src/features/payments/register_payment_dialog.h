#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/payments/models/register_payment_draft.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class AppDateField;
class AppSelectField;
class PartialPaymentSection;
class PaymentCallout;
class PaymentDiscountSection;
class PaymentReceiptsField;
class PaymentSplitRow;
class PaymentSummaryBox;
class SaveAction;

// What an opener may hand the register-payment dialog besides the entry.
struct RegisterPaymentOptions
{
    // The opener's machines, used instead of loading them (inactive ones left out).
    std::optional<JsonList> cardMachines = std::nullopt;
    // Lets the user register a card machine from the machine select; the machines reload after it.
    std::function<QCoro::Task<>()> onManageMachines = {};
    // Offered as "Imprimir recibo" on the notice after a payment of a patient's entry.
    std::function<void()> onPrintReceipt = {};
};

// Records the receipt of one receivable: how much came in, split by method and into which account or card
// machine, with a discount, a new balance for what is left, receipts and notes. The same dialog attaches
// receipts to a settled entry, settles one that came without value, or spends the patient's credit. It
// closes with true once the service stored the payment and cannot be left while it is being stored.
class RegisterPaymentDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("register_payment");

    RegisterPaymentDialog(QWidget* context, QJsonObject entry, RegisterPaymentOptions options);
    ~RegisterPaymentDialog() override;

    RegisterPaymentDraft draft() const;
    // Set once a payment's answer was lost: it may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }
    bool isSaving() const;

private:
    void addCreditOffer();
    void addZeroAmount();
    void addDateField();
    void addSplitsSection();
    void addClosingSections();
    void addButtons();
    void loadReferences();
    void showReferences();
    void loadCredit();
    void useCredit();
    PaymentSplitRow* addSplitRow(const PaymentSplit& split, qint64 cents);
    void addSplit();
    void removeSplit(PaymentSplitRow* row);
    void refreshMachines();
    bool splitFollowsPayable() const;
    void changeDiscountType();
    void syncDiscountAmount();
    void zeroAmountChanged();
    void refresh();
    void submit();

    QJsonObject m_entry;
    RegisterPaymentOptions m_options;
    RegisterPaymentOpening m_opening;
    QDate m_today;
    QDate m_paidAt;
    qint64 m_remainingCents = 0;
    qint64 m_appliedDiscountCents = 0;
    qint64 m_creditCents = 0;
    PaymentReferences m_references;
    bool m_referencesLoaded = false;
    bool m_referencesFailed = false;
    std::optional<QString> m_nfseMode;
    QList<PaymentSplitRow*> m_rows;

    PaymentSummaryBox* m_summary = nullptr;
    PaymentCallout* m_credit = nullptr;
    QPushButton* m_creditButton = nullptr;
    PaymentCallout* m_zeroCallout = nullptr;
    QLineEdit* m_zeroAmount = nullptr;
    QWidget* m_dateDiffers = nullptr;
    PaymentDiscountSection* m_discount = nullptr;
    PaymentCallout* m_settled = nullptr;
    QWidget* m_splitsBox = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_total = nullptr;
    QWidget* m_excessLine = nullptr;
    QLabel* m_excess = nullptr;
    PartialPaymentSection* m_partial = nullptr;
    PaymentReceiptsField* m_receipts = nullptr;
    QWidget* m_referencesLine = nullptr;
    QLabel* m_referencesText = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    // The fiscal note's select (or the plan's rule), shown while something is open.
    QWidget* m_nfse = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
    SaveAction* m_creditAction = nullptr;
};

// Opens the dialog for `entry`; true once a payment, receipt, settlement or credit use was stored, or may have
// been (a payment's answer was lost): the opener reads again. An entry without id opens nothing.
QCoro::Task<bool> showRegisterPaymentDialog(QWidget* context, QJsonObject entry, RegisterPaymentOptions options = {});

} // namespace oravela
