#pragma once

#include "core/json/json_read.h"
#include "core/widgets/files/file_picker.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// One result as the upload dialog hands it back: a file or, without one, a typed result.
struct ExamResultDraft
{
    std::optional<ChosenFile> file;
    QString tagId;
    // Trimmed; may be empty.
    QString description;
    // The result text as HTML; nothing when the editor was left empty.
    std::optional<QString> resultHtml;
};

// A file result of the upload (never a typed one).
struct PendingExamFile
{
    ChosenFile file;
    QString tagId;
    QString description;
    std::optional<QString> resultHtml;
};

struct ExamUploadResult
{
    QList<ExamResultDraft> drafts;

    // The drafts with a file, in order; typed results are left out.
    QList<PendingExamFile> pending() const;
};

// The tag new rows start with: "Outros" (by name, any case and spacing), else the first tag.
QString defaultExamTagId(const JsonList& tags);

// The caller's file picker; nothing when the user gave up.
using ExamFilePicker = std::function<QCoro::Task<std::optional<QList<ChosenFile>>>(QWidget* context)>;

struct ExamUploadInputs
{
    ExamFilePicker pickFiles;
    // The clinic's exam tags; at least one.
    JsonList tags;
    // Turns on typed results and reading a file with the AI.
    std::optional<QString> patientId {};
    // The exam request the results answer; only shown.
    std::optional<QString> requestTitle {};
};

// The one dialog through which exam results are chosen: files (and, with a patient, typed results), each
// with its exam tag, description and result text. Sends nothing itself; nothing when cancelled.
QCoro::Task<std::optional<ExamUploadResult>> showExamUploadDialog(QWidget* context, ExamUploadInputs inputs);

} // namespace oravela
