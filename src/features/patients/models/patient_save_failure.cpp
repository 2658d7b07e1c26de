/*
 * Turns the exception of a failed save into one notice, trying the service's message, then the
 * data check text, then the general cause.
 */
#include "features/patients/models/patient_save_failure.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/api/service_text.h"

namespace oravela {

QString patientSaveFailureText(std::exception_ptr error, const QString& checkData, const QString& context)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        const QString message = failure.body().toObject().value(u"message").toString().trimmed();
        // This generic sentence is passed over so that the status check below can choose a text
        // for it.
        if (isPresentableServiceText(message) && message != u"Os dados fornecidos são inválidos.")
            return message;
        if (failure.status() == 400 || failure.status() == 422)
            return messageFromRequestError(failure, checkData);
    } catch (...) {
    }
    return context + QStringLiteral(": ") + messageFromError(error);
}

} // namespace oravela
