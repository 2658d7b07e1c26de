#pragma once

#include <exception>

namespace oravela {

// Whether a failed load of a payment-account page means the clinic has no payment account yet: the service's
// 409 whose message speaks of the "conta" and of "asaas" or "recebimento" (any case). The message is the
// answer's `message` when the body is an object, the body itself when it is some other value, and the
// failure's own text when there is no body. Never throws.
bool isMissingPatientPaymentAccount(std::exception_ptr error);

} // namespace oravela
