/*
 * Holds the rules by which the panel reads service data: phone text, appointments, conversations
 * and team members. The functions share no state and do not call one another; the clinic's day and
 * clock come in as arguments.
 */
#include "features/whatsapp/whatsapp_panel_rules.h"

#include "core/time/service_instant.h"

#include <QJsonValue>

#include <algorithm>

namespace oravela {

std::optional<QString> whatsAppPanelPhoneDigits(const std::optional<QString>& phone)
{
    const QString text = phone.value_or(QString());
    QString digits;
    for (const QChar c : text) {
        // QChar::isDigit also accepts the digits of other scripts; the bound at 128 leaves only 0
        // to 9.
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    }
    if (digits.isEmpty())
        return std::nullopt;
    // "(11) 3333-4444" has 10 digits and goes on to become "551133334444"; a number written with
    // "+" or of another length keeps just its digits.
    if (text.trimmed().startsWith(u'+') || (digits.size() != 10 && digits.size() != 11))
        return digits;
    return QStringLiteral("55") + digits;
}

JsonList upcomingAppointments(const JsonList& appointments, QDate today, const ClinicClock& clock)
{
    QList<std::pair<QDateTime, QJsonObject>> kept;
    for (const QJsonObject& appointment : appointments) {
        const QString status = appointment.value(u"status").toString();
        if (status == u"cancelled" || status == u"no_show" || status == u"completed")
            continue;
        const std::optional<QDateTime> start = parseServiceInstant(appointment.value(u"starts_at"));
        // The day is compared, not the instant, which keeps an appointment from earlier today. One
        // without a readable start is left out.
        const std::optional<QDate> day = serviceClinicDay(appointment.value(u"starts_at"), clock);
        if (start && day && *day >= today)
            kept.append({ *start, appointment });
    }
    // The stable sort keeps appointments with the same start in the order received.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    JsonList sorted;
    for (const auto& [start, appointment] : kept)
        sorted.append(appointment);
    return sorted;
}

QString whatsAppPanelContactName(const QJsonObject& conversation)
{
    const QString subject = conversation.value(u"subject").toString();
    if (conversation.value(u"is_group") == QJsonValue(true))
        return subject;
    const QJsonValue name = conversation.value(u"patient").toObject().value(u"full_name");
    return name.isString() ? name.toString() : subject;
}

std::optional<qint64> whatsAppMemberId(const QJsonObject& member)
{
    // A null "user_id" counts as absent, so "id" is read instead.
    const QJsonValue id = member.contains(u"user_id") && !member.value(u"user_id").isNull() ? member.value(u"user_id")
                                                                                            : member.value(u"id");
    return jsonIdAsInt(id);
}

} // namespace oravela
