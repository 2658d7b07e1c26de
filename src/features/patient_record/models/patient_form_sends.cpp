/*
 * Describes a form sent to a patient: its badge, its dates and the text of its answers. The badge
 * and the dates read the same completion field, but by different tests: the badge needs only a
 * value there, while the date text needs one that reads as an instant.
 */
#include "features/patient_record/models/patient_form_sends.h"

#include "core/time/service_instant.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

namespace oravela {

PatientFormSendStatus patientFormSendStatus(const QJsonObject& send)
{
    const QJsonValue completed = send.value(u"completed_at");
    // Checked before the status so that a completed form never shows as abandoned or being
    // answered.
    if (!completed.isNull() && !completed.isUndefined())
        return { QStringLiteral("Preenchido"), BadgeTone::success };
    const QString status = send.value(u"status").toString();
    if (status == u"abandoned")
        return { QStringLiteral("Abandonado"), BadgeTone::neutral };
    if (status == u"in_progress")
        return { QStringLiteral("Respondendo"), BadgeTone::info };
    // Covers a missing or unknown status too.
    return { QStringLiteral("Enviado"), BadgeTone::gold };
}

QString patientFormSendDay(const QJsonValue& value)
{
    const std::optional<QDateTime> at = serviceClinicTime(value);
    return at ? at->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString patientFormSendDates(const QJsonObject& send)
{
    QStringList parts;
    const QString sent = patientFormSendDay(send.value(u"sent_at"));
    // A missing reminder reads as an empty object, which ends in an empty day and no part.
    const QString reminded = patientFormSendDay(send.value(u"reminder").toObject().value(u"last_at"));
    const QString filled = patientFormSendDay(send.value(u"completed_at"));
    if (!sent.isEmpty())
        parts.append(QStringLiteral("Enviado ") + sent);
    if (!reminded.isEmpty())
        parts.append(QStringLiteral("Cobrança ") + reminded);
    if (!filled.isEmpty())
        parts.append(QStringLiteral("Preenchido ") + filled);
    return parts.join(QStringLiteral(" · "));
}

QString patientFormAnswerText(const QJsonValue& answer)
{
    if (answer.isNull() || answer.isUndefined())
        return QStringLiteral("—");
    if (answer.isArray()) {
        QStringList items;
        // Each item goes through this same function, so nested lists get their own brackets and a
        // null item shows as a dash.
        for (const QJsonValue& item : answer.toArray())
            items.append(patientFormAnswerText(item));
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    if (answer.isBool())
        return answer.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Goes through QVariant because QJsonValue::toString gives empty text for a number. An object
    // has no text form and comes out empty.
    return answer.toVariant().toString();
}

} // namespace oravela
