/*
 * Files a patient's exam drafts one at a time and tallies how each ended. A draft with a file goes
 * through attachExamFile and one without becomes a typed result; both hand back an outcome that
 * carries the error, so a failed draft doesn't keep the next from being tried. Each outcome is
 * then sorted into the run's counter and name lists, which the caller gets when the loop ends.
 */
#include "features/clinical_media/services/exam_attach_run.h"

#include "core/api/patient_file/patient_exam_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "features/clinical_media/exam_result_upload.h"
#include "features/clinical_media/models/exam_texts.h"

namespace oravela {

namespace {

// For "exame.pdf" and a service message "X" this gives "exame.pdf: X"; with no message to show,
// the name stands alone.
QString examFailureLine(const QString& name, std::exception_ptr error)
{
    const std::optional<QString> said = examServiceMessage(std::move(error));
    return said ? name + QStringLiteral(": ") + *said : name;
}

// A typed result: its new id, or the failure.
QCoro::Task<ExamFileOutcome> createTypedResult(
    QString patientId, ExamResultDraft draft, std::optional<QString> requestId)
{
    // The catch below sets just the failure, so a failed creation is reported with the kind the
    // struct starts with.
    ExamFileOutcome outcome;
    try {
        const std::optional<QString> description
            = draft.description.isEmpty() ? std::nullopt : std::optional(draft.description);
        auto create = readProvider(patientExamApiProvider)
                          .createExamTextResult(
                              patientId, draft.tagId, draft.resultHtml.value_or(QString()), requestId, description);
        const std::optional<QString> id = co_await std::move(create);
        outcome.kind = ExamFileOutcome::Kind::attached;
        // A reply without an id still counts as attached; the empty id keeps it out of joinedIds
        // later.
        outcome.attachmentId = id.value_or(QString());
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

void countExamOutcome(ExamAttachRun& run, const QString& name, const ExamFileOutcome& outcome, bool joined)
{
    switch (outcome.kind) {
    case ExamFileOutcome::Kind::failed:
        if (isOutcomeUnknown(outcome.failure))
            run.unconfirmed.append(name);
        else
            run.failures.append(examFailureLine(name, outcome.failure));
        break;
    // The request id travels with the tag call, so a file whose tag call failed counts as attached
    // but isn't listed as joined.
    case ExamFileOutcome::Kind::untagged:
        ++run.attached;
        run.untagged.append(name);
        break;
    case ExamFileOutcome::Kind::attached:
        ++run.attached;
        if (joined && !outcome.attachmentId.isEmpty())
            run.joinedIds.append(outcome.attachmentId);
        break;
    }
}

} // namespace

QCoro::Task<ExamAttachRun> attachExamDrafts(
    QString patientId, QList<ExamResultDraft> drafts, std::optional<QString> requestId)
{
    ExamAttachRun run;
    for (const ExamResultDraft& draft : drafts) {
        ExamFileOutcome outcome;
        if (draft.file) {
            // The request id is for the tagging step; no medical record is named here.
            auto attach = attachExamFile(patientId,
                PendingExamFile { *draft.file, draft.tagId, draft.description, draft.resultHtml },
                { .requestId = requestId });
            auto awaitedOutcome = co_await std::move(attach);
            outcome = std::move(awaitedOutcome);
        } else {
            auto create = createTypedResult(patientId, draft, requestId);
            auto awaitedOutcome = co_await std::move(create);
            outcome = std::move(awaitedOutcome);
        }
        // Three drafts ending as attached, untagged and refused give attached 2, one name in
        // untagged and one line in failures.
        countExamOutcome(
            run, draft.file ? draft.file->name : QStringLiteral("Resultado digitado"), outcome, requestId.has_value());
    }
    co_return run;
}

} // namespace oravela
