/*
 * Recognises one particular failure by unpacking the exception, checking its status and then
 * searching its message for words. The local helpers first reduce the body, whatever its JSON
 * shape, to one text.
 */
#include "features/payment_account/models/missing_payment_account.h"

#include "core/api/request_failure.h"

#include <QJsonDocument>

namespace oravela {

namespace {

QString missingAccountValueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // An array is written out as compact JSON so its words can still be searched; the variant
    // conversion below would give empty text for a list.
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isUndefined() || value.isNull())
        return {};
    return value.toVariant().toString();
}

QString missingAccountMessage(const RequestFailure& failure)
{
    const QJsonValue& body = failure.body();
    if (body.isUndefined() || body.isNull())
        return failure.message();
    if (body.isObject())
        return missingAccountValueText(body.toObject().value(u"message"));
    return missingAccountValueText(body);
}

} // namespace

bool isMissingPatientPaymentAccount(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        // The pointer hides the exception's type, so it is thrown again to be caught as a
        // RequestFailure; anything else reaches the catch-all and answers false.
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        if (!failure.hasResponse() || failure.status() != 409)
            return false;
        const QString message = missingAccountMessage(failure).toLower();
        return message.contains(u"conta") && (message.contains(u"asaas") || message.contains(u"recebimento"));
    } catch (...) {
    }
    return false;
}

} // namespace oravela
