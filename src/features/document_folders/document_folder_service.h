#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// The outcome of a folder change: whether the service took it, and the live folders read right after it
// (none when that read failed: the change still happened and the notice says so).
struct FolderChange
{
    bool changed = false;
    std::optional<JsonList> folders;
};

// The folder changes of a template library, shared by every explorer of it. Each asks what it needs
// (the name, the confirmation), sends one request and reads the folders again; every failure is told
// here as an information notice, while `context` lives. Cancelling sends nothing.
QCoro::Task<FolderChange> createDocumentFolder(QWidget* context, std::optional<QJsonObject> parent);
QCoro::Task<FolderChange> renameDocumentFolder(QWidget* context, QJsonObject folder);
// Asks first; the service moves the folder with what it holds to the trash.
QCoro::Task<FolderChange> deleteDocumentFolder(QWidget* context, QJsonObject folder);
// None: the top level.
QCoro::Task<FolderChange> moveDocumentFolder(QWidget* context, QString folderId, std::optional<QString> parentId);
QCoro::Task<FolderChange> restoreDocumentFolder(QWidget* context, QString folderId);
// How a change to a template ended: not sent (cancelled) or refused, taken, or sent with its answer lost
// (told as unconfirmed: the list read again shows whether it was made).
enum class DocumentChange { none, made, unconfirmed };

// Files a template in a folder (none: outside any folder).
QCoro::Task<DocumentChange> fileDocumentInFolder(QWidget* context, QString documentId, std::optional<QString> folderId);
QCoro::Task<DocumentChange> restoreTrashedDocument(QWidget* context, QString documentId);
// Asks first ("Excluir documento"), then moves the template to the trash and says so when it went.
QCoro::Task<DocumentChange> trashDocument(QWidget* context, QJsonObject document);
// Asks first, then deletes a trashed folder (with what it holds) or template for good. `name` is what the
// question quotes.
QCoro::Task<DocumentChange> deleteFromTrashForGood(QWidget* context, QString id, bool isFolder, QString name);

} // namespace oravela
