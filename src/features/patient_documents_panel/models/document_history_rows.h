#pragma once

#include "core/theme/badge_tone.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

class ClinicClock;

// What a row of the patient's document history shows and offers.
namespace document_history_rows {

struct Badge
{
    QString label;
    BadgeTone tone = BadgeTone::neutral;
    bool operator==(const Badge&) const = default;
};

// "dd/MM/yyyy HH:mm" on the clinic's clock, "Por <professional>", "digitado por <author>" when another
// person typed it, joined by " · "; empty when there is nothing to say.
QString subtitleLine(const QJsonObject& document, const ClinicClock& clock);
// "Rascunho", the signature state, a pending deletion.
QList<Badge> statusBadges(const QJsonObject& document);

struct MenuEntry
{
    QString value;
    QString label;
    bool enabled = true;
    bool operator==(const MenuEntry&) const = default;
};

struct MenuRights
{
    bool canCreate = false;
    bool canDelete = false;
    bool canApproveDeletion = false;
    bool vidaasAvailable = false;
    bool birdIdAvailable = false;
    // A signature of the document is under way: none other is offered until it ends.
    bool signing = false;
};

// The row's menu, in order, by the document's state and the user's rights; `now` for the 24-hour rule.
QList<MenuEntry> menuEntries(const QJsonObject& document, const MenuRights& rights, const QDateTime& now);

} // namespace document_history_rows

} // namespace oravela
