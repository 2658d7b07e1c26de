/*
 * Sorts a consultation's follow-ups into fixed categories and builds the texts a board shows or
 * copies for them. The category keys are the strings followUpsOf compares with a follow-up's
 * "category" field, so a follow-up with another category lands in none of the groups. Row text and
 * copied text differ on purpose in content: the row carries the recording day, the copy does not.
 */
#include "features/medical_records/models/follow_up_board.h"

#include "core/time/service_instant.h"

#include <QStringList>

namespace oravela {

namespace {

// The bound itself counts as roomy: 340 gives the long title, 339 the short one.
constexpr int followUpRoomyWidth = 340;

} // namespace

const QList<FollowUpCategory>& followUpCategories()
{
    static const QList<FollowUpCategory> categories {
        { QStringLiteral("not_discussed"), QStringLiteral("Ficou de fora da consulta"),
            QStringLiteral("help_outline") },
        { QStringLiteral("next_visit"), QStringLiteral("Abordar no retorno"), QStringLiteral("event_repeat") },
        { QStringLiteral("send_to_patient"), QStringLiteral("Orientações para enviar"),
            QStringLiteral("send_outlined") },
    };
    return categories;
}

bool followUpHeaderIsRoomy(int headerWidth) { return headerWidth >= followUpRoomyWidth; }

QString followUpBoardTitle(int headerWidth)
{
    return followUpHeaderIsRoomy(headerWidth) ? QStringLiteral("Pendências da consulta") : QStringLiteral("Pendências");
}

JsonList followUpsOf(const JsonList& followUps, const QString& category)
{
    JsonList matching;
    for (const QJsonObject& followUp : followUps) {
        if (readText(followUp, u"category") == category)
            matching.append(followUp);
    }
    return matching;
}

QString followUpLine(const QJsonObject& followUp, const ClinicClock& clock)
{
    return readText(followUp, u"text") + followUpRecordingSuffix(followUp, clock);
}

QString followUpRecordingSuffix(const QJsonObject& followUp, const ClinicClock& clock)
{
    // The day comes from the instant read on the clinic's clock, so a recording near midnight
    // shows the clinic's day. With no readable instant the suffix is empty and followUpLine is the
    // bare text.
    const std::optional<QDateTime> recorded = serviceClinicTime(followUp.value(u"recorded_at"), clock);
    if (!recorded)
        return {};
    return QStringLiteral("  ·  gravação de ") + recorded->toString(QStringLiteral("dd/MM"));
}

QString followUpsCopyText(const JsonList& followUps, const QString& category)
{
    QStringList lines;
    for (const QJsonObject& followUp : followUpsOf(followUps, category))
        lines.append(QStringLiteral("- ") + readText(followUp, u"text"));
    // The line break goes between items, so there is none after the last, and a category without
    // follow-ups gives an empty string.
    return lines.join(u'\n');
}

} // namespace oravela
