/*
 * Decides what the exam upload dialog offers for a file and a user, and turns its drafts into
 * files ready to send.
 */
#include "features/clinical_media/models/exam_upload_rules.h"

#include "features/clinical_media/exam_upload_dialog.h"

namespace oravela {

QString examFileExtension(const QString& fileName)
{
    // "laudo.PDF" has its last dot at 5, so the text from 6 on gives "pdf"; a name ending in a dot
    // gives an empty extension.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
}

bool offersExamAiExtraction(const QString& fileName, bool hasPatient)
{
    return hasPatient && aiExamExtensions.contains(examFileExtension(fileName));
}

bool mayManageExamTags(const UserMap& user)
{
    return hasTenantPermission(user, QStringLiteral("settings.write"))
        || hasTenantPermission(user, QStringLiteral("medical_records.exams.create_tags"));
}

QString defaultExamTagId(const JsonList& tags)
{
    // A tag named "outros" in any letter case wins wherever it stands; the first tag is only the
    // fallback.
    for (const QJsonObject& tag : tags) {
        if (readText(tag, u"name").trimmed().toLower() == u"outros")
            return jsonIdAsString(tag.value(u"id")).value_or(QString());
    }
    return tags.isEmpty() ? QString() : jsonIdAsString(tags.first().value(u"id")).value_or(QString());
}

QList<PendingExamFile> ExamUploadResult::pending() const
{
    QList<PendingExamFile> files;
    for (const ExamResultDraft& draft : drafts) {
        // Drafts without a file are skipped; the rest keep their order.
        if (draft.file)
            files.append({ *draft.file, draft.tagId, draft.description, draft.resultHtml });
    }
    return files;
}

} // namespace oravela
