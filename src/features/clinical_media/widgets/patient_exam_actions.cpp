/*
 * Runs the exams panel's button actions as coroutines that wait on dialogs and service calls.
 * Adding an exam goes from addExam to uploadPicked, then to checkAgainstRequest for results joined
 * to a request, and from there possibly to replacePartials; a comparison goes from compare through
 * runComparison to savePdfReport. The object is a child of the panel and dies with it, so code
 * that resumes after a wait tests a QPointer to the panel before it touches the panel or a member.
 * Ids and lists needed after a wait are copied into the coroutine first.
 */
#include "features/clinical_media/widgets/patient_exam_actions.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/api/patient_file/patient_exam_api.h"
#include "core/async/held_keys.h"
#include "core/diagnostics/error_message.h"
#include "core/pdf/pdf_file_name.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/files/record_attachment_opener.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "features/clinical_media/clinical_media_hooks.h"
#include "features/clinical_media/models/exam_texts.h"
#include "features/clinical_media/patient_exams_panel.h"
#include "features/clinical_media/services/exam_attach_run.h"
#include "features/clinical_media/widgets/exam_classify_dialog.h"
#include "features/clinical_media/widgets/exam_compare_markers_dialog.h"
#include "features/clinical_media/widgets/exam_question_dialogs.h"
#include "features/clinical_media/widgets/exam_request_dialog.h"
#include "features/clinical_media/widgets/exam_text_result_dialog.h"
#include "features/patient_documents/move_document_to_tab.h"

#include <QPointer>

namespace oravela {

namespace {

// Gives an empty string when the record has no usable id, so callers can compare and key by plain
// strings.
QString examIdOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

// The service's own words when it gave them, else the screen's sentence.
QString examFailureText(std::exception_ptr error, const QString& fallback)
{
    // The pointer is moved from this function's own copy, so a caller can still pass the same
    // error on to tellExamWriteFailure.
    return examServiceMessage(std::move(error)).value_or(fallback);
}

// A failed write on the panel: `refusal` when the service refused; a lost answer is said as unconfirmed and
// the panel read again, since the change may be stored.
void tellExamWriteFailure(PatientExamsPanel* panel, std::exception_ptr error, const QString& refusal,
    AppNoticeType type = AppNoticeType::error)
{
    // The panel has to be alive here: callers test their QPointer first, because the notice and
    // the reload both use the plain pointer.
    AppNotice::show(panel, refusedOrUnconfirmed(error, refusal), type);
    if (isOutcomeUnknown(error))
        panel->load();
}

// A deletion the user confirms first.
QCoro::Task<bool> confirmExamDeletion(QWidget* context, QString title, QString question)
{
    auto ask = confirmAction(
        context, ConfirmOptions { title, question, QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true });
    co_return co_await std::move(ask);
}

// How a write went: its failure, null once it went through.
struct ExamWriteOutcome
{
    // An exception_ptr tests false when null, so callers can branch on it directly.
    std::exception_ptr failure;
};

// Turns a thrown failure into a value. The two delete actions need this because the steps after
// the write, testing the panel and releasing the id, are the same for success and failure and come
// before the two part ways.
QCoro::Task<ExamWriteOutcome> examWriteOutcome(QCoro::Task<> write)
{
    try {
        co_await std::move(write);
    } catch (...) {
        // Holding the current exception in the result keeps it alive after the handler ends, so
        // its message can still be read by the caller.
        co_return ExamWriteOutcome { std::current_exception() };
    }
    co_return ExamWriteOutcome {};
}

} // namespace

// With the panel as QObject parent, m_panel stays valid for as long as this object exists. A
// suspended action can outlast both, which is why the actions keep their own QPointer.
PatientExamActions::PatientExamActions(PatientExamsPanel* panel)
    : QObject(panel)
    , m_panel(panel)
{
}

// Static because addExam hands it to the upload dialog as a plain function, with no action object
// bound to it.
QCoro::Task<std::optional<QList<ChosenFile>>> PatientExamActions::pickResultFiles(QWidget* context)
{
    auto pick = readProvider(filePickerProvider).pickFiles(context, FilePickOptions { .multiple = true });
    co_return co_await std::move(pick);
}

// With a request, the uploaded results are sent with its id and the dialog gets its title; without
// one they are uploaded on their own.
QCoro::Task<> PatientExamActions::addExam(std::optional<QJsonObject> request)
{
    QPointer<PatientExamsPanel> panel(m_panel);
    // Tags come from the reply the panel already holds, so nothing is fetched before the dialog
    // opens.
    const JsonList tags = readList(panel->reply(), u"tags");
    if (tags.isEmpty()) {
        AppNotice::info(
            panel, QStringLiteral("Cadastre as tags de exame em Configurações antes de anexar um resultado."));
        co_return;
    }
    ExamUploadInputs inputs { .pickFiles = pickResultFiles, .tags = tags, .patientId = panel->patientId() };
    if (request)
        inputs.requestTitle = readText(*request, u"title");
    auto ask = showExamUploadDialog(panel, inputs);
    const std::optional<ExamUploadResult> chosen = co_await std::move(ask);
    // Stops when the panel went away, the dialog closed without a result, or it returned no
    // drafts. The panel is tested first because uploadPicked reads m_panel at once.
    if (!panel || !chosen || chosen->drafts.isEmpty())
        co_return;
    auto run = uploadPicked(*chosen, request ? std::optional(examIdOf(*request)) : std::nullopt);
    co_await std::move(run);
}

QCoro::Task<> PatientExamActions::uploadPicked(ExamUploadResult result, std::optional<QString> requestId)
{
    QPointer<PatientExamsPanel> panel(m_panel);
    // The panel stays busy through the upload and the checks that follow. The early returns below
    // all mean the panel is gone, so none of them leaves a living panel busy.
    panel->setBusy(true);
    auto attach = attachExamDrafts(panel->patientId(), result.drafts, requestId);
    const ExamAttachRun run = co_await std::move(attach);
    if (!panel)
        co_return;
    // Shown before the checks, so the user knows how the upload went before a question about one
    // of the results comes up.
    AppNotice::info(panel, examAttachNotice(run.attached, run.failures, run.untagged, run.unconfirmed));
    for (const QString& id : run.joinedIds) {
        if (!panel)
            co_return;
        // Awaited one by one: a check can open a dialog, and three joined results should not put
        // three questions on screen together. The reload comes after the loop, so it also picks up
        // what the checks unlinked or deleted.
        auto check = checkAgainstRequest(id);
        co_await std::move(check);
    }
    if (!panel)
        co_return;
    // A file attached without its tag, or one whose answer was lost, may be on the service: the list read
    // again shows it before the user attaches it a second time.
    if (run.attached > 0 || !run.unconfirmed.isEmpty())
        panel->load();
    panel->setBusy(false);
}

// Compares one joined result with its request. If exams are missing, the user may take the result
// out of the request; if nothing is missing and this result is complete alone, the user may delete
// the earlier partial ones. The two questions exclude each other.
QCoro::Task<> PatientExamActions::checkAgainstRequest(QString attachmentId)
{
    QPointer<PatientExamsPanel> panel(m_panel);
    // Copied now because the calls below still need it after the waits.
    const QString patientId = panel->patientId();
    AppNotice::info(panel, QStringLiteral("Conferindo o resultado com o pedido..."));
    QJsonObject reply;
    try {
        auto check = readProvider(patientExamApiProvider).examCompleteness(patientId, attachmentId);
        auto awaitedReply = co_await std::move(check);
        reply = std::move(awaitedReply);
    } catch (...) {
        // A check that did not run leaves the result joined as the service left it.
        co_return;
    }
    // Comparing with a JSON true makes an absent, null or non-boolean "checked" count as not
    // checked, and the result stays as it is.
    if (!panel || reply.value(u"checked") != QJsonValue(true))
        co_return;
    const QStringList missing = examTextsOf(reply.value(u"missing"));
    if (!missing.isEmpty()) {
        auto ask = showExamPartialConfirmDialog(panel, missing);
        const std::optional<bool> join = co_await std::move(ask);
        // The answer has three states: true and a dialog closed without an answer both keep the
        // result joined, and an explicit false goes on to unlink it.
        if (!panel || join != false)
            co_return;
        try {
            // The same call as the check, with an action added: "unlink" takes the result out of
            // the request but leaves the attachment in the history.
            auto unlink = readProvider(patientExamApiProvider)
                              .examCompleteness(patientId, attachmentId, QStringLiteral("unlink"));
            co_await std::move(unlink);
        } catch (...) {
            if (panel)
                tellExamWriteFailure(
                    panel, std::current_exception(), QStringLiteral("Não foi possível desfazer. Tente de novo."));
            co_return;
        }
        if (panel)
            AppNotice::info(panel, QStringLiteral("O resultado ficou no histórico, fora do pedido."));
        // An incomplete result ends here, so it is not offered as a replacement for the others.
        co_return;
    }
    const QStringList others = examTextsOf(reply.value(u"others"));
    // Deleting the earlier partial results is offered just when there are some and this one covers
    // the request without them.
    if (others.isEmpty() || reply.value(u"alone_complete") != QJsonValue(true))
        co_return;
    auto ask = showExamReplacePartialDialog(panel, others.size());
    const std::optional<bool> replace = co_await std::move(ask);
    // Deletion needs an explicit yes; closing the dialog keeps the earlier results.
    if (!panel || replace != true)
        co_return;
    // The dialog was given the size of this same list, so the number the user agreed to is the
    // number of deletions attempted.
    auto remove = replacePartials(others);
    co_await std::move(remove);
}

QCoro::Task<> PatientExamActions::replacePartials(QStringList others)
{
    QPointer<PatientExamsPanel> panel(m_panel);
    const QString patientId = panel->patientId();
    // Each deletion has its own try: if the second of three is refused, the third is still sent.
    // The loop works on its own copies of the ids, so it also goes on when the panel closes
    // midway. A success is not announced here; uploadPicked reloads the panel afterwards.
    for (const QString& id : others) {
        try {
            auto remove = readProvider(patientExamApiProvider).deletePatientAttachment(patientId, id);
            co_await std::move(remove);
        } catch (...) {
            if (panel)
                tellExamWriteFailure(panel, std::current_exception(),
                    QStringLiteral("Não foi possível tirar um dos resultados anteriores."));
        }
    }
}

QCoro::Task<> PatientExamActions::classify()
{
    QPointer<PatientExamsPanel> panel(m_panel);
    // Kept from before the dialog opens, so the file names looked up after a failure come from the
    // list the user was choosing from.
    const JsonList unclassified = readList(panel->reply(), u"unclassified");
    auto ask = showExamClassifyDialog(panel, unclassified, readList(panel->reply(), u"tags"));
    const std::optional<QList<ExamTagChoice>> chosen = co_await std::move(ask);
    if (!panel || !chosen || chosen->isEmpty())
        co_return;
    panel->setBusy(true);
    const QString patientId = panel->patientId();
    // Every choice ends in exactly one of these three. For example, five choices with one refused
    // and one answer lost give marked 3, one name in failed and one in unconfirmed.
    int marked = 0;
    QStringList failed;
    QStringList unconfirmed;
    for (const ExamTagChoice& choice : *chosen) {
        try {
            // The panel is not tested inside the loop because nothing here touches it; the
            // remaining choices are sent even if it closes.
            auto tag = readProvider(patientExamApiProvider).tagExamResult(patientId, choice.attachmentId, choice.tagId);
            co_await std::move(tag);
            ++marked;
        } catch (...) {
            // Stays "arquivo" when no attachment has the chosen id or the attachment has no file
            // name, so the notice still has a word for it.
            QString name = QStringLiteral("arquivo");
            for (const QJsonObject& attachment : unclassified) {
                if (examIdOf(attachment) == choice.attachmentId)
                    name = readText(attachment, u"file_name", name);
            }
            (isOutcomeUnknown(std::current_exception()) ? unconfirmed : failed).append(name);
        }
    }
    // First use of the panel since the loop began waiting, so it is tested before the busy state
    // is cleared.
    if (!panel)
        co_return;
    panel->setBusy(false);
    AppNotice::info(panel, examClassifyOutcome(marked, failed, unconfirmed));
    // A mark whose answer was lost may be stored: the list read again shows it.
    if (marked > 0 || !unconfirmed.isEmpty())
        panel->load();
}

QCoro::Task<> PatientExamActions::retagResult(QJsonObject result, QString tagId)
{
    // Picking the tag the result already has sends nothing. A result without a tag gives an empty
    // optional, which equals no string, so its first tag goes through.
    if (jsonIdAsString(result.value(u"tag").toObject().value(u"id")) == tagId)
        co_return;
    QPointer<PatientExamsPanel> panel(m_panel);
    try {
        auto tag = readProvider(patientExamApiProvider).tagExamResult(panel->patientId(), examIdOf(result), tagId);
        co_await std::move(tag);
    } catch (...) {
        // Kept in a variable because it is used twice: to find the service's words and to decide
        // whether the outcome is unknown.
        const std::exception_ptr error = std::current_exception();
        if (panel)
            tellExamWriteFailure(panel, error,
                examFailureText(error, QStringLiteral("Não foi possível trocar a etiqueta. Tente de novo.")),
                AppNoticeType::info);
        co_return;
    }
    if (!panel)
        co_return;
    AppNotice::info(panel, QStringLiteral("Etiqueta trocada."));
    panel->load();
}

// A typed result has no file to preview and is shown in its own dialog. For a file, the exam's
// fields are renamed to the keys the attachment preview reads, such as file_type to mime_type. No
// QPointer is needed, as nothing runs after the wait.
QCoro::Task<> PatientExamActions::openResult(QJsonObject result)
{
    if (readBool(result, u"text_only")) {
        auto show = showExamTextResultDialog(m_panel, result);
        co_await std::move(show);
        co_return;
    }
    auto preview = previewRecordAttachment(m_panel,
        QJsonObject { { QStringLiteral("stored_file_id"), result.value(u"stored_file_id") },
            { QStringLiteral("mime_type"), result.value(u"file_type") },
            { QStringLiteral("name"), result.value(u"file_name") } });
    co_await std::move(preview);
}

QCoro::Task<> PatientExamActions::deleteResult(QJsonObject result)
{
    const QString id = examIdOf(result);
    // A press while the deletion is being sent ends before the question is asked.
    if (m_deletingResults.contains(id))
        co_return;
    QPointer<PatientExamsPanel> panel(m_panel);
    const QString name = readText(result, u"file_name");
    auto ask = confirmExamDeletion(panel, QStringLiteral("Excluir exame"),
        QStringLiteral("Excluir %1 do histórico de exames?")
            .arg(name.isEmpty() ? QStringLiteral("este arquivo") : QStringLiteral("\"%1\"").arg(name)));
    const bool confirmed = co_await std::move(ask);
    // Checked again because the id is marked only after a yes: with two confirmations open for one
    // exam, the second yes stops here. The panel comes first in the test, since the set is gone
    // once the panel is.
    if (!panel || !confirmed || m_deletingResults.contains(id))
        co_return;
    m_deletingResults.insert(id);
    auto remove = readProvider(patientExamApiProvider).deletePatientAttachment(panel->patientId(), id);
    auto outcome = examWriteOutcome(std::move(remove));
    const ExamWriteOutcome written = co_await std::move(outcome);
    const std::exception_ptr failure = written.failure;
    // Has to come before the set is touched, for it belongs to this object and goes with the
    // panel.
    if (!panel)
        co_return;
    // Released on success and on failure alike; left in, it would block a second try after a
    // refusal.
    m_deletingResults.remove(id);
    if (failure) {
        tellExamWriteFailure(panel, failure, QStringLiteral("Não foi possível excluir o exame. Tente de novo."));
        co_return;
    }
    AppNotice::info(panel, QStringLiteral("Exame excluído."));
    panel->load();
}

QCoro::Task<> PatientExamActions::showPartial(QJsonObject request, JsonList joined)
{
    QPointer<PatientExamsPanel> panel(m_panel);
    // Dismissing is sent for a joined result, so besides the right to tag there has to be at least
    // one.
    const bool canDismiss = panel->rights().canTag && !joined.isEmpty();
    auto ask = showExamPartialInfoDialog(panel, examTextsOf(request.value(u"missing")), canDismiss);
    const std::optional<bool> dismiss = co_await std::move(ask);
    // The empty list is ruled out here as well, because first() below requires an element.
    if (!panel || dismiss != true || joined.isEmpty())
        co_return;
    try {
        // The request is named through its first joined result; the others are not sent.
        auto call = readProvider(patientExamApiProvider)
                        .examCompleteness(panel->patientId(), examIdOf(joined.first()), QStringLiteral("dismiss"));
        co_await std::move(call);
    } catch (...) {
        if (panel)
            tellExamWriteFailure(
                panel, std::current_exception(), QStringLiteral("Não foi possível dispensar o aviso. Tente de novo."));
        co_return;
    }
    if (panel)
        panel->load();
}

// Follows the same order as deleteResult, with a set of its own, so a result and a request that
// share an id such as "7" do not block each other.
QCoro::Task<> PatientExamActions::deleteRequest(QJsonObject request)
{
    const QString id = examIdOf(request);
    if (m_deletingRequests.contains(id))
        co_return;
    QPointer<PatientExamsPanel> panel(m_panel);
    const QString title = readText(request, u"title");
    auto ask = confirmExamDeletion(panel, QStringLiteral("Excluir solicitação"),
        QStringLiteral("Excluir a solicitação %1? Os resultados já anexados continuam no histórico.")
            .arg(title.isEmpty() ? QStringLiteral("de exame") : QStringLiteral("\"%1\"").arg(title)));
    const bool confirmed = co_await std::move(ask);
    if (!panel || !confirmed || m_deletingRequests.contains(id))
        co_return;
    m_deletingRequests.insert(id);
    // An exam request is an entry of the medical record, so it is deleted through that API and not
    // the exam one.
    auto remove = readProvider(medicalRecordApiProvider).deleteMedicalRecord(panel->patientId(), id);
    auto outcome = examWriteOutcome(std::move(remove));
    const ExamWriteOutcome written = co_await std::move(outcome);
    const std::exception_ptr failure = written.failure;
    if (!panel)
        co_return;
    m_deletingRequests.remove(id);
    if (failure) {
        // Unlike deleteResult, this prefers the service's own explanation and shows it as
        // information.
        tellExamWriteFailure(panel, failure,
            examFailureText(failure, QStringLiteral("Não foi possível excluir a solicitação. Tente de novo.")),
            AppNoticeType::info);
        co_return;
    }
    AppNotice::info(panel, QStringLiteral("Solicitação excluída."));
    panel->load();
}

// Emits what is to be repeated in one of two forms: the document id when the request has one, or
// else the full record entry read from the service.
QCoro::Task<> PatientExamActions::repeatRequest(QJsonObject request)
{
    QPointer<PatientExamsPanel> panel(m_panel);
    // A null or absent document_id is not a string and falls through to reading the entry.
    if (const QJsonValue document = request.value(u"document_id"); document.isString()) {
        emit panel->repeatDocumentRequested({ document.toString(), std::nullopt });
        co_return;
    }
    // A second press while the entry is on its way copies nothing more.
    const std::optional<HeldKeys::Hold> hold = m_repeating.take(examIdOf(request));
    // The hold is a local of the coroutine, so the key stays taken until it ends, whichever return
    // it takes.
    if (!hold)
        co_return;
    QJsonObject record;
    try {
        auto read = readProvider(medicalRecordApiProvider).getMedicalRecord(panel->patientId(), examIdOf(request));
        auto awaitedRecord = co_await std::move(read);
        record = std::move(awaitedRecord);
    } catch (...) {
        if (panel)
            AppNotice::error(panel, QStringLiteral("Não foi possível abrir o pedido. Tente de novo."));
        co_return;
    }
    if (!panel)
        co_return;
    // Keeps the entry's own title and falls back on the one in the panel's list, so the repeated
    // request does not lose its name.
    record.insert(QStringLiteral("title"), readText(record, u"title", readText(request, u"title")));
    emit panel->repeatDocumentRequested({ std::nullopt, record });
}

QCoro::Task<> PatientExamActions::moveRequest(QString documentId)
{
    QPointer<PatientExamsPanel> panel(m_panel);
    auto move = moveDocumentToTab(panel, documentId);
    const bool moved = co_await std::move(move);
    // Reloads only after a real move; a cancelled one leaves the list as it was.
    if (panel && moved)
        panel->load();
}

QCoro::Task<> PatientExamActions::openRequest(QJsonObject request, JsonList files)
{
    auto show = showExamRequestDialog(m_panel, files, m_panel->patientId(), request);
    co_await std::move(show);
}

QCoro::Task<> PatientExamActions::compare(QJsonObject tag)
{
    QPointer<PatientExamsPanel> panel(m_panel);
    // Tested before the format question, while the flag is set after it, so cancelling that dialog
    // leaves nothing to undo.
    if (panel->isComparing())
        co_return;
    auto ask = showExamCompareFormatDialog(panel);
    const std::optional<QString> format = co_await std::move(ask);
    if (!panel || !format)
        co_return;
    panel->setComparing(true);
    // runComparison turns failed service calls into notices instead of letting them out, so the
    // flag is cleared after a failure too.
    auto run = runComparison(tag, *format);
    co_await std::move(run);
    if (panel)
        panel->setComparing(false);
}

QCoro::Task<> PatientExamActions::runComparison(QJsonObject tag, QString format)
{
    QPointer<PatientExamsPanel> panel(m_panel);
    const QString patientId = panel->patientId();
    const QString tagId = examIdOf(tag);
    // One try covers both service calls, so a failed preview and a failed report share the same
    // fallback sentence.
    try {
        auto preview = readProvider(patientExamApiProvider).previewExamComparison(patientId, tagId);
        const QJsonObject reply = co_await std::move(preview);
        if (!panel)
            co_return;
        JsonList markers;
        for (const QJsonValue& marker : reply.value(u"markers").toArray()) {
            if (marker.isObject())
                markers.append(marker.toObject());
        }
        // With nothing to choose from, the marker dialog is skipped and no report is requested.
        if (markers.isEmpty()) {
            AppNotice::info(panel, QStringLiteral("Os laudos desta aba não trazem valores para comparar."));
            co_return;
        }
        auto pick = showExamCompareMarkersDialog(panel, markers);
        const std::optional<QStringList> picked = co_await std::move(pick);
        if (!panel || !picked)
            co_return;
        // Every marker kept: the service takes them all.
        const std::optional<QStringList> sent
            = picked->size() == markers.size() ? std::nullopt : std::optional(*picked);
        // Out of 8 markers, picking 8 sends no list at all, while picking 5 sends those 5.
        auto report = readProvider(patientExamApiProvider).compareExamsByAi(patientId, tagId, format, sent);
        const QByteArray bytes = co_await std::move(report);
        if (!panel)
            co_return;
        // An empty answer is not an exception, so it is caught here before an empty PDF gets
        // saved.
        if (bytes.isEmpty()) {
            AppNotice::info(panel, QStringLiteral("A IA não devolveu o relatório. Tente de novo."));
            co_return;
        }
        savePdfReport(bytes, tag);
    } catch (...) {
        if (panel)
            AppNotice::info(panel,
                examFailureText(
                    std::current_exception(), QStringLiteral("Não foi possível comparar os exames. Tente de novo.")));
    }
}

void PatientExamActions::savePdfReport(const QByteArray& bytes, const QJsonObject& tag)
{
    QString name
        = pdfFilenameFromTitle(QStringLiteral("comparativo ") + readText(tag, u"name", QStringLiteral("exames")));
    // The extension is passed separately below, so the four characters of ".pdf" are cut off to
    // avoid having it twice.
    if (name.endsWith(u".pdf"))
        name.chop(4);
    saveDownloadOrNotice(m_panel, bytes,
        { .name = name,
            .extension = QStringLiteral(".pdf"),
            .success = QStringLiteral("Relatório comparativo baixado."),
            .successType = AppNoticeType::info });
}

// The panel is read again whenever the tag manager closes, without asking whether anything
// changed, because its tabs and choices depend on the tags.
QCoro::Task<> PatientExamActions::manageTags()
{
    QPointer<PatientExamsPanel> panel(m_panel);
    auto manage = readProvider(clinicalMediaHooksProvider).manageExamTags(panel);
    co_await std::move(manage);
    if (panel)
        panel->load();
}

} // namespace oravela

#include "moc_patient_exam_actions.cpp"
