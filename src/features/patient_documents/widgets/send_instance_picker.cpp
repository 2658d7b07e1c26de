/*
 * Lets a send form choose the WhatsApp number to send from. load() reads the numbers and redraw()
 * derives the whole visible state from the list and the loading and failed flags, so a change to
 * any of them must be followed by redraw(). reconnect() pairs a number and then goes through
 * load() again. Both coroutines can outlive the widget, so they check a QPointer after waiting
 * before they touch a member.
 */
#include "features/patient_documents/widgets/send_instance_picker.h"

#include "core/api/request_owner.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patient_documents/configure_send_dialog.h"
#include "features/whatsapp/whatsapp_instances.h"
#include "features/whatsapp/whatsapp_qr_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

SendInstancePicker::SendInstancePicker(const QString& label, AppDialog* form, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_field = new AppSelectField(label, this);
    m_field->setOptions(ConfigureSendDialog::instanceOptions({}));
    auto* wifi = new QLabel(m_field);
    wifi->setObjectName(QStringLiteral("sendInstanceIcon"));
    wifi->setProperty("iconName", QStringLiteral("wifi"));
    wifi->setPixmap(iconPixmap(u"wifi", appColors().inkMuted, 20));
    m_field->setLeadingIcon(wifi);
    column->addWidget(m_field);
    m_reconnect = makeOutlinedButton(QStringLiteral("Reconectar WhatsApp"), this);
    m_reconnect->setObjectName(QStringLiteral("sendReconnectWhatsApp"));
    m_reconnect->setIcon(themedIcon(u"qr_code", appColors().sage600));
    connect(m_reconnect, &QPushButton::clicked, this, [this] { reconnect(); });
    column->addWidget(m_reconnect, 0, Qt::AlignLeft);
    redraw();
    // The task is not kept: a QCoro task starts at once and goes on running after its handle is
    // dropped, so the constructor returns while the list is still being read.
    load();
}

std::optional<QString> SendInstancePicker::chosenInstanceId() const
{
    const QVariant value = m_field->value();
    // An empty value stands for the automatic choice, so it is reported as no number instead of as
    // an empty id.
    if (!value.isValid() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

QCoro::Task<> SendInstancePicker::load()
{
    QPointer<SendInstancePicker> self(this);
    m_loading = true;
    redraw();
    // The optional lets the task be created inside the guard's scope and awaited outside it, so
    // the guard is gone before the coroutine suspends. The form is the owner if there is one,
    // otherwise the picker.
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard guard(m_form ? static_cast<QObject*>(m_form.data()) : this);
        task.emplace(readProvider(whatsAppApiProvider).getWhatsAppInstances());
    }
    std::optional<JsonList> instances;
    try {
        auto awaitedInstances = co_await std::move(*task);
        instances = std::move(awaitedInstances);
    } catch (...) {
        // Silent: the service then picks the number.
    }
    if (!self)
        co_return;
    m_loading = false;
    // A failed read and an empty list both leave m_instances empty; this flag alone tells them
    // apart, and only the empty list leads to the reconnect offer.
    m_failed = !instances;
    m_instances = instances.value_or(JsonList());
    redraw();
}

void SendInstancePicker::redraw()
{
    const QList<AppSelectOption> options = ConfigureSendDialog::instanceOptions(m_instances);
    m_field->setOptions(options);
    // The automatic choice takes one option, so a size of 1 means no connected number, and one
    // connected number gives 2 and enables the field.
    const bool anyConnected = options.size() > 1;
    const bool needsReconnect = !m_loading && !m_failed && !anyConnected;
    m_field->setEnabled(!m_loading && anyConnected);
    m_field->setHelperText(
        needsReconnect ? QStringLiteral("WhatsApp da clínica desconectado. Reconecte para enviar.") : QString());
    m_reconnect->setVisible(needsReconnect);
}

QCoro::Task<> SendInstancePicker::reconnect()
{
    const QJsonObject target = instanceToConnect(m_instances);
    if (target.isEmpty()) {
        // Nothing to pair here: the numbers are set up in the settings.
        if (m_form)
            m_form->reject();
        // No member is read after the form has been rejected, so this step does not need the
        // picker to outlive the form.
        readProvider(appRouterProvider).push(QStringLiteral("/configuracoes?tab=whatsapp"));
        co_return;
    }
    QPointer<SendInstancePicker> self(this);
    const QString name = readText(target, u"name");
    QCoro::Task<bool> pairing = showWhatsAppQrDialog(
        this, whatsAppInstanceId(target), name.isEmpty() ? QStringLiteral("WhatsApp da clínica") : name);
    const bool connected = co_await std::move(pairing);
    if (!self || !connected)
        co_return;
    // Pairing changes the state on the service, so the list is read again instead of being edited
    // here. Nothing follows the wait, so no further check of self is needed.
    QCoro::Task<> reloading = load();
    co_await std::move(reloading);
}

} // namespace oravela

#include "moc_send_instance_picker.cpp"
