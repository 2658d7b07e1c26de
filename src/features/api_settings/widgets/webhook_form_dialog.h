#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLineEdit;

namespace oravela {

class SaveAction;

// "Novo aviso": the receiving system's name, its address and the events it is told of. Checked here and
// kept open (with what was typed) until the service made the webhook.
class WebhookFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    WebhookFormDialog(QWidget* context, JsonList events);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* urlField() const { return m_url; }
    const QList<QCheckBox*>& eventTicks() const { return m_ticks; }
    // The signing secret of the webhook made (empty when the service sent none).
    const QString& secret() const { return m_secret; }

private:
    void create();
    static QCoro::Task<> makeWebhook(QPointer<WebhookFormDialog> self, QString name, QString url, QStringList events);

    JsonList m_events;
    QLineEdit* m_name;
    QLineEdit* m_url;
    QList<QCheckBox*> m_ticks;
    QStringList m_chosen;
    SaveAction* m_save;
    QString m_secret;
};

// The secret of the webhook made, or nullopt when the form was left.
QCoro::Task<std::optional<QString>> showWebhookFormDialog(QWidget* context, JsonList events);

} // namespace oravela
