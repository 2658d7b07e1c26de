/*
 * Works out whether a failed request can be continued in a WhatsApp chat outside the system, and
 * builds and opens such chats. `whatsappFallback` reads the failure's JSON body and gives a result
 * only when the code is a known one and both a message and a number are present.
 */
#include "core/api/whatsapp/whatsapp_fallback.h"

#include "core/api/request_failure.h"
#include "core/utils/mask_pattern.h"
#include "core/utils/openable_link.h"

#include <QDesktopServices>
#include <QJsonObject>
#include <QUrl>

namespace oravela {

namespace {

std::optional<QJsonObject> failureBody(std::exception_ptr error)
{
    // Rethrowing a null `exception_ptr` is undefined behaviour, so it is ruled out first.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        if (failure.body().isObject())
            return failure.body().toObject();
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<QString> fallbackMessage(const QJsonObject& body)
{
    const QString code = body.value(u"code").toString();
    const QString message = body.value(u"message").toString();
    // Here the text must come from the service, and without it there is no fallback; the two codes
    // below use a fixed text and ignore "message".
    if (code == u"whatsapp_outside_window")
        return message.isEmpty() ? std::nullopt : std::optional(message);
    if (code == u"whatsapp_not_configured" || code == u"whatsapp_not_connected")
        return QStringLiteral("Sem WhatsApp conectado no sistema.");
    return std::nullopt;
}

} // namespace

std::optional<WhatsappFallback> whatsappFallback(std::exception_ptr error)
{
    const auto body = failureBody(error);
    if (!body)
        return std::nullopt;
    const auto message = fallbackMessage(*body);
    const QString number = body->value(u"fallback_number").toString();
    if (!message || number.isEmpty())
        return std::nullopt;
    return WhatsappFallback { number, *message };
}

QString whatsappChatUrl(const QString& number, const QString& message)
{
    const QString digits = digitsOf(number);
    if (digits.isEmpty())
        return {};
    QString url = QStringLiteral("https://wa.me/") + digits;
    // Encoding keeps characters such as & from ending the text early: "a&b" becomes "a%26b". The
    // encoded bytes are plain ASCII, so `fromLatin1` loses nothing.
    if (!message.isEmpty())
        url += QStringLiteral("?text=") + QString::fromLatin1(QUrl::toPercentEncoding(message));
    return url;
}

bool openOsWhatsapp(const QString& number)
{
    const std::optional<QUrl> url = openableLink(whatsappChatUrl(number));
    return url && QDesktopServices::openUrl(*url);
}

} // namespace oravela
