#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// The record tags in the manage dialog, limited to one kind of record when given ("exame", "annotation",
// …); ends when it closes, so the caller reads its tag options again.
QCoro::Task<> showRecordTagsManager(QWidget* context, std::optional<QString> recordType = std::nullopt);
// A part of a page listing the tags of some kinds of record, as tall as its list (the page scrolls), with
// "Nova tag" and each tag's edit and delete for those who may.
struct RecordTagsSection
{
    // The kinds listed ("evolution", "note", "annotation", "document", "exame").
    QStringList recordTypes;
    QString title;
    QString subtitle;
    // What the section says while it has no tag.
    QString emptyText;
    // The kind a new tag starts as.
    QString newTagType;
    // Only owners and administrators create, edit and delete here (the record settings' rule), whatever
    // settings right another member holds.
    bool administratorsOnly = false;
};
QWidget* createRecordTagsSection(RecordTagsSection section, QWidget* parent);

// The document types in the manage dialog; ends when it closes.
QCoro::Task<> showDocumentTypesManager(QWidget* context);

} // namespace oravela
