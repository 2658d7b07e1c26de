#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

enum class AppointmentRowActionKind { primary, whatsApp, sendConfirmation, openRecord, printWristband, remove };

struct AppointmentRowAction
{
    AppointmentRowActionKind kind;
    QString label;
    QRgb color;
    QString icon;
    // It can also be opened in a new window.
    bool hasNewWindow = false;
};

// The actions a day grid row offers, in their order.
QList<AppointmentRowAction> appointmentRowActions(const QJsonObject& appointment, bool opensRecord);
// The first present of the patient's phone keys is a non-empty text.
bool appointmentHasPhone(const QJsonObject& appointment);

} // namespace oravela
