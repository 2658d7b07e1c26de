/*
 * Stores a patient's file, records it as an attachment and, for exams, tags that attachment.
 * attachPatientFile lets errors through to its caller, while attachExamFile catches them and
 * reports how far it got.
 */
#include "features/clinical_media/exam_result_upload.h"

#include "core/api/file/file_api.h"
#include "core/api/patient_file/patient_exam_api.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"

namespace oravela {

QCoro::Task<QJsonObject> attachPatientFile(
    QString patientId, ChosenFile file, QString description, std::optional<QString> recordId)
{
    auto upload
        = uploadStoredFile(readProvider(fileApiProvider), file.name, file.bytes, QStringLiteral("patient_attachment"));
    // The upload comes first because the attachment's body needs the stored file's id.
    const QString storedFileId = co_await std::move(upload);
    QJsonObject body { { QStringLiteral("file_name"), file.name }, { QStringLiteral("stored_file_id"), storedFileId } };
    if (recordId)
        body.insert(QStringLiteral("medical_record_id"), *recordId);
    if (!description.isEmpty())
        body.insert(QStringLiteral("description"), description);
    auto create = readProvider(patientExamApiProvider).createPatientAttachment(patientId, body);
    co_return co_await std::move(create);
}

QCoro::Task<ExamFileOutcome> attachExamFile(QString patientId, PendingExamFile exam, ExamFilePlace place)
{
    ExamFileOutcome outcome;
    try {
        auto attach = attachPatientFile(patientId, exam.file, exam.description, place.recordId);
        const QJsonObject reply = co_await std::move(attach);
        // An id that can't be read becomes an empty string, not a failure: the attachment was
        // created.
        outcome.attachmentId = jsonIdAsString(readMap(reply, u"attachment").value(u"id")).value_or(QString());
    } catch (...) {
        outcome.failure = std::current_exception();
        co_return outcome;
    }
    // From here on the attachment exists. Setting the kind before the tag call means an error
    // there leaves "untagged" with its failure, not a failed upload that someone might send again.
    outcome.kind = ExamFileOutcome::Kind::untagged;
    // Without an id there is nothing to tag, so the outcome is untagged with no failure set.
    if (outcome.attachmentId.isEmpty())
        co_return outcome;
    try {
        auto tag = readProvider(patientExamApiProvider)
                       .tagExamResult(patientId, outcome.attachmentId, exam.tagId, place.requestId, exam.resultHtml);
        co_await std::move(tag);
        outcome.kind = ExamFileOutcome::Kind::attached;
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace oravela
