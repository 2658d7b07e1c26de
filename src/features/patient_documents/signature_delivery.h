#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// How the patient signs a document waiting for a signature: a link sent to the patient, or here and now
// on the clinic's device.
enum class SignatureDelivery { send, signNow };

// Asks which way the patient signs `count` documents; nullopt when the question is dismissed. Tests
// answer it in advance under AppChoiceDialog::dialogKey with the option's int value.
QCoro::Task<std::optional<SignatureDelivery>> askSignatureDelivery(QWidget* context, int count = 1);

} // namespace oravela
