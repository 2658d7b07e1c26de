#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

class AppMultiChipSelect;

// Who may see a document folder: nobody marked, the whole clinic; someone marked, only them besides the
// folder's author and the clinic's management (the service applies the rule). It cannot be left while
// the choice is being saved, and closes only once it was. A retry after a lost answer sends the same write
// under its key; left after such an answer, it tells its caller the folder may have changed.
class DocumentViewersDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("documentFolderViewers");

    // Saved; left after a save whose answer was lost (the choice may be stored); or left.
    static QCoro::Task<FormDialogEnd> show(QWidget* context, QString folderId, QString folderName);

    DocumentViewersDialog(QWidget* context, QString folderId, const QString& folderName);

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const QList<qint64>& marked() const { return m_marked; }
    void setMarked(QList<qint64> ids);
    AppMultiChipSelect* chooser() const { return m_chooser; }
    QLabel* hint() const { return m_hint; }
    QWidget* spinner() const { return m_spinner; }

private:
    QCoro::Task<> load();
    QCoro::Task<> save();
    void refresh();

    QString m_folderId;
    JsonList m_members;
    QList<qint64> m_marked;
    bool m_loading = true;
    bool m_saving = false;
    std::optional<QString> m_error;
    WriteAction m_writes;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
    QLabel* m_hint = nullptr;
    QWidget* m_spinner = nullptr;
    AppMultiChipSelect* m_chooser = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace oravela
