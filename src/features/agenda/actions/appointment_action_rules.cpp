/*
 * Turns an appointment's JSON into the decisions its agenda actions need: which menu entries to
 * offer, which status to send, which page to open and which text to show. The functions keep no
 * state and send nothing, so the caller passes in the appointment, lists and options and acts on
 * the result. One shared reader treats blank ids as absent; another finds the appointment's
 * category, which then picks the step after booking. Statuses are compared as literal strings, so
 * a new one needs checking against the menu conditions as well as the transitions.
 */
#include "features/agenda/actions/appointment_action_rules.h"

#include "core/routing/route_location.h"

#include <QJsonArray>
#include <QJsonValue>

#include <array>
#include <utility>

namespace oravela {

namespace {

// Trimming serves only the blank test: the text is returned as read, and a value of nothing but
// spaces counts as absent.
std::optional<QString> actionRulesNonEmptyText(const QJsonValue& value)
{
    const std::optional<QString> text = jsonIdAsString(value);
    return text && !text->trimmed().isEmpty() ? text : std::nullopt;
}

// Tries three sources in turn: the booked procedure, the pending category, then the service name.
// A filled `procedure_id` or `pending_category_id` settles the result, so the looser name match is
// reached only when both are blank.
std::optional<QString> actionRulesCategoryOf(const QJsonObject& appointment, const JsonList& procedures)
{
    if (const auto procedureId = actionRulesNonEmptyText(appointment.value(u"procedure_id"))) {
        for (const QJsonObject& procedure : procedures) {
            if (jsonIdAsString(procedure.value(u"id")) == procedureId)
                return jsonIdAsString(procedure.value(u"category_id"));
        }
        // A procedure id that the list does not hold ends the search here, so the category is left
        // unknown instead of being guessed from the service text.
        return std::nullopt;
    }
    if (const auto pending = actionRulesNonEmptyText(appointment.value(u"pending_category_id")))
        return pending;
    const QString service = readText(appointment, u"service").trimmed().toLower();
    if (service.isEmpty())
        return std::nullopt;
    // Names match after trimming and lowercasing, so " Limpeza " finds a procedure labelled
    // "limpeza". When two share a label, the first in the list gives the category.
    for (const QJsonObject& procedure : procedures) {
        if (readText(procedure, u"label").trimmed().toLower() == service)
            return jsonIdAsString(procedure.value(u"category_id"));
    }
    return std::nullopt;
}

// Checks the category and one level of children, no deeper. A child that is not an object is read
// as an empty one instead of stopping the search.
bool actionRulesCategoryHolds(const QJsonObject& category, const QString& id)
{
    if (jsonIdAsString(category.value(u"id")) == id)
        return true;
    const QJsonArray children = readArray(category, u"children");
    return std::any_of(children.cbegin(), children.cend(),
        [&id](const QJsonValue& child) { return jsonIdAsString(child.toObject().value(u"id")) == id; });
}

} // namespace

std::optional<SimpleStatusTransition> simpleStatusTransition(AppointmentDetailAction action)
{
    switch (action) {
    case AppointmentDetailAction::confirm:
        return SimpleStatusTransition { QStringLiteral("confirmed"), QStringLiteral("Agendamento confirmado"),
            QStringLiteral("Erro ao confirmar") };
    case AppointmentDetailAction::checkIn:
        return SimpleStatusTransition { QStringLiteral("waiting"),
            QStringLiteral("Paciente em espera (aguardando atendimento)"), QStringLiteral("Erro ao registrar espera") };
    case AppointmentDetailAction::revertToScheduled:
        return SimpleStatusTransition { QStringLiteral("scheduled"),
            QStringLiteral("Agendamento voltou para \"Agendado\""), QStringLiteral("Erro ao atualizar status") };
    case AppointmentDetailAction::markInProgress:
        return SimpleStatusTransition { QStringLiteral("in_progress"), QStringLiteral("Paciente em atendimento"),
            QStringLiteral("Erro ao atualizar status") };
    case AppointmentDetailAction::noShow:
        return SimpleStatusTransition { QStringLiteral("no_show"), QStringLiteral("Falta registrada"),
            QStringLiteral("Erro ao registrar falta") };
    // Any other action, such as edit or cancel, has no plain status move; the empty result tells
    // the caller so. An action added to the enum also lands here until it gets its own case.
    default:
        return std::nullopt;
    }
}

QString agendaPostBookingAction(const QJsonObject& appointment, const JsonList& procedures, const JsonList& categories)
{
    const QString fallback = QStringLiteral("execute_service");
    const std::optional<QString> categoryId = actionRulesCategoryOf(appointment, procedures);
    if (!categoryId || categoryId->isEmpty())
        return fallback;
    for (const QJsonObject& category : categories) {
        // A match on a child still reads the parent's setting: if category 3 holds child 7, an
        // appointment in 7 follows what category 3 says. The first matching category decides.
        if (actionRulesCategoryHolds(category, *categoryId))
            return readText(category, u"post_booking_action", fallback);
    }
    return fallback;
}

QString followUpTaskTitle(const QJsonObject& appointment)
{
    QString title = QStringLiteral("Follow-up: ") + readText(appointment, u"patient_name", QStringLiteral("paciente"));
    const QString service = readText(appointment, u"service");
    if (!service.isEmpty())
        title += QString::fromUtf8(" — ") + service;
    return title;
}

std::optional<QString> telemedicineRoomUrl(const QJsonObject& appointment)
{
    const QJsonValue room = appointment.value(u"telemedicine");
    // A missing key, null or a plain value all mean there is no room. The menu relies on this
    // result for both of its video entries.
    if (!room.isObject())
        return std::nullopt;
    const QString url = readText(room.toObject(), u"professional_url");
    return url.isEmpty() ? std::nullopt : std::optional(url);
}

std::optional<QString> appointmentPatientId(const QJsonObject& appointment)
{
    return actionRulesNonEmptyText(appointment.value(u"patient_id"));
}

std::optional<QString> appointmentId(const QJsonObject& appointment)
{
    return actionRulesNonEmptyText(appointment.value(u"id"));
}

QString medicalRecordPath(const QString& patientId)
{
    // Only the id is encoded; encoding the whole path would also escape the slashes and the
    // question mark that give it structure.
    return QStringLiteral("/pacientes/") + encodePathSegment(patientId) + QStringLiteral("/prontuario?tab=evolucao");
}

QString agendaActivityName(const QJsonObject& appointment)
{
    const QString service = readText(appointment, u"service");
    return service.trimmed().isEmpty() ? QStringLiteral("atendimento") : service;
}

QString consentTermPath(const QString& patientId, const QString& service)
{
    // The title is put together first and encoded as a whole below, because an "&" in the service
    // name would otherwise end the title parameter early.
    const QString title = service.trimmed().isEmpty() ? QStringLiteral("Termo de consentimento")
                                                      : QString::fromUtf8("Termo — ") + service;
    return QStringLiteral("/assinaturas/novo?patient_id=") + encodeQueryComponent(patientId) + QStringLiteral("&title=")
        + encodeQueryComponent(title);
}

std::optional<QString> whatsAppSendNotice(const RefusableReply& reply, const QString& sentText)
{
    // The order decides the outcome: a message from the service is shown even with a refusal, and
    // `sentText` is reached only when there is neither a message nor a refusal.
    const QString message = readText(reply.reply, u"message").trimmed();
    if (!message.isEmpty())
        return message;
    if (reply.refused())
        return std::nullopt;
    return sentText;
}

QList<AppointmentMenuEntry> appointmentMenuEntries(
    const QJsonObject& appointment, const AppointmentMenuOptions& options)
{
    using A = AppointmentDetailAction;
    // An appointment without a status is treated as scheduled, so it is offered confirmation,
    // arrival and no-show.
    const QString status = readText(appointment, u"status", QStringLiteral("scheduled"));
    const bool open
        = status == u"scheduled" || status == u"confirmed" || status == u"waiting" || status == u"in_progress";
    const bool patient = appointmentPatientId(appointment).has_value();
    QList<AppointmentMenuEntry> entries;
    // Entries are appended in call order, so moving one of the calls below moves the item in the
    // menu.
    const auto add = [&entries](bool when, A action, const char* label) {
        if (when)
            entries.append({ action, QString::fromUtf8(label) });
    };
    // `opensRecord` separates two ways of finishing an open visit. When set, a visit with a
    // patient offers startCare; when not, it offers markCompleted, joined by complete if execution
    // is available and none is stored.
    add(open && patient && options.opensRecord, A::startCare, "Iniciar atendimento");
    // A visit whose execution is stored is not offered a second one: the service refuses it.
    const bool executed = readBool(appointment, u"has_execution");
    add(open && options.execute && !options.opensRecord && !executed, A::complete, "Executar atendimento");
    add(open && !options.opensRecord, A::markCompleted, "Marcar como realizado");
    add(true, A::edit, "Editar");
    add(status == u"scheduled", A::confirm, "Confirmar");
    add(status == u"scheduled" || status == u"confirmed", A::checkIn, "Paciente chegou");
    add(status == u"waiting", A::markInProgress, "Em atendimento");
    add(status == u"scheduled" || status == u"confirmed" || status == u"waiting", A::noShow, "Registrar falta");
    // Written as an exclusion, so confirmed, waiting, in_progress, no_show and cancelled
    // appointments can all go back, and so can one with a status not named here.
    add(status != u"scheduled" && status != u"completed", A::revertToScheduled, "Voltar para agendado");
    add(status == u"scheduled", A::sendConfirmation, "Enviar confirmação");
    add(patient, A::whatsapp, "WhatsApp");
    const bool video = telemedicineRoomUrl(appointment).has_value();
    add(video, A::startTelemedicine, "Entrar na sala de vídeo");
    add(video && open, A::sendTelemedicineLink, "Enviar link da sala");
    add(patient, A::requestSignature, "Pedir assinatura");
    add(options.callOnPanel && (status == u"waiting" || status == u"confirmed"), A::callOnPanel, "Chamar no painel");
    add(options.waitlist && patient, A::addToWaitlist, "Pôr na lista de espera");
    add(options.createTask, A::createTask, "Criar tarefa de follow-up");
    // Completed appointments can be cancelled too, which is why cancelQuestionText has a separate
    // warning for them.
    add(status != u"cancelled", A::cancel, "Cancelar agendamento");
    add(true, A::remove, "Excluir");
    return entries;
}

QString appointmentUpdatedNotice(const QJsonObject& payload)
{
    QString text = QStringLiteral("Agendamento atualizado");
    // toBool gives false for a missing key and for anything but a JSON boolean, so the number 1 or
    // the text "true" does not add the plan wording.
    if (payload.value(u"is_plan_session").toBool())
        text += QStringLiteral(" e vinculado ao plano");
    return text;
}

bool cancelOffersWaitlist(const QJsonObject& appointment)
{
    // Without a patient id there is nobody to put on the list, and a completed visit no longer
    // needs another time.
    return appointmentPatientId(appointment).has_value() && readText(appointment, u"status") != u"completed";
}

QString cancelQuestionText(const QJsonObject& appointment)
{
    if (readText(appointment, u"status") == u"completed")
        return QString::fromUtf8(
            "Este atendimento já foi realizado. Cancelar devolve os insumos ao estoque, tira o procedimento do "
            "prontuário, devolve a sessão ao plano e cancela a cobrança que ainda não foi paga.");
    return QStringLiteral("Deseja cancelar este agendamento?");
}

} // namespace oravela
