#pragma once

#include "features/clinical_media/exam_upload_dialog.h"

#include <QStringList>

namespace oravela {

// How an attach run of the exams panel went.
struct ExamAttachRun
{
    // Results now on the service, those filed without their tag included.
    int attached = 0;
    // "name: the service's reason" (or the name alone) of each draft that is not on the service.
    QStringList failures;
    // Names of files attached whose exam tag was refused.
    QStringList untagged;
    // Names of drafts whose answer was lost: they may be on the service.
    QStringList unconfirmed;
    // Results joined to the request, to be checked against it.
    QStringList joinedIds;
};

// Files every draft, one after the other, each on its own: a file is stored, attached and tagged; a
// typed result is created. Never throws.
QCoro::Task<ExamAttachRun> attachExamDrafts(
    QString patientId, QList<ExamResultDraft> drafts, std::optional<QString> requestId);

} // namespace oravela
