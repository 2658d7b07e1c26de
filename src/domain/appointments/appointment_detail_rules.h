#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/appointment_detail_action.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// No-shows whose start lies in the 180 days up to `reference`: after its start, not after its end.
int recentNoShowCount(const JsonList& appointments, const QDateTime& reference);

struct DetailActionEntry
{
    AppointmentDetailAction action;
    QString label;
    bool danger = false;
};

// What the actions bar of the detail offers for one appointment in its present status.
struct DetailActionsPlan
{
    enum class Lead { none, primary, record };
    Lead lead = Lead::none;
    // `complete` ("Executar serviço") or `startCare` ("Iniciar atendimento").
    AppointmentDetailAction primary = AppointmentDetailAction::complete;
    QList<DetailActionEntry> inlineEntries;
    QList<DetailActionEntry> moreEntries;
};

// `primaryAction` is "execute_service" or "open_record". Actions `hidden` are left out (their flow is not
// available to the caller).
DetailActionsPlan detailActionsPlan(
    const QJsonObject& appointment, const QString& primaryAction, const QList<AppointmentDetailAction>& hidden = {});

QString detailPrimaryLabel(AppointmentDetailAction primary);

// The line under the header of a video appointment; times on the clinic clock.
QString telemedicineStatusLine(const QJsonObject& telemedicine, const ClinicClock& clock);

// "Fulano · 16/12/2026 11:30" with the instant on the clinic clock; the name alone when `at` does not
// parse; nothing without a name.
std::optional<QString> createdByLabel(
    const QJsonObject& record, QStringView nameKey, QStringView atKey, const ClinicClock& clock);

// Whether the confirmation link may be asked for: a future, still open appointment of a patient.
bool canCopyConfirmationLink(const QJsonObject& appointment, bool mayUpdateAgenda, const QDateTime& now);

// The treatment plans the detail summarises: approved and active, in their order.
JsonList approvedActivePlans(const JsonList& plans);

} // namespace oravela
