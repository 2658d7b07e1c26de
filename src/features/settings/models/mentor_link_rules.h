#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

class ClinicClock;

// How a mentor link is shown and what can be done with it.
struct MentorLinkView
{
    BadgeTone tone = BadgeTone::neutral;
    QString badge;
    // The second line: what the status means, then " · " and the link code when there is one.
    QString line;
    bool deliverables = false;
    // The owner's buttons: break or cancel (with its label), or review an invitation.
    QString revokeLabel;
    bool reviewInvitation = false;
};

MentorLinkView mentorLinkView(const QJsonObject& link, const ClinicClock& clock);
// The mentor's display name, or "a mentoria".
QString mentorNameOf(const QJsonObject& link);
// "dd/MM/yyyy" of the day on the clinic's clock; "—" when missing or not a date.
QString mentorLinkDate(const QJsonValue& value, const ClinicClock& clock);

// The sharing terms: every scope's key in order, the version ("" when absent), and the scopes grouped for
// showing (groups in the order of their first scope).
QStringList mentorScopeKeys(const QJsonObject& consent);
QString mentorTermsVersion(const QJsonObject& consent);
struct MentorScopeGroup
{
    QString group;
    QStringList labels;
};
QList<MentorScopeGroup> mentorScopeGroups(const QJsonObject& consent);

} // namespace oravela
