/*
 * Builds and runs the form that creates or edits one webhook. The constructor fills the fields
 * from the stored record, or leaves them blank, and hands the controls to a SaveAction to lock
 * during a request. save() checks the input, then sends a create or an update through that
 * SaveAction, and either one closes the dialog with true once it succeeds. Creating also keeps the
 * reply's secret in the dialog, from where showWebhookFormDialog takes it when the dialog is
 * accepted. Whether m_webhook is empty is what tells creating from editing.
 */
#include "features/api_settings/widgets/webhook_form_dialog.h"

#include "core/api/integration/integration_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/api_settings/models/webhook_display.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A missing or non-array "events" gives an empty list, and an entry that is not a string becomes
// an empty key.
QStringList storedEvents(const QJsonObject& webhook)
{
    QStringList keys;
    for (const QJsonValue& key : webhook.value(u"events").toArray())
        keys.append(key.toString());
    return keys;
}

} // namespace

// The title may still read `webhook` because the base class is initialised before m_webhook moves
// from it. The body has to use m_webhook: the parameter is spent by then.
WebhookFormDialog::WebhookFormDialog(QWidget* context, JsonList events, QJsonObject webhook)
    : AppFormDialog(context, webhook.isEmpty() ? QStringLiteral("Novo aviso") : QStringLiteral("Editar aviso"))
    , m_events(std::move(events))
    , m_webhook(std::move(webhook))
    , m_name(new QLineEdit)
    , m_url(new QLineEdit)
{
    setObjectName(QStringLiteral("webhookFormDialog"));
    m_name->setObjectName(QStringLiteral("webhookName"));
    m_name->setPlaceholderText(QString::fromUtf8("Ex.: CRM da clínica"));
    m_name->setText(m_webhook.value(u"name").toString());
    fields()->addFullWidthField(new AppFieldFrame(QString::fromUtf8("Para qual sistema é este aviso"), m_name));
    m_url->setObjectName(QStringLiteral("webhookUrl"));
    m_url->setPlaceholderText(QStringLiteral("https://crm.suaclinica.com.br/webhooks/oravela"));
    m_url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    m_url->setText(m_webhook.value(u"url").toString());
    auto* urlFrame = new AppFieldFrame(QString::fromUtf8("Endereço que vai receber o aviso"), m_url);
    urlFrame->setHelperText(QStringLiteral("O TI do outro sistema informa este endereço."));
    fields()->addFullWidthField(urlFrame);
    // Keys the catalogue no longer lists have no box: they stay and are sent back as they were.
    m_chosen = storedEvents(m_webhook);
    // m_chosen must be filled before this call, since eventsBox() reads it to decide which boxes
    // start ticked.
    fields()->addFullWidthField(eventsBox());
    QList<QWidget*> locked { m_name, m_url };
    if (isEditing()) {
        auto* activeRow = new AppSwitchRow(QStringLiteral("Ativo"), QString(), nullptr);
        m_active = activeRow->toggle();
        m_active->setObjectName(QStringLiteral("webhookActive"));
        // A record without "is_active" counts as active. The switch exists only when editing;
        // m_active stays null for a new webhook, so save() reads it only on the update path.
        m_active->setChecked(m_webhook.value(u"is_active").toBool(true));
        fields()->addFullWidthField(activeRow);
        locked.append(m_active);
    }
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* confirm = makeFilledButton(isEditing() ? QStringLiteral("Salvar") : QStringLiteral("Criar"));
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    confirm->setObjectName(QStringLiteral("webhookSave"));
    connect(confirm, &QPushButton::clicked, this, &WebhookFormDialog::save);
    setActions({ cancel, confirm });
    m_save = new SaveAction(this, confirm, QStringLiteral("Erro ao salvar"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    locked.append(cancel);
    // The boxes were made by eventsBox() above, so m_ticks is complete here. The confirm button is
    // not in the list: SaveAction received it on its own.
    for (QCheckBox* tick : m_ticks)
        locked.append(tick);
    m_save->lockWhileSaving(locked);
    m_name->setFocus();
}

// Ownership is shared, so whoever holds the flag can still read it after the dialog is deleted.
std::shared_ptr<const bool> WebhookFormDialog::answerLost() const { return m_save->answerLost(); }

QWidget* WebhookFormDialog::eventsBox()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(makeWrappedLabel(QStringLiteral("O que avisar"), box, "subtitle"));
    for (const QJsonObject& event : m_events) {
        const QString key = event.value(u"key").toString();
        const QString label = event.value(u"label").toString();
        auto* tick = new QCheckBox(label.isEmpty() ? key : label, box);
        tick->setObjectName(QStringLiteral("webhookEvent-") + key);
        // Ticked before the signal is connected, so filling the form does not run the handler.
        // Otherwise a stored order of [b, a] under a catalogue of [a, b] would be rewritten to [a,
        // b] just by opening the form.
        tick->setChecked(m_chosen.contains(key));
        // The events go out in the order they were ticked.
        connect(tick, &QCheckBox::toggled, this, [this, key](bool ticked) {
            // Removing first keeps a key from appearing twice and moves a key ticked again to the
            // end: from [a, b], unticking and ticking a gives [b, a].
            m_chosen.removeAll(key);
            if (ticked)
                m_chosen.append(key);
        });
        column->addWidget(tick);
        m_ticks.append(tick);
    }
    return box;
}

void WebhookFormDialog::save()
{
    if (m_save->isSaving())
        return;
    const QString name = m_name->text().trimmed();
    const QString url = m_url->text().trimmed();
    const QStringList events = m_chosen;
    // m_chosen also holds stored keys that have no box, so an edit can pass this check with no box
    // ticked.
    if (name.isEmpty() || url.isEmpty() || events.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Informe o sistema, o endereço e ao menos um aviso."));
        return;
    }
    if (!WebhookDisplay::isReceivingAddress(url)) {
        AppNotice::info(this, QString::fromUtf8("Informe um endereço http ou https completo, com o domínio."));
        m_url->setFocus();
        return;
    }
    // The request can outlast the dialog, so makeWebhook() gets a guarded pointer and its own
    // copies of the values rather than `this`.
    QPointer<WebhookFormDialog> self(this);
    if (!isEditing()) {
        m_save->runInPlace(
            [self, name, url, events] { return makeWebhook(self, name, url, events); }, [this] { closeWith(true); });
        return;
    }
    // Going through QVariant accepts an id stored as a number or as text: 12 and "12" both give
    // "12".
    const QString id = m_webhook.value(u"id").toVariant().toString();
    const bool active = m_active->isChecked();
    m_save->runInPlace(
        [id, name, url, events, active] {
            return discardValue(readProvider(integrationApiProvider).updateWebhook(id, name, url, events, active));
        },
        [this] { closeWith(true); });
}

// Static and with its arguments by value, so that nothing it uses after the wait depends on the
// dialog. If the dialog is gone when the reply comes, the secret is dropped.
QCoro::Task<> WebhookFormDialog::makeWebhook(
    QPointer<WebhookFormDialog> self, QString name, QString url, QStringList events)
{
    QCoro::Task<QJsonObject> creating = readProvider(integrationApiProvider).createWebhook(name, url, events);
    const QJsonObject reply = co_await std::move(creating);
    if (self)
        self->m_secret = reply.value(u"secret").toString();
}

QCoro::Task<WebhookFormEnd> showWebhookFormDialog(QWidget* context, JsonList events)
{
    auto* dialog = new WebhookFormDialog(context, std::move(events));
    // Lives in this coroutine's frame until co_return, which is why the handler below may hold it
    // by reference. When the form is left without being accepted, the secret stays empty.
    WebhookFormEnd ended;
    // Taken once it closed, before it is deleted.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &ended] { ended.secret = dialog->secret(); });
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, "webhook_form", dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    ended.end = end;
    co_return ended;
}

// `webhook` must not be empty, or the dialog would open as a form for a new one. No secret is
// returned, as the update path does not read one.
QCoro::Task<FormDialogEnd> showWebhookEditDialog(QWidget* context, JsonList events, QJsonObject webhook)
{
    auto* dialog = new WebhookFormDialog(context, std::move(events), std::move(webhook));
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, "webhook_form", dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_webhook_form_dialog.cpp"
