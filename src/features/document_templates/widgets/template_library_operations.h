#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "features/document_folders/document_drag.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

struct DocumentsScreenState;

// What the operations read of the explorer and tell it back.
struct TemplateLibraryHooks
{
    std::function<JsonList()> folders;
    std::function<JsonList()> types;
    std::function<JsonList()> listed;
    std::function<const DocumentsScreenState&()> state;
    std::function<void(JsonList)> adoptFolders;
    std::function<void()> reloadList;
    std::function<void()> reloadAll;
    // The folder went to the trash (after the folders were read again).
    std::function<void(QString)> folderTrashed;
    std::function<void(QString)> templateTrashed;
    std::function<void(QJsonObject)> openCopy;
    // The marked templates were moved: the selection ends.
    std::function<void()> pickedMoved;
};

// The explorer's changes to folders and templates, each awaited in order and told by notice. The
// explorer keeps what it showed when a change fails.
class TemplateLibraryOperations : public QObject
{
    Q_OBJECT

public:
    // ModalAnswers key of the templates' destination dialog (a folder id or "__root__").
    static inline const QString moveDialogKey = QStringLiteral("documentTemplateMove");

    TemplateLibraryOperations(QWidget* context, TemplateLibraryHooks hooks);

    void createFolder(std::optional<QJsonObject> parent);
    void renameFolder(QJsonObject folder);
    void deleteFolder(QJsonObject folder);
    void drop(DocumentDragItem item, std::optional<QString> targetId);
    void editViewers(QJsonObject folder);
    void moveTemplate(QJsonObject record);
    void movePicked();
    void duplicate(QJsonObject record);
    void trash(QJsonObject record);
    // The restore's work, for the press that starts it to stay off until it ends.
    QCoro::Task<> restore(QString id, bool isFolder);
    void deleteForGood(QString id, bool isFolder, QString name);
    void importFromPdf();

private:
    QCoro::Task<> runCreate(std::optional<QJsonObject> parent);
    QCoro::Task<> runRename(QJsonObject folder);
    QCoro::Task<> runDelete(QJsonObject folder);
    QCoro::Task<> runDrop(DocumentDragItem item, std::optional<QString> targetId);
    QCoro::Task<> runViewers(QJsonObject folder);
    QCoro::Task<> runMove(QStringList ids, QString title, QString currentId, bool picked);
    QCoro::Task<> runDuplicate(QString id);
    QCoro::Task<> runTrash(QJsonObject record);
    QCoro::Task<> runRestore(QString id, bool isFolder);
    QCoro::Task<> runDeleteForGood(QString id, bool isFolder, QString name);
    QCoro::Task<> runImport();
    void adopt(const std::optional<JsonList>& folders);

    QPointer<QWidget> m_context;
    TemplateLibraryHooks m_hooks;
    // By source template: "Duplicar" pressed again after a lost answer resends the copy under its keys.
    RetriedWrite<QString> m_copies;
};

} // namespace oravela
