#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace oravela {

class AppSwitch;
class SaveAction;

// "Novo aviso" / "Editar aviso": the receiving system's name, its address, the events it is told of and,
// when editing, whether it is active. Checked here and kept open (with what was typed) until the service
// saved it.
class WebhookFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // Editing when `webhook` is given (a record with its id).
    WebhookFormDialog(QWidget* context, JsonList events, QJsonObject webhook = {});

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* urlField() const { return m_url; }
    const QList<QCheckBox*>& eventTicks() const { return m_ticks; }
    // The "Ativo" switch; only when editing.
    AppSwitch* activeSwitch() const { return m_active; }
    const QStringList& chosenEvents() const { return m_chosen; }
    // The signing secret of the webhook made (empty when the service sent none).
    const QString& secret() const { return m_secret; }
    // Set once a save's answer was lost: the webhook may be stored even if the form is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    bool isEditing() const { return !m_webhook.isEmpty(); }
    QWidget* eventsBox();
    void save();
    static QCoro::Task<> makeWebhook(QPointer<WebhookFormDialog> self, QString name, QString url, QStringList events);

    JsonList m_events;
    QJsonObject m_webhook;
    QLineEdit* m_name;
    QLineEdit* m_url;
    QList<QCheckBox*> m_ticks;
    QStringList m_chosen;
    AppSwitch* m_active = nullptr;
    SaveAction* m_save;
    QString m_secret;
};

// How "Novo aviso" ended: saved with the secret of the webhook made, unconfirmed when left after a lost answer.
struct WebhookFormEnd
{
    FormDialogEnd end = FormDialogEnd::left;
    QString secret;
};

QCoro::Task<WebhookFormEnd> showWebhookFormDialog(QWidget* context, JsonList events);
QCoro::Task<FormDialogEnd> showWebhookEditDialog(QWidget* context, JsonList events, QJsonObject webhook);

} // namespace oravela
