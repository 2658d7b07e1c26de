#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;

namespace oravela {

class SaveAction;

// The key made by "Nova chave de acesso": the name as typed (trimmed) and the whole key, which the
// service hands out only in this answer (empty when it sent none).
struct CreatedApiKey
{
    QString name;
    QString plainKey;
};

// "Nova chave de acesso": names the system the key is for and makes the key; stays open until the
// service made it.
class NewApiKeyDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit NewApiKeyDialog(QWidget* context);

    QLineEdit* nameField() const { return m_name; }
    const CreatedApiKey& created() const { return m_created; }
    // Set once a key's answer was lost: a key may exist, unlisted, even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void create();
    // A coroutine of its own: the save's callable may be gone before the answer comes.
    static QCoro::Task<> makeKey(QPointer<NewApiKeyDialog> self, QString name);

    QLineEdit* m_name;
    SaveAction* m_save;
    CreatedApiKey m_created;
};

// How "Nova chave de acesso" ended: saved with the key made, unconfirmed when left after a lost answer.
struct NewApiKeyEnd
{
    FormDialogEnd end = FormDialogEnd::left;
    CreatedApiKey key;
};

QCoro::Task<NewApiKeyEnd> showNewApiKeyDialog(QWidget* context);

} // namespace oravela
