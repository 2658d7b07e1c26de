#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// The receivable to charge to its patient through the clinic's payment account.
struct ChargePatientInputs
{
    QString entryId;
    // The dialog's first line.
    QString description;
    qint64 amountCents = 0;
    // The entry's payment method; it only picks the billing type the dialog opens on.
    std::optional<QString> paymentMethod = std::nullopt;

    // From a financial entry as the service holds it: its open amount (else its amount, else 0) and its
    // description ("Cobrança" without one); its payment method only when asked for.
    static ChargePatientInputs ofEntry(const QJsonObject& entry, bool withPaymentMethod);
};

// ModalAnswers key of the dialog; the answer is a bool.
inline const QString chargePatientDialogKey = QStringLiteral("charge_patient");

// "Cobrança do paciente": charges the receivable by Pix, boleto, card (a saved one or a new one on the
// payment page) or payment link, and follows the charges it already has and their automatic collection.
// Answers whether something changed (a charge created, an amount captured, a collection step run) when left
// through "Fechar" or "Ver em Recebimentos"; none when closed otherwise. Callers reload only on true.
QCoro::Task<std::optional<bool>> showChargePatientDialog(QWidget* context, ChargePatientInputs inputs);

} // namespace oravela
