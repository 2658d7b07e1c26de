#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

// One row of the agenda's professionals: a team member, a professional registered for the agenda only,
// both under one name, or a name that only comes from appointments imported from an earlier system.
struct AgendaPerson
{
    QString name;
    QString subtitle;
    bool inAgenda = false;
    QString avatarUrl;
    std::optional<QJsonObject> member;
    std::optional<QJsonObject> professional;
    bool fromHistory = false;
    qint64 upcomingCount = 0;
};

// Members and registered professionals joined by name (letter case and surrounding blanks aside), sorted
// by the lower-cased name. A member counts as shown unless `has_agenda` is false; a registered
// professional only when `active` is true, or, sharing a member's name, when both agree.
QList<AgendaPerson> agendaPeople(const JsonList& members, const JsonList& professionals);
// The imported names that are nobody of `people`, latest appointment first.
QList<AgendaPerson> agendaHistoryPeople(const JsonList& history, const QList<AgendaPerson>& people);
// "2 marcados • próximo em 05/03/2024", "3 agendamentos • último em 05/03/2024" or
// "Só nos agendamentos importados".
QString agendaHistorySubtitle(const QJsonObject& entry);
// Shown, not imported, and missing from the names the service knows to have working hours; never when
// the service did not send that list.
bool agendaPersonWithoutHours(const AgendaPerson& person, const std::optional<QSet<QString>>& namesWithHours);
// The names `with_hours` lists, as the service compares them (lower case, trimmed).
QSet<QString> agendaNamesWithHours(const JsonList& withHours);
// The question asked before taking an imported name with upcoming appointments off the agenda.
QString agendaRemovalQuestion(const AgendaPerson& person);

// The significant words of a name: accents and letter case folded, other signs dropped, words of three
// letters or more that are not an honorific ("Dra. Lia Moraes" gives lia and moraes).
QStringList agendaNameTokens(const QString& name);
// The first of `candidates` that shares a significant word with `name`; none when `name` has none.
std::optional<QString> similarAgendaPersonName(const QString& name, const QStringList& candidates);
// The warning under the name field: the matched name, who that is when known, and the advice.
QString similarAgendaPersonWarning(const QString& match, const QString& description);

} // namespace oravela
