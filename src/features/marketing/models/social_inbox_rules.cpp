/*
 * Holds the display and message rules of the social inbox: names, icons and colours for channels,
 * tags and deadlines, short texts for times and sizes, and the filter and payload sent onward.
 * Unknown channels, colours and states get a fallback look instead of an error. An outgoing
 * message is first shaped as JSON by socialMessagePayload, and socialOutgoingOf reads such a
 * payload back into a typed message.
 */
#include "features/marketing/models/social_inbox_rules.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <QHash>
#include <QJsonArray>
#include <QLocale>

namespace oravela {

const QStringList& socialChannelKeys()
{
    // A channel added here also needs its own case in socialChannelMeta, or it shows as "Outro".
    static const QStringList keys { QStringLiteral("whatsapp"), QStringLiteral("email"), QStringLiteral("phone"),
        QStringLiteral("in_person") };
    return keys;
}

SocialChannelMeta socialChannelMeta(const QString& channel)
{
    if (channel == u"whatsapp")
        return { QStringLiteral("WhatsApp"), QStringLiteral("chat"), BadgeTone::success };
    if (channel == u"email")
        return { QStringLiteral("E-mail"), QStringLiteral("mail_outline"), BadgeTone::info };
    if (channel == u"phone")
        return { QStringLiteral("Telefone"), QStringLiteral("call_outlined"), BadgeTone::neutral };
    if (channel == u"in_person")
        return { QStringLiteral("Presencial"), QStringLiteral("person_outline"), BadgeTone::neutral };
    return { QStringLiteral("Outro"), QStringLiteral("forum_outlined"), BadgeTone::neutral };
}

BadgeTone socialTagTone(const QJsonValue& color)
{
    static const QHash<QString, BadgeTone> tones { { QStringLiteral("gold"), BadgeTone::gold },
        { QStringLiteral("success"), BadgeTone::success }, { QStringLiteral("danger"), BadgeTone::danger },
        { QStringLiteral("info"), BadgeTone::info }, { QStringLiteral("neutral"), BadgeTone::neutral } };
    // "sage" has no entry because it is the fallback, which also takes unknown names and values
    // that are not strings.
    return tones.value(color.toString(), BadgeTone::sage);
}

const QStringList& socialTagColorNames()
{
    static const QStringList names { QStringLiteral("sage"), QStringLiteral("gold"), QStringLiteral("success"),
        QStringLiteral("danger"), QStringLiteral("info"), QStringLiteral("neutral") };
    return names;
}

QColor socialToneColor(BadgeTone tone)
{
    const AppColorsExt& colors = appColors();
    switch (tone) {
    case BadgeTone::sage:
        return colors.sage700;
    case BadgeTone::gold:
        return colors.gold500;
    case BadgeTone::success:
        return colors.success;
    case BadgeTone::danger:
        return colors.danger;
    case BadgeTone::info:
        return colors.info;
    case BadgeTone::neutral:
        // Neutral leaves the switch for the return below, which also gives the function a result
        // for a value outside the enumerators. With no default label, a compiler can warn when a
        // new tone is not handled.
        break;
    }
    return colors.inkMuted;
}

SocialSlaLook socialSlaLook(const QString& state)
{
    const AppColorsExt& colors = appColors();
    if (state == u"ok")
        return { colors.success, QStringLiteral("No prazo") };
    if (state == u"warning")
        return { colors.gold500, QStringLiteral("Atenção") };
    if (state == u"late")
        return { colors.danger, QStringLiteral("Atrasado") };
    // Any other state gets a muted colour and no label, so a caller has to cope with an empty
    // text.
    return { colors.inkMuted, QString() };
}

QString socialConversationTitle(const QJsonObject& conversation)
{
    // The order is the preference: patient's name, then subject, then external key. Blank texts
    // are passed over, but the chosen one is returned untrimmed.
    for (const QString& title : { readText(readMap(conversation, u"patient"), u"full_name"),
             readText(conversation, u"subject"), readText(conversation, u"external_key") }) {
        if (!title.trimmed().isEmpty())
            return title;
    }
    return QStringLiteral("Conversa");
}

QString socialShortTime(const QJsonValue& moment, const ClinicClock& clock)
{
    const std::optional<QDateTime> at = serviceClinicTime(moment, clock);
    if (!at)
        return {};
    // A moment of the clock's current day shows as "14:05", one of any other day as "03/07". The
    // year is not shown, so equal dates of different years look the same.
    return at->date() == clock.today() ? at->toString(QStringLiteral("HH:mm")) : at->toString(QStringLiteral("dd/MM"));
}

QString socialMessageTime(const QJsonValue& moment, const ClinicClock& clock)
{
    const std::optional<QDateTime> at = serviceClinicTime(moment, clock);
    return at ? at->toString(QStringLiteral("dd/MM HH:mm")) : QString();
}

QString socialFormatSize(qint64 bytes)
{
    // Units change at 1024 and 1048576 bytes: 1023 gives "1023 B", 1536 rounds to "2 KB" and
    // 1572864 gives "1.5 MB". Just under a megabyte, 1048575 rounds to "1024 KB".
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes >= 1048576)
        return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    return QString::number(double(bytes) / 1024.0, 'f', 0) + QStringLiteral(" KB");
}

QString socialMimeFor(const QString& fileName)
{
    static const QHash<QString, QString> types { { QStringLiteral("pdf"), QStringLiteral("application/pdf") },
        { QStringLiteral("png"), QStringLiteral("image/png") }, { QStringLiteral("jpg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("jpeg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("gif"), QStringLiteral("image/gif") },
        { QStringLiteral("webp"), QStringLiteral("image/webp") },
        { QStringLiteral("doc"), QStringLiteral("application/msword") },
        { QStringLiteral("docx"),
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document") },
        { QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel") },
        { QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet") },
        { QStringLiteral("txt"), QStringLiteral("text/plain") },
        { QStringLiteral("csv"), QStringLiteral("text/csv") } };
    // Only what follows the last dot counts, in any letter case: "exame.final.PDF" is a PDF. A
    // name without a dot, or ending in one, gets the generic binary type.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return QStringLiteral("application/octet-stream");
    return types.value(fileName.mid(dot + 1).toLower(), QStringLiteral("application/octet-stream"));
}

QString socialNowText(const ClinicClock& clock) { return clock.currentInstant().toUTC().toString(Qt::ISODateWithMs); }

QString socialFriendlyError(const QString& reason)
{
    constexpr qsizetype limit = 160;
    // The limit applies before the ellipsis is added, so a shortened text has 161 characters; one
    // of exactly 160 stays whole.
    return reason.size() > limit ? reason.left(limit) + QStringLiteral("…") : reason;
}

ConversationFilter socialConversationFilter(const SocialInboxFilters& filters, std::optional<qint64> userId)
{
    ConversationFilter filter;
    // A search of blanks leaves `q` unset, so it does not narrow the list.
    if (const QString q = filters.search.trimmed(); !q.isEmpty())
        filter.q = q;
    filter.status = filters.status;
    filter.tag = filters.tag;
    // Needs both the switch and a known user; without an id, `assignedTo` stays unset.
    if (filters.mine && userId)
        filter.assignedTo = QString::number(*userId);
    filter.unanswered = filters.unanswered;
    return filter;
}

std::optional<qint64> socialUserId(const std::optional<QJsonObject>& user)
{
    if (!user)
        return std::nullopt;
    const QJsonValue id = user->value(u"id");
    // Only a JSON number is accepted; an id stored as a string gives none, even if it holds
    // digits.
    return id.isDouble() ? jsonIdAsInt(id) : std::nullopt;
}

// Takes 35% of the width, kept between 280 and 360: 600 would give 210 and becomes 280, 901 gives
// 315, 1200 would give 420 and becomes 360.
int socialListWidth(int width) { return std::clamp(int(width * 0.35), 280, 360); }

QJsonObject socialMessagePayload(
    const QString& channel, const SocialComposedText& text, const QStringList& attachmentIds, bool signature)
{
    QJsonObject payload { { "direction", QStringLiteral("out") } };
    const bool email = channel == u"email";
    if (email) {
        // The plain text decides for both keys, so an e-mail without text carries neither `body`
        // nor `body_html`, only its attachments and the signature choice.
        if (!text.plain.isEmpty()) {
            payload.insert(QStringLiteral("body"), text.plain);
            payload.insert(QStringLiteral("body_html"), text.html);
        }
        payload.insert(QStringLiteral("attachment_ids"), QJsonArray::fromStringList(attachmentIds));
        payload.insert(QStringLiteral("include_signature"), signature);
        return payload;
    }
    // Outside e-mail `body` is present even when empty, the attachment list is sent empty whatever
    // ids were given, and no signature key is written.
    payload.insert(QStringLiteral("body"), channel == u"whatsapp" ? text.whatsapp : text.plain);
    payload.insert(QStringLiteral("attachment_ids"), QJsonArray());
    return payload;
}

OutgoingInboxMessage socialOutgoingOf(const QJsonObject& payload)
{
    OutgoingInboxMessage message;
    message.body = readText(payload, u"body");
    message.bodyHtml = readText(payload, u"body_html");
    message.attachmentIds = readTexts(payload, u"attachment_ids");
    // Set only when the payload holds a real boolean. Payloads of the other channels lack the key,
    // so the member keeps its initial value instead of turning into an explicit false.
    if (payload.value(u"include_signature").isBool())
        message.includeSignature = payload.value(u"include_signature").toBool();
    return message;
}

} // namespace oravela
