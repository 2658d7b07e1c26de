#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// What the dashboard reads of its overview to word the appointments card and its first-patient prompt.
namespace DashboardOverviewRules {

bool clinicHasNoPatient(const QJsonObject& overview);
bool agendaNeverStarted(const QJsonObject& overview);
// "07/05" for a `last_on` of "2024-05-07"; nullopt otherwise.
std::optional<QString> agendaIdleLabel(const QJsonObject& overview);
QString todayEmptyMessage(const QJsonObject& overview, bool canCreatePatient);
QString appointmentsEmptyMessage(const QJsonObject& overview, bool canCreatePatient, const QString& base);

// "59 min", "1h", "1h05"; nullopt below a minute or without both ends.
std::optional<QString> durationLabel(const QJsonObject& appointment);
// "HH:mm" on the clinic's clock; "—" without a start.
QString startTimeLabel(const QJsonObject& appointment, const ClinicClock& clock);
// The dashboard's own status words ("—" for an unknown status).
QString statusLabel(const QString& status);
// The appointments whose patient, service, professional or unit holds the folded query.
JsonList filterAppointments(const JsonList& appointments, const QString& query);
// A route the service sent, only when it is a page of the application.
std::optional<QString> internalRoute(const QString& route);

} // namespace DashboardOverviewRules

// One setup step of the getting-started card.
struct GettingStartedStep
{
    QString key;
    QString title;
    QString description;
    QString actionLabel;
    QString route;
};

namespace GettingStarted {

const QList<GettingStartedStep>& steps();
// The first step, in table order, that the service reports open and that is not skipped.
std::optional<GettingStartedStep> firstOpenStep(const QJsonValue& gettingStarted, const QSet<QString>& skipped);
QString skippedKey(const std::optional<QJsonObject>& user);
// The skipped steps stored under the key, kept only on the day they were made.
QSet<QString> skippedOn(const QJsonValue& stored, const QDate& today);
QJsonValue storedSkipped(const QSet<QString>& skipped, const QDate& today);

} // namespace GettingStarted

// A "Você sabia?" tip.
struct FeatureTip
{
    QString key;
    QString title;
    QString description;
    QString actionLabel;
    QString route;
    QString module;
    QString iconName;
};

namespace FeatureTips {

inline constexpr char snoozeKey[] = "feature_tips_snooze_day";
inline constexpr char doneKey[] = "feature_tips_done";

const QList<FeatureTip>& tips();
// A module switched off hides its tip; a module missing from the map does not.
bool isAvailable(const FeatureTip& tip, const std::optional<QJsonObject>& user);
std::optional<FeatureTip> choose(const std::optional<QString>& snoozeDay, const QStringList& done,
    const std::optional<QJsonObject>& user, const QDate& today);

} // namespace FeatureTips

} // namespace oravela
