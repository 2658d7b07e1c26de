#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace oravela {

inline const QString defaultClinicTimezone = QStringLiteral("America/Sao_Paulo");

// The time zones a clinic chooses from (shown by their names, `timeZoneText`).
const QStringList& clinicTimezoneChoices();

// The clinic-wide values of the personalisation tab as the record holds them.
struct PersonalizationValues
{
    QString welcomeMessage;
    QString timezone = defaultClinicTimezone;
};

PersonalizationValues personalizationValuesOf(const QJsonObject& record);

// The settings sections a save writes, from the record as the service holds it now: "timezone", and
// "branding" as stored with its welcome message replaced (trimmed); the other branding keys go back as
// they are, and no other section is sent. Only what the user changed from what the tab `opened` with goes:
// a zone the clinic never chose stays unchosen, a message left alone is not rewritten.
QJsonObject personalizationSections(const QJsonObject& freshRecord, const PersonalizationValues& opened,
    const QString& welcome, const QString& timezone);

} // namespace oravela
