#include "features/clinical_history/services/record_attachment_upload.h"

#include "core/api/patient_file/patient_file_api.h"
#include "core/json/json_read.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"

#include <QJsonObject>

namespace oravela {

namespace {

QCoro::Task<QJsonObject> attachFile(
    QString patientId, ChosenFile file, QString recordId, std::optional<QString> description)
{
    const QString storedFileId = co_await uploadStoredFile(
        readProvider(fileApiProvider), file.name, file.bytes, QStringLiteral("patient_attachment"));
    QJsonObject body { { QStringLiteral("file_name"), file.name }, { QStringLiteral("stored_file_id"), storedFileId },
        { QStringLiteral("medical_record_id"), recordId } };
    if (description && !description->isEmpty())
        body.insert(QStringLiteral("description"), *description);
    co_return co_await readProvider(patientFileApiProvider).createPatientAttachment(patientId, body);
}

// An exam file: attached first, then tagged; the two steps fail apart.
QCoro::Task<> attachExam(QString patientId, PendingExamFile exam, QString recordId, RecordAttachmentOutcome& outcome)
{
    QString attachmentId;
    try {
        const QJsonObject reply = co_await attachFile(patientId, exam.file, recordId, exam.description);
        attachmentId = jsonIdAsString(readMap(reply, u"attachment").value(u"id")).value_or(QString());
    } catch (...) {
        outcome.failed.append(exam.file.name);
        co_return;
    }
    if (attachmentId.isEmpty()) {
        // The file is there but cannot be named for the tag.
        outcome.untagged.append(exam.file.name);
        co_return;
    }
    try {
        co_await readProvider(patientFileApiProvider)
            .tagExamResult(patientId, attachmentId, exam.examTagId, std::nullopt, exam.resultText);
    } catch (...) {
        outcome.untagged.append(exam.file.name);
    }
}

} // namespace

QCoro::Task<RecordAttachmentOutcome> uploadRecordAttachments(
    QString patientId, PickedRecordAttachments picked, QString recordId)
{
    RecordAttachmentOutcome outcome;
    for (const ChosenFile& file : picked.files) {
        try {
            co_await attachFile(patientId, file, recordId, std::nullopt);
        } catch (...) {
            outcome.failed.append(file.name);
        }
    }
    for (const PendingExamFile& exam : picked.exams)
        co_await attachExam(patientId, exam, recordId, outcome);
    co_return outcome;
}

QString recordAttachmentNotice(const RecordAttachmentOutcome& outcome)
{
    QStringList lines;
    if (!outcome.failed.isEmpty())
        lines.append(QStringLiteral("Não deu para anexar: ") + outcome.failed.join(QStringLiteral(", ")));
    for (const QString& name : outcome.untagged)
        lines.append(name + QStringLiteral(": anexado, sem tag"));
    return lines.isEmpty() ? QStringLiteral("Anexo adicionado ao registro.") : lines.join(u'\n');
}

} // namespace oravela
