#pragma once

#include "features/clinical_media/exam_upload_dialog.h"

#include <QList>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// What the user chose to attach to an entry: plain files or exam results, never both.
struct PickedRecordAttachments
{
    QList<ChosenFile> files;
    QList<PendingExamFile> exams;

    bool isEmpty() const { return files.isEmpty() && exams.isEmpty(); }
};

// How attaching went, by file name: `failed` were not attached at all; `untagged` were attached but their
// exam tag was refused (attaching them again would only make a second copy); `unconfirmed` lost their
// answer, so they may be attached and the entry read again tells.
struct RecordAttachmentOutcome
{
    QStringList failed;
    QStringList untagged;
    QStringList unconfirmed;
};

// Uploads every picked file and links it to the entry, one after the other, each on its own: a failure
// is noted by name and the next file goes on. Never throws.
QCoro::Task<RecordAttachmentOutcome> uploadRecordAttachments(
    QString patientId, PickedRecordAttachments picked, QString recordId);

// The notice that tells the user how it went.
QString recordAttachmentNotice(const RecordAttachmentOutcome& outcome);

} // namespace oravela
