#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/payments/models/patient_allocation.h"

#include <QDate>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class AppSwitch;
class SaveAction;

// "Receber valor": one amount a patient paid, spread over the patient's open charges (carried-out
// appointments first, then the oldest); the last one reached is paid in part and what is left stays as the
// patient's credit. Or the whole amount is kept as credit. Closes with true once the service booked it.
class ReceivePatientPaymentDialog : public AppFormDialog
{
    Q_OBJECT

public:
    using PrintReceipt = std::function<void(const QString& entryId)>;
    static inline const QString dialogKey = QStringLiteral("receive_patient_payment");

    ReceivePatientPaymentDialog(QWidget* context, QString patientId, const JsonList& entries, PrintReceipt onPrint);
    ~ReceivePatientPaymentDialog() override;

    qint64 amountCents() const;
    QList<PatientAllocation> allocation() const;
    qint64 creditCents() const;

    // Set once a save's answer was lost: the change may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void addPaymentFields();
    void addAllocationSection();
    void loadReferences();
    void chooseMethod(const QVariant& value);
    void chooseDestination(const QVariant& value);
    void fillDestinations();
    void showCardFields();
    void refresh();
    QJsonObject body() const;
    void submit();

    QString m_patientId;
    JsonList m_open;
    QSet<QString> m_chosen;
    PrintReceipt m_onPrint;
    QDate m_paidAt;
    QString m_method = QStringLiteral("pix");
    std::optional<QString> m_destination;
    std::optional<QString> m_cardBrand;
    std::optional<QString> m_rateLabel;
    int m_installments = 1;
    enum class ReferencesState { loading, loaded, failed };
    JsonList m_accounts;
    JsonList m_machines;
    ReferencesState m_referencesState = ReferencesState::loading;

    QLineEdit* m_amount = nullptr;
    AppSelectField* m_methodField = nullptr;
    AppSelectField* m_destinationField = nullptr;
    AppSelectField* m_brand = nullptr;
    AppSelectField* m_rate = nullptr;
    AppSelectField* m_installmentsField = nullptr;
    AppSwitch* m_asCredit = nullptr;
    QWidget* m_entries = nullptr;
    QList<QLabel*> m_allocationLabels;
    QLabel* m_credit = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_submit = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// `onPrint` may run after the dialog closed: it must use the caller's own context.
QCoro::Task<bool> showReceivePatientPaymentDialog(
    QWidget* context, QString patientId, JsonList entries, ReceivePatientPaymentDialog::PrintReceipt onPrint = {});

} // namespace oravela
