// What the appointment detail decides without widgets: the actions offered per status, the no-show count
// and its window, the video-call line, who booked and when, and when the
// confirmation link may be asked for.

#include "core/time/clinic_clock.h"
#include "domain/appointments/appointment_detail_rules.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Turns short JSON texts into appointment records and checks what the detail rules decide from
// them. The larger rules run through tables whose rows name their case, so a failure tells which
// row broke. Times are fixed and the clinic's offset is set by hand, which keeps the results
// independent of the machine's clock and zone. Text that is not valid JSON becomes an empty object
// here, not an error.
QJsonObject detailJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Reduces the entries to their labels in the order given, so the comparisons cover both the choice
// and the sequence of actions.
QStringList detailLabels(const QList<DetailActionEntry>& entries)
{
    QStringList labels;
    for (const DetailActionEntry& entry : entries)
        labels.append(entry.label);
    return labels;
}

} // namespace

TEST(AppointmentDetailRulesTest, ActionsOfferedByStatus)
{
    using Lead = DetailActionsPlan::Lead;
    // One appointment and the plan expected for it. The record is kept as JSON text so that a
    // missing key, such as patient_id, can be told from an empty one.
    struct Case
    {
        const char* name;
        const char* appointment;
        const char* primaryAction;
        QStringList inlineLabels;
        QStringList moreLabels;
        // Which element leads the detail: the primary action, the patient's record, or none.
        Lead lead;
    };
    // In every row the first two entries are inline and the rest go under "more". Without a
    // patient_id, WhatsApp, the wristband and the waiting list drop out. An executed appointment
    // leads with the record if it has a patient and with nothing if not. The no_invoice flag takes
    // "Emitir NFS-e" away, so the wristband moves up into the inline pair.
    const Case cases[] = {
        { "scheduled with a patient", R"({"status":"scheduled","patient_id":"p1"})", "execute_service",
            { "WhatsApp", "Confirmar" },
            { "Enviar confirmação pro paciente", "Aguardando", "Faltou", "Imprimir pulseira", "Lista de espera",
                "Criar tarefa", "Cancelar", "Excluir" },
            Lead::primary },
        { "waiting with a video call", R"({"status":"waiting","patient_id":"p1","telemedicine":{}})", "execute_service",
            { "Chamar na TV", "Iniciar teleconsulta" },
            { "Enviar link", "WhatsApp", "Faltou", "Imprimir pulseira", "Lista de espera", "Criar tarefa", "Cancelar",
                "Excluir" },
            Lead::primary },
        { "confirmed without a patient", R"({"status":"confirmed"})", "execute_service",
            { "Aguardando", "Desfazer confirmação" }, { "Faltou", "Criar tarefa", "Cancelar", "Excluir" },
            Lead::primary },
        { "executed", R"({"status":"completed","patient_id":"p1","has_execution":true})", "execute_service",
            { "WhatsApp", "Emitir NFS-e" }, { "Imprimir pulseira", "Criar tarefa", "Excluir" }, Lead::record },
        // Its record says it was executed: no second execution (the service refuses it), the record instead.
        { "confirmed, yet executed", R"({"status":"confirmed","patient_id":"p1","has_execution":true})",
            "execute_service", { "WhatsApp", "Aguardando" },
            { "Desfazer confirmação", "Faltou", "Imprimir pulseira", "Lista de espera", "Criar tarefa", "Cancelar",
                "Excluir" },
            Lead::record },
        { "confirmed, yet executed, no patient", R"({"status":"confirmed","has_execution":true})", "execute_service",
            { "Aguardando", "Desfazer confirmação" }, { "Faltou", "Criar tarefa", "Cancelar", "Excluir" }, Lead::none },
        { "completed, never executed", R"({"status":"completed","patient_id":"p1","no_invoice":true})",
            "execute_service", { "WhatsApp", "Imprimir pulseira" }, { "Criar tarefa", "Excluir" }, Lead::primary },
        { "completed, record flow, no patient", R"({"status":"completed"})", "open_record",
            { "Emitir NFS-e", "Criar tarefa" }, { "Excluir" }, Lead::none },
        { "in progress", R"({"status":"in_progress"})", "execute_service", { "Finalizar", "Criar tarefa" },
            { "Cancelar", "Excluir" }, Lead::primary },
        { "no-show", R"({"status":"no_show","patient_id":"p1"})", "execute_service",
            { "WhatsApp", "Imprimir pulseira" }, { "Criar tarefa", "Excluir" }, Lead::none },
    };
    for (const Case& c : cases) {
        const DetailActionsPlan plan
            = detailActionsPlan(detailJson(c.appointment), QString::fromLatin1(c.primaryAction));
        EXPECT_EQ(detailLabels(plan.inlineEntries), c.inlineLabels) << c.name;
        EXPECT_EQ(detailLabels(plan.moreEntries), c.moreLabels) << c.name;
        EXPECT_EQ(plan.lead, c.lead) << c.name;
    }
    // With "open_record" as the clinic's primary action, the main button starts the care instead
    // of executing the service, and its label follows.
    const DetailActionsPlan record = detailActionsPlan(detailJson(R"({"status":"scheduled"})"), "open_record");
    EXPECT_EQ(record.primary, AppointmentDetailAction::startCare);
    EXPECT_EQ(detailPrimaryLabel(record.primary), "Iniciar atendimento");
    // Hidden actions are taken out before the split: without WhatsApp, "Confirmar" moves to first
    // place and the confirmation message rises from "more" to fill the pair. Hiding the complete
    // action also leaves the detail with no lead.
    const DetailActionsPlan hidden = detailActionsPlan(detailJson(R"({"status":"scheduled","patient_id":"p1"})"),
        "execute_service", { AppointmentDetailAction::whatsapp, AppointmentDetailAction::complete });
    EXPECT_EQ(detailLabels(hidden.inlineEntries), (QStringList { "Confirmar", "Enviar confirmação pro paciente" }));
    EXPECT_EQ(hidden.lead, DetailActionsPlan::Lead::none);
}

TEST(AppointmentDetailRulesTest, StatusPicksMapToActions)
{
    using A = AppointmentDetailAction;
    // Picking "scheduled" on an existing appointment is a step back, so it maps to the revert
    // action.
    EXPECT_EQ(detailActionForStatus("scheduled"), A::revertToScheduled);
    EXPECT_EQ(detailActionForStatus("completed"), A::markCompleted);
    EXPECT_EQ(detailActionForStatus("no_show"), A::noShow);
    // A status without an action gives no value, so the caller has to handle that case.
    EXPECT_EQ(detailActionForStatus("other"), std::nullopt);
}

TEST(AppointmentDetailRulesTest, NoShowsCountInsideTheLastHundredEightyDays)
{
    const QDateTime reference(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC);
    // Builds a history entry; the UTC times are written with their Z, so they are read back as the
    // same instant.
    const auto at = [](const QDateTime& when, const char* status) {
        return QJsonObject { { "status", status }, { "starts_at", when.toString(Qt::ISODate) } };
    };
    // 15,552,000 seconds are 180 days of 86,400 seconds. The history puts no-shows on this edge, a
    // second after it, on the reference and a second past it.
    const QDateTime from = reference.addSecs(-15'552'000);
    const JsonList history { at(from, "no_show"), at(from.addSecs(1), "no_show"), at(reference, "no_show"),
        at(reference.addSecs(1), "no_show"), at(reference.addDays(-3), "completed"),
        QJsonObject { { "status", "no_show" }, { "starts_at", "ontem" } } };
    // Two of the four no-shows at the edges count: taking both edges in would give at least three,
    // leaving both out just one. The completed visit and the start that is not a date add nothing.
    EXPECT_EQ(recentNoShowCount(history, reference), 2);
    EXPECT_EQ(recentNoShowCount({}, reference), 0);
}

TEST(AppointmentDetailRulesTest, VideoCallLineAndBookerOnTheClinicClock)
{
    ClinicClock clock;
    // Three hours behind UTC, so 15:10Z reads 12:10 and 02:00Z falls on the evening before.
    clock.setOffsetMinutes(-180);
    // The end of the call wins over the consent, even though both are present.
    EXPECT_EQ(telemedicineStatusLine(detailJson(R"({"ended_at":"2026-12-16T15:10:00Z","consent_at":"x"})"), clock),
        QString::fromUtf8("Teleconsulta encerrada às 12:10"));
    // A time that cannot be read still means the patient joined: the sentence stays and its time
    // is left blank.
    EXPECT_EQ(telemedicineStatusLine(detailJson(R"({"patient_joined_at":"não"})"), clock),
        QString::fromUtf8("Paciente entrou na sala às "));
    EXPECT_EQ(
        telemedicineStatusLine({}, clock), QString::fromUtf8("Paciente ainda não abriu o link nem aceitou o termo"));
    // The name is trimmed, and the date is the clinic's: 02:00Z on the 16th is 23:00 on the 15th.
    EXPECT_EQ(createdByLabel(detailJson(R"({"created_by_name":" Ana ","created_by_at":"2026-12-16T02:00:00Z"})"),
                  u"created_by_name", u"created_by_at", clock),
        QString::fromUtf8("Ana · 15/12/2026 23:00"));
    // An unreadable date drops the separator along with it, leaving the bare name.
    EXPECT_EQ(createdByLabel(detailJson(R"({"created_by_name":"Ana","created_by_at":"?"})"), u"created_by_name",
                  u"created_by_at", clock),
        "Ana");
    // A name made of spaces counts as no name, so there is no line at all instead of an empty one.
    EXPECT_EQ(createdByLabel(detailJson(R"({"created_by_name":"  "})"), u"created_by_name", u"created_by_at", clock),
        std::nullopt);
}

TEST(AppointmentDetailRulesTest, ConfirmationLinkOnlyForFutureOpenAppointmentsOfAPatient)
{
    const QDateTime now(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC);
    struct Case
    {
        const char* name;
        const char* appointment;
        bool mayUpdate;
        bool allowed;
    };
    // The first two rows differ by the start alone, a minute after and a minute before now. The
    // others start a day later, so their refusal cannot come from the time.
    const Case cases[] = {
        { "in a minute", R"({"id":"a","patient_id":"p","status":"confirmed","starts_at":"2026-12-16T14:31:00Z"})", true,
            true },
        { "a minute ago", R"({"id":"a","patient_id":"p","status":"confirmed","starts_at":"2026-12-16T14:29:00Z"})",
            true, false },
        { "no patient", R"({"id":"a","status":"confirmed","starts_at":"2026-12-17T14:31:00Z"})", true, false },
        { "no right", R"({"id":"a","patient_id":"p","starts_at":"2026-12-17T14:31:00Z"})", false, false },
        { "cancelled", R"({"id":"a","patient_id":"p","status":"cancelled","starts_at":"2026-12-17T14:31:00Z"})", true,
            false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(canCopyConfirmationLink(detailJson(c.appointment), c.mayUpdate, now), c.allowed) << c.name;
}

TEST(AppointmentDetailRulesTest, OnlyApprovedActivePlansAreSummarised)
{
    // Plan 1 meets both conditions; plan 2 lacks the approval date and plan 3 has one but is still
    // a draft, so neither condition is enough alone.
    const JsonList plans { detailJson(R"({"id":"1","status":"active","approved_at":"2026-01-01"})"),
        detailJson(R"({"id":"2","status":"active"})"),
        detailJson(R"({"id":"3","status":"draft","approved_at":"2026-01-01"})") };
    const JsonList kept = approvedActivePlans(plans);
    // Must hold before front() is called, which an empty list does not allow.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.front().value("id"), "1");
}
