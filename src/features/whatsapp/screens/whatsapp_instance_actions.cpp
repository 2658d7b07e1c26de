/*
 * Carries out what the number cards and the add button ask for, mostly as a coroutine that goes
 * from a dialog or question over a request to a reload of the shared settings state and a notice.
 * The page can go away during a wait, so code that follows one first tests the object and its
 * view. Actions build on one another: adding a number can end in validation or QR pairing, and a
 * repair closes the session and then pairs. Status reads and validations also mark their number
 * busy in the state and free that mark at the end.
 */
#include "features/whatsapp/screens/whatsapp_instance_actions.h"

#include "core/api/lost_answer_note.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"
#include "features/whatsapp/models/whatsapp_instance_rules.h"
#include "features/whatsapp/screens/whatsapp_config_state.h"
#include "features/whatsapp/whatsapp_qr_dialog.h"
#include "features/whatsapp/widgets/whatsapp_confirmed_write.h"
#include "features/whatsapp/widgets/whatsapp_instance_form_dialog.h"

#include <QWidget>

#include <memory>

namespace oravela {

namespace {

const WhatsAppApi& whatsAppActionsApi() { return readProvider(whatsAppApiProvider); }

} // namespace

// The view becomes the parent and deletes this object with itself, so a wait may end with `this`
// already gone. That is why the coroutines keep a QPointer to themselves and test it before
// m_view, which is a member and could not be read otherwise.
WhatsAppInstanceActions::WhatsAppInstanceActions(WhatsAppConfigState& state, QWidget* view)
    : QObject(view)
    , m_state(state)
    , m_view(view)
{
}

// Starts the action without waiting for its end. The coroutines take the record by value, so the
// card that handed it over may be deleted while the action runs.
void WhatsAppInstanceActions::run(const QJsonObject& instance, WhatsAppCardAction action)
{
    switch (action) {
    case WhatsAppCardAction::repair:
        whileAlive(this, repairInstance(instance), [] {});
        return;
    case WhatsAppCardAction::refreshStatus:
        whileAlive(this, refreshConnectionStatus(instance), [] {});
        return;
    case WhatsAppCardAction::connect:
        whileAlive(this, connectInstance(instance), [] {});
        return;
    case WhatsAppCardAction::disconnect:
        whileAlive(this, disconnectInstance(instance), [] {});
        return;
    case WhatsAppCardAction::validate:
        whileAlive(this, validateOfficialInstance(instance), [] {});
        return;
    case WhatsAppCardAction::edit:
        whileAlive(this, showInstanceDialog(instance), [] {});
        return;
    case WhatsAppCardAction::remove:
        whileAlive(this, deleteInstance(instance), [] {});
        return;
    }
}

QCoro::Task<> WhatsAppInstanceActions::showCreateDialog()
{
    const JsonList units = m_state.activeUnits();
    if (units.isEmpty()) {
        AppNotice::show(m_view, QStringLiteral("Cadastre uma clínica antes de adicionar números."));
        co_return;
    }
    QPointer<WhatsAppInstanceActions> self(this);
    // Shared because two sides need it: the save step held by the form notes a lost answer here,
    // and this coroutine reads it after the form has closed.
    const auto lost = std::make_shared<bool>(false);
    WhatsAppInstanceFormInputs inputs;
    inputs.offeredUnits = units;
    inputs.save = [lost](QJsonObject payload) {
        return notingLostAnswer(whatsAppActionsApi().createWhatsAppInstance(payload), lost);
    };
    QCoro::Task<std::optional<QJsonObject>> adding = showWhatsAppInstanceForm(m_view, std::move(inputs));
    const std::optional<QJsonObject> answer = co_await std::move(adding);
    if (!self || !m_view)
        co_return;
    if (!answer) {
        // Left after a lost answer: the number may exist, so the list is read again.
        if (*lost)
            whileAlive(this, m_state.load(), [] {});
        co_return;
    }
    // The list is read before anything that follows, so the state already holds the new number
    // when its validation or pairing starts.
    QCoro::Task<> reloading = m_state.load();
    co_await std::move(reloading);
    if (!self || !m_view)
        co_return;
    AppNotice::show(m_view, QStringLiteral("Número adicionado"));
    // What follows the creation reports its own outcome: a refused validation is not a failed creation.
    const QJsonValue created = answer->value(u"instance");
    // Without a record in the answer there is no id to validate or pair, so the creation ends with
    // its notice.
    if (!created.isObject())
        co_return;
    // Official numbers are validated, others paired by QR code. The gateway is tested here
    // although connectInstance tests it too: there it would put up a notice about the missing
    // configuration right after a successful creation.
    if (isOfficialWhatsAppProvider(readText(created.toObject(), u"provider"))) {
        QCoro::Task<> validating = validateOfficialInstance(created.toObject());
        co_await std::move(validating);
    } else if (m_state.evolutionConfigured()) {
        QCoro::Task<> pairing = connectInstance(created.toObject());
        co_await std::move(pairing);
    }
}

QCoro::Task<> WhatsAppInstanceActions::showInstanceDialog(QJsonObject instance)
{
    QPointer<WhatsAppInstanceActions> self(this);
    // Taken from the record before the form opens and copied into the save step, so nothing
    // entered in the form can change which number is updated.
    const QString id = whatsAppInstanceId(instance);
    WhatsAppInstanceFormInputs inputs;
    inputs.offeredUnits = m_state.activeUnits();
    inputs.record = instance;
    const auto lost = std::make_shared<bool>(false);
    inputs.save = [id, lost](QJsonObject payload) {
        return notingLostAnswer(whatsAppActionsApi().updateWhatsAppInstance(id, payload), lost);
    };
    QCoro::Task<std::optional<QJsonObject>> editing = showWhatsAppInstanceForm(m_view, std::move(inputs));
    const std::optional<QJsonObject> answer = co_await std::move(editing);
    if (!self || !m_view)
        co_return;
    if (!answer) {
        // After a lost answer the update may have been stored all the same, so the list is read
        // again; a form simply cancelled costs no request.
        if (*lost)
            whileAlive(this, m_state.load(), [] {});
        co_return;
    }
    QCoro::Task<> reloading = m_state.load();
    co_await std::move(reloading);
    if (self && m_view)
        AppNotice::show(m_view, QStringLiteral("Número atualizado"));
}

// Only describes the steps and leaves their course to runConfirmedWrite. Nothing follows the wait,
// so no member is touched here once the page may be gone.
QCoro::Task<> WhatsAppInstanceActions::deleteInstance(QJsonObject instance)
{
    const QString id = whatsAppInstanceId(instance);
    WhatsAppConfirmedWrite steps;
    steps.question = { QStringLiteral("Excluir número"),
        QStringLiteral("Deseja excluir o número \"") + readText(instance, u"name")
            + QStringLiteral("\"? Ele será desconectado e removido."),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    // The id is copied into the step because it runs later, after the question; the API is looked
    // up at that moment too.
    steps.write = [id] { return whatsAppActionsApi().deleteWhatsAppInstance(id); };
    steps.reload = [this] { return m_state.load(); };
    steps.doneNotice = QStringLiteral("Número excluído");
    steps.failureText = [](std::exception_ptr error) { return errorNotice(QStringLiteral("Erro ao excluir"), error); };
    QCoro::Task<> deleting = runConfirmedWrite(m_view, std::move(steps));
    co_await std::move(deleting);
}

QCoro::Task<> WhatsAppInstanceActions::disconnectInstance(QJsonObject instance)
{
    const QString id = whatsAppInstanceId(instance);
    WhatsAppConfirmedWrite steps;
    steps.question = { QStringLiteral("Desconectar WhatsApp"), QStringLiteral("Deseja desconectar este número?"),
        QStringLiteral("Desconectar") };
    // The answered record is dropped: the list takes the new state from the reload instead.
    steps.write = [id] { return discardValue(whatsAppActionsApi().disconnectWhatsAppInstance(id)); };
    steps.reload = [this] { return m_state.load(); };
    steps.doneNotice = QStringLiteral("WhatsApp desconectado");
    steps.failureText
        = [](std::exception_ptr error) { return errorNotice(QStringLiteral("Erro ao desconectar"), error); };
    QCoro::Task<> leaving = runConfirmedWrite(m_view, std::move(steps));
    co_await std::move(leaving);
}

// Example: number 3 is being refreshed when 5 is pressed, so the state holds 5. When 3 finishes,
// the ids differ and the mark of 5 stays; when 5 finishes, they match and the mark is cleared.
void WhatsAppInstanceActions::clearBusy(const QString& instanceId)
{
    // Another number may have taken the mark meanwhile.
    if (m_state.busyInstanceId() == instanceId)
        m_state.setBusyInstance(std::nullopt);
}

QCoro::Task<> WhatsAppInstanceActions::refreshConnectionStatus(QJsonObject instance)
{
    QPointer<WhatsAppInstanceActions> self(this);
    const QString id = whatsAppInstanceId(instance);
    m_state.setBusyInstance(id);
    try {
        // The optional lets the task be made inside the block of the guard and awaited outside it.
        // The guard thus covers only the creation of the request and is gone before the coroutine
        // is suspended, when other code may start requests of its own.
        std::optional<QCoro::Task<QJsonObject>> asking;
        {
            const RequestOwnerGuard owner(this);
            asking.emplace(whatsAppActionsApi().getWhatsAppConnectionStatus(id));
        }
        const QJsonObject answer = co_await std::move(*asking);
        if (!self || !m_view)
            co_return;
        // An answer without a record leaves the list as it was; the notice rests on `connected`
        // alone, where anything but a literal true reads as disconnected.
        if (answer.value(u"instance").isObject())
            m_state.replaceInstance(answer.value(u"instance").toObject());
        AppNotice::show(m_view,
            answer.value(u"connected") == QJsonValue(true) ? QStringLiteral("WhatsApp conectado")
                                                           : QStringLiteral("WhatsApp ainda desconectado"));
    } catch (...) {
        if (self && m_view)
            AppNotice::show(m_view, errorNotice(QStringLiteral("Erro ao atualizar status"), std::current_exception()));
    }
    if (self)
        clearBusy(id);
}

// Expects an error that holds a RequestFailure: another type would leave through the rethrow,
// since no general handler follows. An unknown outcome is sorted out first, then comes the message
// of the service, and an empty or absent one gives the general sentence with the provider's label.
QString WhatsAppInstanceActions::validationFailureText(std::exception_ptr error, const QString& providerLabel)
{
    if (isOutcomeUnknown(error))
        return unconfirmedSaveText(error);
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        const QJsonValue message = failure.body().toObject().value(u"message");
        if (message.isString() && !message.toString().isEmpty())
            return message.toString();
    }
    return QStringLiteral("Não foi possível validar o número agora (") + providerLabel + u')' + u'.';
}

QCoro::Task<> WhatsAppInstanceActions::validateOfficialInstance(QJsonObject instance)
{
    QPointer<WhatsAppInstanceActions> self(this);
    const QString label = whatsappProviderLabel(readText(instance, u"provider"));
    const QString id = whatsAppInstanceId(instance);
    m_state.setBusyInstance(id);
    // Two slots, because C++ allows no co_await inside a handler: the handlers only note the
    // failure, and the reload and the notice come after them. A RequestFailure is told to the
    // user; anything else is thrown on at the end.
    std::exception_ptr unexpected;
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<QJsonObject>> validating;
        {
            const RequestOwnerGuard owner(this);
            validating.emplace(whatsAppActionsApi().connectWhatsAppInstance(id));
        }
        const QJsonObject answer = co_await std::move(*validating);
        if (self && m_view) {
            // Read first, so that the notice appears over a list that already shows the result.
            // This is one more wait, hence the second test of object and view below.
            QCoro::Task<> reloading = m_state.load();
            co_await std::move(reloading);
        }
        if (self && m_view) {
            const std::optional<QString> message = readOptionalText(answer, u"message");
            // An empty message counts as none: with `connected` true and message "" the fixed
            // success sentence is shown, while with `connected` missing and a message given, that
            // message appears as a plain notice.
            const bool given = message && !message->isEmpty();
            if (answer.value(u"connected") == QJsonValue(true))
                AppNotice::success(
                    m_view, given ? *message : QStringLiteral("Número oficial validado e pronto para enviar."));
            else
                AppNotice::show(m_view,
                    given ? *message
                          : QStringLiteral("Não foi possível validar o número (") + label + QStringLiteral(")."));
        }
    } catch (const RequestFailure&) {
        failure = std::current_exception();
    } catch (...) {
        unexpected = std::current_exception();
    }
    // A validation whose answer was lost may have gone through: the list is read again to show where it stands.
    if (failure && isOutcomeUnknown(failure) && self && m_view) {
        QCoro::Task<> reloading = m_state.load();
        co_await std::move(reloading);
    }
    if (failure && self && m_view)
        AppNotice::show(m_view, validationFailureText(failure, label));
    // Freed after the reloads, so the number stays marked until list and notice are up to date,
    // and before the rethrow, which would otherwise leave the mark standing.
    if (self)
        clearBusy(id);
    if (unexpected)
        std::rethrow_exception(unexpected);
}

QCoro::Task<> WhatsAppInstanceActions::connectInstance(QJsonObject instance)
{
    // Tested before the dialog opens, so every way into pairing, from a card, after a creation or
    // in a repair, meets the same condition.
    if (!m_state.evolutionConfigured()) {
        AppNotice::show(m_view, QStringLiteral("Evolution API não configurada no servidor."));
        co_return;
    }
    QPointer<WhatsAppInstanceActions> self(this);
    const QString name = readText(instance, u"name");
    QCoro::Task<bool> pairing = showWhatsAppQrDialog(
        m_view, whatsAppInstanceId(instance), name.isEmpty() ? QStringLiteral("WhatsApp") : name);
    const bool connected = co_await std::move(pairing);
    // A dialog that ends without a connection ends the action quietly, with neither reload nor
    // notice.
    if (!self || !m_view || !connected)
        co_return;
    QCoro::Task<> reloading = m_state.load();
    co_await std::move(reloading);
    if (self && m_view)
        AppNotice::success(m_view, QStringLiteral("WhatsApp conectado"));
}

// Closes the session with a bare request rather than through disconnectInstance, which would ask a
// question and tell its own outcome in the middle of the repair. The id stays in m_repairing until
// the QR dialog has ended, so a press during the pairing is ignored as well.
QCoro::Task<> WhatsAppInstanceActions::repairInstance(QJsonObject instance)
{
    const QString id = whatsAppInstanceId(instance);
    if (m_repairing.contains(id))
        co_return;
    m_repairing.insert(id);
    QPointer<WhatsAppInstanceActions> self(this);
    try {
        std::optional<QCoro::Task<QJsonObject>> leaving;
        {
            const RequestOwnerGuard owner(this);
            leaving.emplace(whatsAppActionsApi().disconnectWhatsAppInstance(id));
        }
        co_await std::move(*leaving);
    } catch (...) {
        // The pairing starts anyway: a session that dropped may refuse to be closed.
    }
    if (self && m_view) {
        // Stands outside the try, so that its failures are not swallowed with those of the
        // disconnect. The record predates the disconnect, but connectInstance takes only the id
        // and the name from it.
        QCoro::Task<> pairing = connectInstance(instance);
        co_await std::move(pairing);
    }
    if (self)
        m_repairing.remove(id);
}

} // namespace oravela

#include "moc_whatsapp_instance_actions.cpp"
