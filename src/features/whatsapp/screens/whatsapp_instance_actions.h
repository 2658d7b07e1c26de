#pragma once

#include "features/whatsapp/widgets/whatsapp_instance_card.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

class WhatsAppConfigState;

// What the buttons of the WhatsApp numbers do: add, edit and delete a number, disconnect it, read its
// status again, validate an official number, pair one by QR code and repair a dropped session. A change
// is followed by a fresh read of the settings; every outcome is told in a notice over `view`, and nothing
// goes on once `view` is gone.
class WhatsAppInstanceActions : public QObject
{
    Q_OBJECT

public:
    WhatsAppInstanceActions(WhatsAppConfigState& state, QWidget* view);

    void run(const QJsonObject& instance, WhatsAppCardAction action);

    QCoro::Task<> showCreateDialog();
    QCoro::Task<> showInstanceDialog(QJsonObject instance);
    QCoro::Task<> deleteInstance(QJsonObject instance);
    QCoro::Task<> disconnectInstance(QJsonObject instance);
    QCoro::Task<> refreshConnectionStatus(QJsonObject instance);
    QCoro::Task<> validateOfficialInstance(QJsonObject instance);
    QCoro::Task<> connectInstance(QJsonObject instance);
    QCoro::Task<> repairInstance(QJsonObject instance);

private:
    // The notice of a validation the service refused or could not answer.
    static QString validationFailureText(std::exception_ptr error, const QString& providerLabel);
    void clearBusy(const QString& instanceId);

    WhatsAppConfigState& m_state;
    QPointer<QWidget> m_view;
    // Numbers whose repair is under way: a second press would close the session again and pair twice.
    QSet<QString> m_repairing;
};

} // namespace oravela
