#pragma once

#include "features/clinical_media/exam_upload_dialog.h"

#include <QJsonObject>
#include <QStringList>

#include <exception>

namespace oravela {

// Where a new attachment goes besides the patient's file.
struct ExamFilePlace
{
    // The exam request the result answers.
    std::optional<QString> requestId {};
    // The record entry the file is attached to.
    std::optional<QString> recordId {};
};

// How filing one exam file went. `untagged`: the file is attached but its exam tag was refused (or the
// reply named no attachment to tag), so attaching it again would only make a second copy.
struct ExamFileOutcome
{
    enum class Kind { attached, untagged, failed };
    Kind kind = Kind::failed;
    QString attachmentId;
    std::exception_ptr failure;
};

// Stores a file and attaches it to the patient (and to the record entry, when given); answers the reply's
// attachment. Failures pass through.
QCoro::Task<QJsonObject> attachPatientFile(
    QString patientId, ChosenFile file, QString description, std::optional<QString> recordId = std::nullopt);

// Attaches an exam file, then files it under its exam tag (and request); the two steps fail apart. Never
// throws.
QCoro::Task<ExamFileOutcome> attachExamFile(QString patientId, PendingExamFile exam, ExamFilePlace place);

// Says the files whose answer was lost may be attached and the list read again tells: "Sem confirmação de …".
QString examUnconfirmedPart(const QStringList& names);

} // namespace oravela
