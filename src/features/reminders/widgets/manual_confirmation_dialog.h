#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The confirmation message to send by hand, copied or opened in the computer's WhatsApp. The chat address
// carries only the number's digits and is always https. An empty number: the patient has none.
QCoro::Task<> showManualConfirmationDialog(
    QPointer<QWidget> context, QString message, QString whatsappNumber, QString patientName);

// That chat address: with a number "https://wa.me/<digits>?text=…", without one "https://wa.me/?text=…".
QString manualConfirmationChatUrl(const std::optional<QString>& whatsappNumber, const QString& message);

} // namespace oravela
