#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDate>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;

namespace oravela {

class AppDateField;
class FinancialApi;
class AppSelectField;
class SaveAction;

// What a posted charge left for the caller, kept apart from the dialog, which is gone by then.
struct ChargeOutcome
{
    QJsonObject entry;
    bool receiveNow = false;
    // Charge the new entry through the payment account (Pix, boleto, card or link) once posted.
    bool sendCharge = false;
    // The last post's answer was lost: the charge may be stored though the dialog was left.
    bool answerLost = false;
};

// Posts the charge of one uncharged appointment. The entry is created from inside the dialog, which closes
// only once the service took it; a refusal keeps everything typed.
class ChargeAppointmentDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("chargeAppointment");

    ChargeAppointmentDialog(QWidget* context, QJsonObject appointment, JsonList incomeCategories, QString patientId,
        QDate today, std::shared_ptr<ChargeOutcome> outcome);

    // What is sent; nullopt while the amount does not read as more than zero.
    std::optional<QJsonObject> body() const;

private:
    void post(bool receiveNow, bool sendCharge);
    static QCoro::Task<> createEntry(const FinancialApi* api, QJsonObject sent, std::shared_ptr<ChargeOutcome> outcome);

    QJsonObject m_appointment;
    JsonList m_categories;
    QString m_patientId;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_amount = nullptr;
    AppDateField* m_due = nullptr;
    AppSelectField* m_category = nullptr;
    AppSelectField* m_method = nullptr;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<ChargeOutcome> m_outcome;
    QDate m_dueDay;
};

// The appointment's day as its charge names it: the clinic's day of `starts_at`.
std::optional<QDate> unchargedAppointmentDay(const QJsonObject& appointment);
// "<service> - dd/MM/yyyy", the service alone when the day cannot be read.
QString unchargedAppointmentDescription(const QJsonObject& appointment);

} // namespace oravela
