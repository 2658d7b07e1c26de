/*
 * Turns the JSON of webhooks and their deliveries into badges and text lines, and checks a typed
 * address. The functions keep no state: each works from its arguments, and absent fields fall back
 * to a default such as inactive, zero tries or a dash for the time.
 */
#include "features/api_settings/models/webhook_display.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/plural_text.h"

#include <QJsonArray>
#include <QUrl>

namespace oravela::WebhookDisplay {

Badge badge(const QJsonObject& webhook)
{
    // A missing or non-boolean is_active counts as inactive.
    if (webhook.value(u"is_active").toBool(false) != true)
        return { QStringLiteral("Inativo"), BadgeTone::neutral };
    if (webhook.value(u"last_delivery_status").toString() == u"failed")
        return { QStringLiteral("Falhando"), BadgeTone::danger };
    return { QStringLiteral("Ativo"), BadgeTone::success };
}

QString subtitle(const QJsonObject& webhook)
{
    return webhook.value(u"url").toString() + QString::fromUtf8(" · ")
        + countedText(webhook.value(u"events").toArray().size(), QStringLiteral("aviso"), QStringLiteral("avisos"));
}

bool isReceivingAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"https" || scheme == u"http") && !url.host().isEmpty();
}

QString deliveryEvent(const QJsonObject& delivery, const JsonList& events)
{
    const QString key = delivery.value(u"event").toString();
    // The first entry with the key decides; if its label is empty the key is shown, so the line
    // never goes blank for a known key.
    for (const QJsonObject& event : events) {
        if (event.value(u"key").toString() == key) {
            const QString label = event.value(u"label").toString();
            return label.isEmpty() ? key : label;
        }
    }
    return key;
}

bool isDelivered(const QJsonObject& delivery) { return delivery.value(u"status").toString() == u"success"; }

QString deliveryLine(const QJsonObject& delivery, const ClinicClock& clock)
{
    const std::optional<QDateTime> time = serviceClinicTime(delivery.value(u"created_at"), clock);
    const bool delivered = isDelivered(delivery);
    QStringList parts { time ? time->toString(QStringLiteral("dd/MM HH:mm")) : QString::fromUtf8("—"),
        delivered ? QStringLiteral("recebido") : QString::fromUtf8("não recebido"),
        countedText(delivery.value(u"attempts").toInt(0), QStringLiteral("tentativa"), QStringLiteral("tentativas")) };
    // The status code is added only to a failed delivery and only when it is a number: 500 adds
    // "resposta 500", while null adds nothing. A received delivery leaves it out.
    const QJsonValue response = delivery.value(u"response_status");
    if (!delivered && response.isDouble())
        parts.append(QStringLiteral("resposta ") + QString::number(response.toInt()));
    const QString error = delivery.value(u"error").toString();
    if (!error.isEmpty())
        parts.append(error);
    return parts.join(QString::fromUtf8(" · "));
}

} // namespace oravela::WebhookDisplay
