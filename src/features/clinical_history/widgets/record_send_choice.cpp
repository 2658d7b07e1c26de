/*
 * Asks how an entry is to be sent to the patient and returns the chosen channel with its options.
 * Documents and prescriptions go through the configurable send dialog, which is handed the sender;
 * other entries get a choice of channel and, if needed, a question for an e-mail address. Both
 * paths end in a RecordDelivery, or in an empty optional when no delivery was settled.
 */
#include "features/clinical_history/widgets/record_send_choice.h"

#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "features/clinical_history/models/patient_reach.h"
#include "features/documents/document_variables.h"
#include "features/patient_documents/ad_hoc_email_dialog.h"
#include "features/patient_documents/configure_send_dialog.h"

#include <QPointer>

namespace oravela {

namespace {

// A name that is missing or only spaces becomes "Paciente", so the dialog has something to call
// the patient.
QString deliveryPatientName(const QJsonObject& patient)
{
    const QString name = readText(patient, u"full_name").trimmed();
    return name.isEmpty() ? QStringLiteral("Paciente") : name;
}

// The message's variables: the clinic and the professional of the session, the patient of the record.
VariableValues deliveryTokens(const QJsonObject& patient)
{
    const std::optional<QJsonObject> user = readProvider(authProvider).user();
    // The clinic stays empty without a session or when the session's tenant is not an object; the
    // tokens are built all the same.
    std::optional<QJsonObject> clinic;
    if (user && user->value(u"tenant").isObject())
        clinic = user->value(u"tenant").toObject();
    return document_variables::buildTokens(clinic, user, patient, readProvider(clinicClockProvider).now());
}

// One delivery has one channel: with both flags set, WhatsApp wins and the e-mail fields are left
// out. With neither set there is no delivery.
std::optional<RecordDelivery> deliveryOf(const ConfigureSendResult& chosen)
{
    if (!chosen.whatsapp && !chosen.email)
        return std::nullopt;
    RecordDelivery delivery;
    delivery.options.message = chosen.message;
    if (chosen.whatsapp) {
        delivery.channel = QStringLiteral("whatsapp");
        delivery.options.whatsappInstanceId = chosen.whatsappInstanceId;
    } else {
        delivery.channel = QStringLiteral("email");
        delivery.email = chosen.email;
        delivery.options.saveEmail = chosen.saveEmail;
    }
    return delivery;
}

// Turns the dialog's result into the sender's form. The sender is taken by value so that it stays
// in this frame while the sending runs. A result without a channel finishes without sending.
QCoro::Task<> sendChosen(RecordSender send, ConfigureSendResult chosen)
{
    const std::optional<RecordDelivery> delivery = deliveryOf(chosen);
    if (!delivery)
        co_return;
    QCoro::Task<> sending = send(*delivery);
    co_await std::move(sending);
}

// The patient and entry are read into the inputs before the dialog is shown; after the wait only
// the chosen result is used.
QCoro::Task<std::optional<RecordDelivery>> askDocumentDelivery(
    QWidget* context, HistoryEntry entry, QJsonObject patient, RecordSender send)
{
    const PatientReach reach = patientReach(patient);
    ConfigureSendInputs inputs;
    const QString title = readText(entry.record, u"title").trimmed();
    const bool prescription = historyEntryKind(entry) == u"prescription";
    // A prescription is called "Receita" whatever its title. A document titled "  Laudo " appears
    // as "Laudo", and one with a blank title as "Documento".
    inputs.documentTitle = prescription ? QStringLiteral("Receita")
        : title.isEmpty()               ? QStringLiteral("Documento")
                                        : title;
    inputs.patientName = deliveryPatientName(patient);
    inputs.patientEmail = reach.email;
    inputs.patientPhone = reach.phone;
    inputs.variableTokens = deliveryTokens(patient);
    // The lambda keeps its own copy of the sender and can be called again, for example when the
    // first sending failed.
    inputs.send = [send](ConfigureSendResult chosen) { return sendChosen(send, std::move(chosen)); };
    inputs.sendFailureText = QStringLiteral("Erro ao enviar");
    QCoro::Task<std::optional<ConfigureSendResult>> ask = showConfigureSendDialog(context, std::move(inputs));
    const std::optional<ConfigureSendResult> chosen = co_await std::move(ask);
    if (!chosen)
        co_return std::nullopt;
    // The same conversion that the sending used, so the caller receives the delivery the sender
    // was given.
    co_return deliveryOf(*chosen);
}

// Built outside the coroutine: GCC cannot keep a braced list alive across a suspension.
QList<AppChoiceOption> recordChannels(const PatientReach& reach)
{
    QList<AppChoiceOption> channels;
    // WhatsApp is offered only with a phone number, but e-mail in every case, since an address can
    // still be typed. A patient with neither therefore still gets one option.
    if (reach.hasPhone())
        channels.append({ QStringLiteral("whatsapp"), AppIconKind::chat, QStringLiteral("WhatsApp"), reach.phone });
    channels.append({ QStringLiteral("email"), AppIconKind::mail, QStringLiteral("E-mail"),
        reach.hasEmail() ? reach.email : QStringLiteral("Sem e-mail na ficha — informar na hora") });
    return channels;
}

// Asks in up to two steps and sends nothing itself. The view is held weakly because it can close
// during either question, which counts as cancelling.
QCoro::Task<std::optional<RecordDelivery>> askEntryDelivery(QWidget* context, QJsonObject patient)
{
    QPointer<QWidget> view(context);
    const PatientReach reach = patientReach(patient);
    QCoro::Task<std::optional<QVariant>> ask
        = showAppChoiceDialog(context, recordChannels(reach), QString(), QStringLiteral("Enviar para o paciente"));
    const std::optional<QVariant> chosen = co_await std::move(ask);
    if (!chosen || !view)
        co_return std::nullopt;
    RecordDelivery delivery { chosen->toString(), std::nullopt, {} };
    // For WhatsApp, or when the patient's file has an e-mail, the answer is complete. The
    // delivery's own e-mail then stays empty and is filled only with a typed address.
    if (delivery.channel != u"email" || reach.hasEmail())
        co_return delivery;
    QCoro::Task<std::optional<AdHocEmail>> typed = askAdHocEmail(view);
    const std::optional<AdHocEmail> address = co_await std::move(typed);
    if (!address || !view)
        co_return std::nullopt;
    delivery.email = address->email;
    delivery.options.saveEmail = address->save;
    co_return delivery;
}

} // namespace

// Not a coroutine itself: it moves its arguments into the one it picks and returns that task.
QCoro::Task<std::optional<RecordDelivery>> askRecordDelivery(
    QWidget* context, HistoryEntry entry, QJsonObject patient, RecordSender send)
{
    const QString kind = historyEntryKind(entry);
    if (kind == u"document" || kind == u"prescription")
        return askDocumentDelivery(context, std::move(entry), std::move(patient), std::move(send));
    // The sender is not passed on here, so for these entries the caller gets only the answer and
    // the sending is still to be done.
    return askEntryDelivery(context, std::move(patient));
}

} // namespace oravela
