#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace oravela {

// After a failed WhatsApp send: when the service gave a fallback number, opens that chat in the computer's
// WhatsApp and tells the user, in a warning that starts with the service's reason, what was done
// instead (`whatWasDone`, for example "Baixamos o PDF para você anexar."). Answers whether the failure
// had a fallback; without one the caller reports the failure as usual.
bool offerWhatsappFallback(QWidget* context, std::exception_ptr error, const QString& whatWasDone);

} // namespace oravela
