/*
 * Decides what the appointment detail shows and offers, from the appointment's JSON, the caller's
 * permissions and the time passed in. The central part is detailActionsPlan, which turns status,
 * patient, video and execution flags into an ordered set of buttons plus one leading action.
 * Around it stand small independent rules for no-shows, video progress, authorship, the
 * confirmation link and treatment plans. The functions keep no state and never read the system
 * clock themselves, so the same input gives the same answer.
 */
#include "domain/appointments/appointment_detail_rules.h"

#include "core/time/service_instant.h"
#include "domain/appointments/appointment_status.h"

#include <array>
#include <utility>

namespace oravela {

std::optional<AppointmentDetailAction> detailActionForStatus(const QString& status)
{
    using A = AppointmentDetailAction;
    static const std::array<std::pair<const char*, A>, 7> table { {
        { "scheduled", A::revertToScheduled },
        { "confirmed", A::confirm },
        { "waiting", A::checkIn },
        { "in_progress", A::markInProgress },
        { "completed", A::markCompleted },
        { "cancelled", A::cancel },
        { "no_show", A::noShow },
    } };
    // The match is exact and case-sensitive, so "Confirmed" finds nothing.
    for (const auto& [code, action] : table) {
        if (status == QLatin1String(code))
            return action;
    }
    return std::nullopt;
}

int recentNoShowCount(const JsonList& appointments, const QDateTime& reference)
{
    // 15,552,000 seconds are 180 times 86,400. In UTC, a reference of 30 June 2025 12:00 gives 1
    // January 12:00: a no-show starting at that very moment is not counted, one starting a minute
    // later is.
    const QDateTime from = reference.addSecs(-15'552'000);
    int count = 0;
    for (const QJsonObject& appointment : appointments) {
        if (readText(appointment, u"status") != u"no_show")
            continue;
        const std::optional<QDateTime> start = parseServiceInstant(appointment.value(u"starts_at"));
        // An appointment whose start cannot be parsed is left out of the count.
        if (start && *start > from && *start <= reference)
            ++count;
    }
    return count;
}

namespace {

bool detailHasPatient(const QJsonObject& appointment)
{
    // A missing or unreadable id becomes empty text, so both cases mean no patient.
    return !jsonIdAsString(appointment.value(u"patient_id")).value_or(QString()).isEmpty();
}

} // namespace

DetailActionsPlan detailActionsPlan(
    const QJsonObject& appointment, const QString& primaryAction, const QList<AppointmentDetailAction>& hidden)
{
    using A = AppointmentDetailAction;
    const QString status = readText(appointment, u"status");
    const bool patient = detailHasPatient(appointment);
    // The two flags differ for "in_progress", which is active but no longer open: it can still be
    // cancelled, but not marked as a no-show. A status outside the known codes also counts as
    // active, but not as open.
    const bool active = status != u"completed" && status != u"cancelled" && status != u"no_show";
    const bool open = status == u"scheduled" || status == u"confirmed" || status == u"waiting";
    const QJsonValue telemedicine = appointment.value(u"telemedicine");
    const bool video = !telemedicine.isNull() && !telemedicine.isUndefined();
    QList<DetailActionEntry> entries;
    // Entries keep the order of the calls below, so that order is the priority: the first two that
    // pass become the inline buttons. Moving a line can change what is shown up front.
    const auto add = [&entries, &hidden](bool when, A action, const char* label, bool danger = false) {
        if (when && !hidden.contains(action))
            entries.append({ action, QString::fromUtf8(label), danger });
    };
    add(patient && status == u"waiting", A::callOnPanel, "Chamar na TV");
    add(video && active, A::startTelemedicine, "Iniciar teleconsulta");
    add(video && active && patient, A::sendTelemedicineLink, "Enviar link");
    add(patient, A::whatsapp, "WhatsApp");
    add(status == u"scheduled", A::confirm, "Confirmar");
    add(status == u"scheduled", A::sendConfirmation, "Enviar confirmação pro paciente");
    add(status == u"scheduled" || status == u"confirmed", A::checkIn, "Aguardando");
    add(status == u"confirmed", A::revertToScheduled, "Desfazer confirmação");
    add(status == u"in_progress", A::markCompleted, "Finalizar");
    add(open, A::noShow, "Faltou");
    add(status == u"completed" && !readBool(appointment, u"no_invoice"), A::emitNfse, "Emitir NFS-e");
    add(patient, A::printWristband, "Imprimir pulseira");
    add(patient && active, A::addToWaitlist, "Lista de espera");
    add(true, A::createTask, "Criar tarefa");
    DetailActionsPlan plan;
    // For a scheduled, non-video appointment with a patient and nothing hidden, WhatsApp and
    // Confirmar go inline and the rest, from the confirmation message on, goes under more. With
    // two entries or fewer the second list starts empty.
    plan.inlineEntries = entries.mid(0, 2);
    plan.moreEntries = entries.mid(2);
    // These are added after the split, so cancelling and deleting stay out of the inline buttons
    // even when few other actions apply. They are also flagged as dangerous.
    const auto addMore = [&plan, &hidden](bool when, A action, const char* label) {
        if (when && !hidden.contains(action))
            plan.moreEntries.append({ action, QString::fromUtf8(label), true });
    };
    addMore(active, A::cancel, "Cancelar");
    addMore(true, A::remove, "Excluir");

    const bool opensRecord = primaryAction == u"open_record";
    const bool executed = readBool(appointment, u"has_execution");
    // A visit marked completed without a stored execution can still be executed afterwards, unless
    // the primary action is to open the record.
    const bool executeLate = status == u"completed" && !opensRecord && !executed;
    // A visit whose execution is stored is not executed again, whatever its status says: the service would
    // refuse it. It leads to the record instead, like a completed one.
    const bool executedAhead = executed && !opensRecord && active;
    // The record belongs to a patient, so without one it is not offered, even for an executed
    // visit.
    const bool offerRecord = (status == u"completed" || executedAhead) && (executed || opensRecord) && patient;
    plan.primary = opensRecord ? A::startCare : A::complete;
    // The primary action is tried first and the record is the fallback, also when the caller hides
    // the primary. For "execute_service", a completed visit leads with the primary while
    // has_execution is false, and with the record once it is true and there is a patient. A
    // cancelled visit matches neither branch and keeps Lead::none.
    if (((active && !executedAhead) || executeLate) && !hidden.contains(plan.primary))
        plan.lead = DetailActionsPlan::Lead::primary;
    else if (offerRecord)
        plan.lead = DetailActionsPlan::Lead::record;
    return plan;
}

QString detailPrimaryLabel(AppointmentDetailAction primary)
{
    return primary == AppointmentDetailAction::startCare ? QStringLiteral("Iniciar atendimento")
                                                         : QString::fromUtf8("Executar serviço");
}

QString telemedicineStatusLine(const QJsonObject& telemedicine, const ClinicClock& clock)
{
    const auto time = [&clock](const QJsonValue& value) {
        const std::optional<QDateTime> at = serviceClinicTime(value, clock);
        return at ? at->toString(QStringLiteral("HH:mm")) : QString();
    };
    const auto present = [&telemedicine](QStringView key) {
        const QJsonValue value = telemedicine.value(key);
        return !value.isNull() && !value.isUndefined();
    };
    // The latest stage is tested first, since the earlier timestamps remain once a session moves
    // on: with both consent_at and ended_at present, the line must report the end.
    if (present(u"ended_at"))
        return QString::fromUtf8("Teleconsulta encerrada às ") + time(telemedicine.value(u"ended_at"));
    if (present(u"patient_joined_at"))
        return QString::fromUtf8("Paciente entrou na sala às ") + time(telemedicine.value(u"patient_joined_at"));
    if (present(u"consent_at"))
        return QString::fromUtf8("Paciente aceitou o termo às ") + time(telemedicine.value(u"consent_at"));
    return QString::fromUtf8("Paciente ainda não abriu o link nem aceitou o termo");
}

std::optional<QString> createdByLabel(
    const QJsonObject& record, QStringView nameKey, QStringView atKey, const ClinicClock& clock)
{
    const QString name = readText(record, nameKey).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> at = serviceClinicTime(record.value(atKey), clock);
    // A name is still worth showing without its time, so a bad timestamp shortens the label
    // instead of dropping it.
    if (!at)
        return name;
    return name + QString::fromUtf8(" · ") + at->toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

bool canCopyConfirmationLink(const QJsonObject& appointment, bool mayUpdateAgenda, const QDateTime& now)
{
    const QString status = readText(appointment, u"status");
    // Both the appointment and the patient need a readable id, besides the permission.
    if (!mayUpdateAgenda || !jsonIdAsString(appointment.value(u"id")) || !detailHasPatient(appointment))
        return false;
    if (status == u"completed" || status == u"cancelled" || status == u"no_show")
        return false;
    const std::optional<QDateTime> start = parseServiceInstant(appointment.value(u"starts_at"));
    // The comparison is strict: an appointment starting exactly now no longer qualifies, nor does
    // one without a parseable start.
    return start && *start > now;
}

JsonList approvedActivePlans(const JsonList& plans)
{
    JsonList kept;
    for (const QJsonObject& plan : plans) {
        // Only the presence of approved_at is tested; its content is not parsed as a date.
        const QJsonValue approved = plan.value(u"approved_at");
        if (!approved.isNull() && !approved.isUndefined() && readText(plan, u"status") == u"active")
            kept.append(plan);
    }
    return kept;
}

} // namespace oravela
