/*
 * Uploads the picked files in turn, sorts the names of those that went wrong into three lists, and
 * words the notice from these lists. Successes are not listed, so three empty lists read as
 * success.
 */
#include "features/clinical_history/services/record_attachment_upload.h"

#include "core/diagnostics/error_message.h"
#include "features/clinical_media/exam_result_upload.h"

namespace oravela {

QCoro::Task<RecordAttachmentOutcome> uploadRecordAttachments(
    QString patientId, PickedRecordAttachments picked, QString recordId)
{
    RecordAttachmentOutcome outcome;
    for (const ChosenFile& file : picked.files) {
        // The try sits inside the loop, so one exception ends one file and not the run.
        try {
            auto attach = attachPatientFile(patientId, file, QString(), recordId);
            co_await std::move(attach);
        } catch (...) {
            (isOutcomeUnknown(std::current_exception()) ? outcome.unconfirmed : outcome.failed).append(file.name);
        }
    }
    for (const PendingExamFile& exam : picked.exams) {
        auto attach = attachExamFile(patientId, exam, { .recordId = recordId });
        const ExamFileOutcome result = co_await std::move(attach);
        // Exam failures are read from the returned outcome instead of being caught.
        if (result.kind == ExamFileOutcome::Kind::failed)
            (isOutcomeUnknown(result.failure) ? outcome.unconfirmed : outcome.failed).append(exam.file.name);
        else if (result.kind == ExamFileOutcome::Kind::untagged)
            outcome.untagged.append(exam.file.name);
    }
    co_return outcome;
}

QString recordAttachmentNotice(const RecordAttachmentOutcome& outcome)
{
    // With a.pdf and b.pdf failed and c.pdf untagged this gives two lines: "Não deu para anexar:
    // a.pdf, b.pdf" and "c.pdf: anexado, sem tag".
    QStringList lines;
    if (!outcome.failed.isEmpty())
        lines.append(QStringLiteral("Não deu para anexar: ") + outcome.failed.join(QStringLiteral(", ")));
    for (const QString& name : outcome.untagged)
        lines.append(name + QStringLiteral(": anexado, sem tag"));
    if (!outcome.unconfirmed.isEmpty())
        lines.append(examUnconfirmedPart(outcome.unconfirmed));
    return lines.isEmpty() ? QStringLiteral("Anexo adicionado ao registro.") : lines.join(u'\n');
}

} // namespace oravela
