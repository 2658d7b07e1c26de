/*
 * Runs the operations on a patient's recordings as coroutines that ask in a dialog where needed,
 * call the service, and bring the panel's list and the user up to date. Duplicating, trimming,
 * splitting, transferring and merging share one sending path, runOperation, which keeps track of
 * attempts in m_operations; transcribing, archiving and recovering send their own requests and
 * sort out their own failures. The audio methods first turn a stored file's id into an address
 * through storedFileUrl. The panel supplies the patient id, the sessions and the busy marks.
 */
#include "features/recording_ai/widgets/transcription_session_actions.h"

#include "core/api/file/file_api.h"
#include "core/api/request_failure.h"
#include "core/api/transcription/transcription_api.h"
#include "core/api/write_action.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/utils/openable_link.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/patient_picker_field.h"
#include "features/recording_ai/models/recording_ai_rules.h"
#include "features/recording_ai/models/transcription_sessions.h"
#include "features/recording_ai/widgets/patient_transcription_sessions_panel.h"
#include "features/recording_ai/widgets/recording_deletion_dialog.h"
#include "features/recording_ai/widgets/recording_trash_dialog.h"
#include "features/recording_ai/widgets/recording_trim_dialog.h"

#include <QPointer>
#include <QUrl>

namespace oravela {

namespace {

using recording_ai::failureText;

TranscriptionApi& sessionsApi() { return readProvider(transcriptionApiProvider); }

// A session without a readable id gives an empty string, so callers can compare and send ids
// without unwrapping an optional.
QString idOf(const QJsonObject& session) { return jsonIdAsString(session.value(u"id")).value_or(QString()); }

// What tells one cut from another: the same range asked again is the same cut.
QString trimAttemptText(const TranscriptionTrim& trim)
{
    // An absent value keeps its place as an empty field, so different ranges can't run together: a
    // cut from second 12 of part 7 with no end gives "7|12||".
    return QStringList { trim.startStoredFileId.value_or(QString()), QString::number(trim.startSeconds),
        trim.endStoredFileId.value_or(QString()), trim.endSeconds ? QString::number(*trim.endSeconds) : QString() }
        .join(u'|');
}

// A message that is missing, not a string or empty gives way to the fallback.
QString messageOr(const QJsonObject& reply, const QString& fallback)
{
    const QString message = reply.value(u"message").toString();
    return message.isEmpty() ? fallback : message;
}

} // namespace

// The panel is the QObject parent and deletes this object with itself, which is why a live `self`
// in the coroutines below also stands for a usable m_panel.
TranscriptionSessionActions::TranscriptionSessionActions(PatientTranscriptionSessionsPanel& panel)
    : QObject(&panel)
    , m_panel(panel)
{
}

QWidget* TranscriptionSessionActions::context() const { return &m_panel; }

QCoro::Task<> TranscriptionSessionActions::openAiAssistant(QJsonObject session)
{
    // The page can close while the dialog is open, taking this object with it. The guard lives in
    // the coroutine's frame, so it can be tested after the await, before any member is touched.
    const QPointer<TranscriptionSessionActions> self(this);
    auto shown = showRecordingAiDialog(context(), m_panel.canWrite(), m_panel.patientId(), session);
    const std::optional<RecordingAiChoice> chosen = co_await std::move(shown);
    if (!self)
        co_return;
    // Runs even when no text was chosen, and isn't awaited, so the chosen text is handed over
    // without waiting for the list.
    m_panel.load();
    if (!chosen)
        co_return;
    RecordingAiChoice text = *chosen;
    // A time already in the choice is kept. Otherwise the session's started_at is used, or
    // created_at when started_at isn't a string, such as null.
    if (!text.recordedAt) {
        const QJsonValue start = session.value(u"started_at");
        text.recordedAt = parseServiceInstant(start.isString() ? start : session.value(u"created_at"));
    }
    m_panel.sink()(m_panel.record(), text);
    AppNotice::info(context(), QStringLiteral("Texto adicionado à caixa de evolução do Histórico"));
}

QCoro::Task<> TranscriptionSessionActions::duplicate(QJsonObject session)
{
    const QPointer<TranscriptionSessionActions> self(this);
    auto asked = confirmAction(context(),
        { .title = QStringLiteral("Duplicar gravação"),
            .message = QStringLiteral("Cria outra gravação com o mesmo áudio, sem transcrição, nesta mesma lista. Nada "
                                      "desta gravação muda.\n\nServe para quando duas consultas ficaram no mesmo "
                                      "áudio: em cada uma, use \"Cortar início e fim do áudio\" para deixar só a sua "
                                      "consulta e, se for de outro paciente, \"Passar para outro paciente\"."),
            .confirmLabel = QStringLiteral("Duplicar"),
            .width = 480 });
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const QString id = idOf(session);
    // The callback runs later, inside runOperation, so it holds a guarded pointer to the panel and
    // not a bare reference.
    const QPointer<PatientTranscriptionSessionsPanel> panel(&m_panel);
    // The copy opens expanded once the list shows it.
    auto duplicated = runOperation(
        { QStringLiteral("duplicate"), id },
        [this, id] { return sessionsApi().duplicatePatientTranscriptionSession(m_panel.patientId(), id); },
        QStringLiteral("Gravação duplicada."), QStringLiteral("Não foi possível duplicar a gravação"),
        QStringLiteral("Erro ao duplicar a gravação"),
        [panel](const QJsonObject& reply) {
            // The new recording's id sits one level down, in duplicated_session. A reply without
            // it still counts as a success; there is just nothing to expand.
            const std::optional<QString> copy = jsonIdAsString(readMap(reply, u"duplicated_session").value(u"id"));
            if (panel && copy)
                panel->expand(*copy);
        });
    co_await std::move(duplicated);
}

QCoro::Task<> TranscriptionSessionActions::trimAudio(QJsonObject session)
{
    const QPointer<TranscriptionSessionActions> self(this);
    QStringList parts;
    // A part without a readable id still adds an empty entry, which keeps the positions in this
    // list equal to those in the session's audio parts.
    for (const QJsonObject& part : transcription_sessions::audioParts(session))
        parts.append(jsonIdAsString(part.value(u"id")).value_or(QString()));
    auto asked = showRecordingTrimDialog(context(), parts);
    const std::optional<RecordingTrimRange> range = co_await std::move(asked);
    if (!self || !range)
        co_return;
    const QString id = idOf(session);
    // The mark goes up only after the range is confirmed. runOperation turns a failed request into
    // a notice instead of throwing it, so the code after the await takes the mark down in that
    // case too.
    m_panel.setTrimming(id);
    const TranscriptionTrim trim { range->startPartId, range->startSeconds, range->endPartId, range->endSeconds };
    // The range is part of the attempt, so another cut of the same recording counts as a new
    // operation and not as a repeat of this one.
    auto trimmed = runOperation(
        { QStringLiteral("trim"), id, trimAttemptText(trim) },
        [this, id, trim] { return sessionsApi().trimPatientTranscriptionSession(m_panel.patientId(), id, trim); },
        QStringLiteral("Áudio cortado."), QStringLiteral("Não foi possível cortar o áudio"),
        QStringLiteral("Erro ao cortar o áudio"));
    co_await std::move(trimmed);
    if (self)
        m_panel.setTrimming(QString());
}

// The parameters are taken by value because the coroutine's frame must own them: the caller's
// temporaries may be gone by the time it resumes. The order is fixed: send, check that this object
// still exists, sort out a failure, run beforeReload, reload, and only then report success.
QCoro::Task<> TranscriptionSessionActions::runOperation(QStringList attempt,
    std::function<QCoro::Task<QJsonObject>()> send, QString done, QString fallback, QString prefix,
    std::function<void(const QJsonObject&)> beforeReload)
{
    const QPointer<TranscriptionSessionActions> self(this);
    std::exception_ptr failure;
    QJsonObject reply;
    try {
        // The optional lets the task outlive the inner block. The key guard covers only the call
        // to send() and is gone before the coroutine suspends, so it isn't held while other work
        // runs on the event loop.
        std::optional<QCoro::Task<QJsonObject>> request;
        {
            // The same operation asked again after a lost answer goes under the key it had.
            const WriteActionGuard keys(m_operations.begin(attempt));
            request.emplace(send());
        }
        auto awaitedReply = co_await std::move(*request);
        reply = std::move(awaitedReply);
    } catch (...) {
        failure = std::current_exception();
    }
    // This test must come before m_operations is used below, since that member goes with the
    // object.
    if (!self)
        co_return;
    if (failure) {
        // The attempt is recorded as failed before the kinds of failure are told apart. The
        // unknown outcome is tested first, so a failure that would also pass as a plain request
        // failure still gets the warning and the reload.
        m_operations.failed(attempt, failure);
        // The list is read again only after the service did the work, or may have (a lost answer).
        if (isOutcomeUnknown(failure)) {
            AppNotice::warning(context(), unconfirmedSaveText(failure));
            m_panel.load();
        } else if (isRequestFailure(failure)) {
            AppNotice::info(context(), messageFromError(failure, fallback));
        } else {
            AppNotice::error(context(), errorNotice(prefix, failure));
        }
        co_return;
    }
    // Lets the caller prepare the panel for what the reload brings; duplicate() names the copy to
    // expand here, ahead of the reload started below.
    if (beforeReload)
        beforeReload(reply);
    // Awaited so that the success notice comes after the reload has ended; if the page closes
    // meanwhile, no notice is shown.
    auto reload = m_panel.load();
    co_await std::move(reload);
    if (self)
        AppNotice::info(context(), messageOr(reply, done));
}

// The two optionals answer different questions. An empty outer one means the request failed and
// has already been reported; a filled outer one around an empty inner one means the service
// replied without a download_url.
QCoro::Task<std::optional<std::optional<QString>>> TranscriptionSessionActions::storedFileUrl(QString storedFileId)
{
    try {
        auto asked = readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId);
        const QJsonObject reply = co_await std::move(asked);
        co_return readOptionalText(reply, u"download_url");
    } catch (...) {
        // No screen speaks for a link that could not be asked for: it goes to the crash reports.
        reportUnexpectedError(std::current_exception());
    }
    co_return std::nullopt;
}

void TranscriptionSessionActions::openAudio(const QString& address)
{
    // An empty QUrl is invalid, so an address made only of spaces, which passes the callers'
    // isEmpty() tests, is stopped here after trimming.
    if (!QUrl(address.trimmed(), QUrl::StrictMode).isValid()) {
        AppNotice::info(context(), QStringLiteral("URL de áudio inválida"));
        return;
    }
    // Only an address of the service's own storage (https or the service origin) goes to the system.
    if (!openServiceLink(address))
        AppNotice::error(context(), QStringLiteral("Não foi possível abrir o áudio"));
}

QCoro::Task<> TranscriptionSessionActions::openSessionAudio(QJsonObject session)
{
    const QPointer<TranscriptionSessionActions> self(this);
    const std::optional<QString> fileId = transcription_sessions::sessionAudioFileId(session);
    std::optional<QString> address;
    // A session with no audio file skips the request and leaves the address empty, ending in the
    // same "Áudio indisponível" notice as a reply without an address.
    if (fileId) {
        auto asked = storedFileUrl(*fileId);
        auto awaitedAddress = co_await std::move(asked);
        // Ends with no notice, because storedFileUrl has already reported the failure. Only a
        // local is read here, so this can come before the test of self.
        if (!awaitedAddress)
            co_return;
        address = std::move(*awaitedAddress);
    }
    if (!self)
        co_return;
    if (!address || address->isEmpty()) {
        AppNotice::info(context(), QStringLiteral("Áudio indisponível"));
        co_return;
    }
    openAudio(*address);
}

QCoro::Task<> TranscriptionSessionActions::openStoredFile(QString storedFileId)
{
    const QPointer<TranscriptionSessionActions> self(this);
    auto asked = storedFileUrl(storedFileId);
    const std::optional<std::optional<QString>> address = co_await std::move(asked);
    // The object, the request's success, the presence of an address and its text are tested in
    // this order, each making the next one valid to read. Unlike openSessionAudio, a missing
    // address ends without a notice.
    if (self && address && *address && !(*address)->isEmpty())
        openAudio(**address);
}

QCoro::Task<> TranscriptionSessionActions::copyAudioUrl(QJsonObject session)
{
    const QPointer<TranscriptionSessionActions> self(this);
    const std::optional<QString> fileId = transcription_sessions::sessionAudioFileId(session);
    if (!fileId)
        co_return;
    auto asked = storedFileUrl(*fileId);
    const std::optional<std::optional<QString>> address = co_await std::move(asked);
    // A failed request and a reply without an address both end silently here; the notice below is
    // for an address that came but is blank or can't be opened as a link.
    if (!self || !address || !*address)
        co_return;
    const QString trimmed = (*address)->trimmed();
    // The address is a short-lived signed link of the service's storage; anything else is not copied.
    if (trimmed.isEmpty() || !openableLink(trimmed).has_value()) {
        AppNotice::info(context(), QStringLiteral("URL do áudio indisponível"));
        co_return;
    }
    // Success is told only when the clipboard call reports that it worked.
    if (copyToClipboard(trimmed, context()))
        AppNotice::info(context(), QStringLiteral("URL do áudio copiado"));
}

QCoro::Task<> TranscriptionSessionActions::splitAt(QJsonObject session, int partIndex)
{
    const QPointer<TranscriptionSessionActions> self(this);
    const JsonList parts = transcription_sessions::audioParts(session);
    // A cut needs at least one part before it, so index 0 is refused: with three parts only 1 and
    // 2 pass, and a recording with a single part can't be split.
    if (partIndex < 1 || partIndex >= parts.size())
        co_return;
    auto asked = confirmAction(context(),
        { .title = transcription_sessions::splitTitle(partIndex),
            .message = transcription_sessions::splitText(partIndex, int(parts.size())),
            .confirmLabel = QStringLiteral("Cortar"),
            .width = 480 });
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const QString id = idOf(session);
    // The index is looked up in the list taken before the dialog opened, so a panel reload in the
    // meantime can't shift it to another part. The service gets the part's id, not its position.
    const QString at = jsonIdAsString(parts[partIndex].value(u"id")).value_or(QString());
    auto split = runOperation(
        { QStringLiteral("split"), id, at },
        [this, id, at] { return sessionsApi().splitPatientTranscriptionSession(m_panel.patientId(), id, at); },
        QStringLiteral("Gravação cortada."), QStringLiteral("Não foi possível cortar a gravação"),
        QStringLiteral("Erro ao cortar a gravação"));
    co_await std::move(split);
}

QCoro::Task<> TranscriptionSessionActions::transcribeAudio(QJsonObject session)
{
    const QPointer<TranscriptionSessionActions> self(this);
    const QString id = idOf(session);
    // Ignores a second press while this recording is marked as being transcribed. The mark is set
    // before the first await, so no other press can get in between the test and the mark.
    if (m_panel.isTranscribing(id))
        co_return;
    m_panel.setTranscribing(id);
    // The exception is carried out of the handler because C++ doesn't allow co_await inside a
    // catch block, and one of the branches below awaits a reload.
    std::exception_ptr failure;
    try {
        auto sent = sessionsApi().transcribePatientTranscriptionSession(m_panel.patientId(), id);
        co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        AppNotice::info(context(), QStringLiteral("Áudio transcrito com sucesso"));
        auto reload = m_panel.load();
        co_await std::move(reload);
    } else if (isRequestFailure(failure)) {
        // The service's own message is kept for the case where the reloaded list shows no finished
        // transcript.
        const QString message = failureBodyObject(failure).value(u"message").toString();
        auto reload = m_panel.load();
        co_await std::move(reload);
        if (!self)
            co_return;
        // Stays empty when the recording is no longer in the list; its transcript then reads as
        // empty and the result counts as not done.
        QJsonObject found;
        for (const QJsonObject& fresh : m_panel.sessions())
            if (idOf(fresh) == id)
                found = fresh;
        // The service may have finished although the call failed: only a new transcript, or the status
        // becoming completed, counts as done.
        const QString transcript = found.value(u"transcript").toString();
        // Both ways need a transcript that isn't blank. The same text with a status going from
        // "processing" to "completed" is done; the same text with "completed" before and after is
        // not, since it was there before this call.
        const bool done = !transcript.trimmed().isEmpty()
            && (transcript != session.value(u"transcript").toString()
                || (found.value(u"status").toString() == u"completed"
                    && session.value(u"status").toString() != u"completed"));
        AppNotice::info(context(),
            done                     ? QStringLiteral("Áudio transcrito com sucesso")
                : !message.isEmpty() ? message
                                     : QStringLiteral("Transcrição automática indisponível"));
    } else {
        AppNotice::error(context(), errorNotice(QStringLiteral("Erro ao transcrever"), failure));
    }
    // Reached after success and after both kinds of failure, with the page tested again because
    // the branches may have waited for a reload.
    if (self)
        m_panel.setTranscribing(QString());
}

QCoro::Task<> TranscriptionSessionActions::requestDeletion(QJsonObject session)
{
    const QPointer<TranscriptionSessionActions> self(this);
    auto asked = askRecordingDeletion(context(), m_panel.patientId(), idOf(session));
    const RecordingDeletion asking = co_await std::move(asked);
    // Leaving the dialog means there is nothing to read again. Every other end goes on to the
    // reload, but only `saved` brings a notice.
    if (!self || asking.end == FormDialogEnd::left)
        co_return;
    // The notice that follows depends on the reply: only an `executed` that is exactly true says
    // the recording was deleted, and anything else is told as a request sent to the owner.
    auto reload = m_panel.load();
    co_await std::move(reload);
    // After a lost answer the list read again shows whether the recording went.
    if (self && asking.end == FormDialogEnd::saved)
        AppNotice::info(context(),
            asking.reply.value(u"executed") == QJsonValue(true)
                ? QStringLiteral("Gravação excluída. Fica na lixeira por 7 dias.")
                : QStringLiteral("Solicitação enviada ao proprietário."));
}

QCoro::Task<> TranscriptionSessionActions::toggleArchive(QJsonObject session)
{
    const QPointer<TranscriptionSessionActions> self(this);
    // Worked out once from the session as it was when pressed, so the request and the notice
    // agree. The service is sent the wanted state, not a flip.
    const bool archive = !transcription_sessions::isArchived(session);
    try {
        auto sent = sessionsApi().archivePatientTranscriptionSession(m_panel.patientId(), idOf(session), archive);
        co_await std::move(sent);
        if (!self)
            co_return;
        auto reload = m_panel.load();
        co_await std::move(reload);
        if (self)
            AppNotice::info(
                context(), archive ? QStringLiteral("Gravação arquivada") : QStringLiteral("Gravação desarquivada"));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        AppNotice::error(context(), errorNotice(QStringLiteral("Erro ao arquivar"), failure));
        // A lost answer may have archived it: the list read again shows under which switch it is.
        if (isOutcomeUnknown(failure))
            m_panel.load();
    }
}

QCoro::Task<> TranscriptionSessionActions::transferToAnotherPatient(QJsonObject session)
{
    const QPointer<TranscriptionSessionActions> self(this);
    auto picked = showPatientSearchPicker(context());
    const std::optional<QJsonObject> patient = co_await std::move(picked);
    if (!self || !patient)
        co_return;
    // A blank name is replaced so that the question never ends in an empty space where the patient
    // should be.
    QString name = patient->value(u"full_name").toString().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("outro paciente");
    QString message
        = QStringLiteral("Esta gravação (áudio, transcrição e resumo) sai desta ficha e vai para a ficha de ") + name
        + QStringLiteral(". Nada é apagado.");
    // The warning about the link is added only when the session carries a medical_record object; a
    // null or absent one leaves the shorter text.
    if (session.value(u"medical_record").isObject())
        message += QStringLiteral("\n\nO vínculo com a evolução desta ficha é desfeito. Se você já inseriu esse texto "
                                  "na evolução daqui, apague lá — isso eu não desfaço.");
    auto asked = confirmAction(context(),
        { .title = QStringLiteral("Passar a gravação para outro paciente"),
            .message = message,
            .confirmLabel = QStringLiteral("Passar"),
            .width = 480 });
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const QString id = idOf(session);
    const QString to = jsonIdAsString(patient->value(u"id")).value_or(QString());
    // The receiving patient is part of the attempt, so sending the same recording to someone else
    // after a lost answer isn't taken for a repeat of the first transfer.
    auto moved = runOperation(
        { QStringLiteral("transfer"), id, to },
        [this, id, to] { return sessionsApi().transferPatientTranscriptionSession(m_panel.patientId(), id, to); },
        QStringLiteral("Gravação passada para o outro paciente."), QStringLiteral("Não foi possível passar a gravação"),
        QStringLiteral("Erro ao passar a gravação"));
    co_await std::move(moved);
}

QCoro::Task<> TranscriptionSessionActions::mergeWithAnother(QJsonObject session)
{
    const QPointer<TranscriptionSessionActions> self(this);
    // The choices come from the sessions the panel holds now. With no candidate the method ends
    // without opening a dialog.
    const JsonList candidates = transcription_sessions::mergeCandidates(session, m_panel.sessions());
    if (candidates.isEmpty())
        co_return;
    QList<AppChoiceOption> options;
    for (const QJsonObject& candidate : candidates) {
        const QJsonValue start = candidate.value(u"started_at");
        const QString title = candidate.value(u"title").toString();
        // The first field is the value the dialog answers with, so the choice comes back below as
        // the other recording's id. An untitled recording is listed as "Gravação" with its start
        // time, or its creation time when it has no start.
        options.append({ idOf(candidate), AppIconKind::mic,
            (title.isEmpty() ? QStringLiteral("Gravação") : title) + QStringLiteral(" · ")
                + recording_ai::clinicDateTimeText(start.isString() ? start : candidate.value(u"created_at")),
            QString() });
    }
    auto asked = showAppChoiceDialog(context(), options,
        QStringLiteral("As duas viram uma gravação só, na ordem em que foram gravadas, e a IA passa a ler tudo junto. "
                       "Escolha a outra parte da consulta:"),
        QStringLiteral("Unir com outra gravação"));
    const std::optional<QVariant> chosen = co_await std::move(asked);
    if (!self || !chosen)
        co_return;
    const QString id = idOf(session);
    const QString other = chosen->toString();
    // The order of the two ids counts in the attempt: merging A with B and merging B with A are
    // two different attempts.
    auto merged = runOperation(
        { QStringLiteral("merge"), id, other },
        [this, id, other] { return sessionsApi().mergePatientTranscriptionSessions(m_panel.patientId(), id, other); },
        QStringLiteral("Gravações unidas."), QStringLiteral("Não foi possível unir as gravações"),
        QStringLiteral("Erro ao unir as gravações"));
    co_await std::move(merged);
}

QCoro::Task<> TranscriptionSessionActions::recoverInterrupted(QJsonObject session)
{
    const QPointer<TranscriptionSessionActions> self(this);
    const QString id = idOf(session);
    // A second press while the first is on its way would close the session twice.
    if (m_recovering.contains(id))
        co_return;
    // The id must leave this set on success and on failure alike, or the recording could not be
    // recovered again while this object lives.
    m_recovering.insert(id);
    try {
        auto sent = sessionsApi().finalizePatientTranscriptionSession(m_panel.patientId(), id, {});
        co_await std::move(sent);
        if (!self)
            co_return;
        m_recovering.remove(id);
        AppNotice::info(context(),
            QStringLiteral("Gravação recuperada até o último ponto salvo. Use Transcrever áudio "
                           "para ver o texto."));
        m_panel.load(true);
    } catch (...) {
        if (!self)
            co_return;
        m_recovering.remove(id);
        const std::exception_ptr failure = std::current_exception();
        // An unknown outcome is settled first, by a warning and a reload. Of the rest, only the
        // code transcript_or_audio_required is told as nothing having been saved; other failures
        // show their reason, as an error when they didn't come from a request.
        if (isOutcomeUnknown(failure)) {
            // The service may have closed it: the list read again shows which.
            AppNotice::warning(context(), unconfirmedSaveText(failure));
            m_panel.load(true);
        } else if (!isRequestFailure(failure))
            AppNotice::error(context(), errorNotice(QStringLiteral("Erro ao recuperar gravação"), failure));
        else if (failureBodyObject(failure).value(u"code").toString() == u"transcript_or_audio_required")
            AppNotice::info(context(), QStringLiteral("Nada dessa gravação chegou a ser salvo (menos de 10 minutos)."));
        else
            AppNotice::info(context(), errorNotice(QStringLiteral("Erro ao recuperar gravação"), failure));
    }
}

QCoro::Task<> TranscriptionSessionActions::openTrash()
{
    const QPointer<TranscriptionSessionActions> self(this);
    JsonList trashed;
    try {
        // The trash is read before the dialog opens, so a failed read ends in a notice and no
        // dialog is shown.
        auto asked = sessionsApi().getPatientTranscriptionSessions(m_panel.patientId(), false, QStringLiteral("only"));
        auto awaitedTrashed = co_await std::move(asked);
        trashed = std::move(awaitedTrashed);
    } catch (...) {
        if (self)
            AppNotice::error(
                context(), errorNotice(QStringLiteral("Erro ao abrir a lixeira"), std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    // The dialog calls back while it is open, when the panel may already be gone, so the callback
    // tests a guarded pointer before reloading.
    const QPointer<PatientTranscriptionSessionsPanel> panel(&m_panel);
    auto shown = showRecordingTrashDialog(context(), m_panel.patientId(), trashed, [panel] {
        if (panel)
            panel->load();
    });
    co_await std::move(shown);
}

} // namespace oravela

#include "moc_transcription_session_actions.cpp"
