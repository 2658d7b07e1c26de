/*
 * Saves one flag of an instance record at a click, while the switch keeps showing the stored
 * value. The constructor either hides the widget or builds the row and connects its click to
 * toggle(), which sends the change, reports the result in a notice and awaits the owner's reload.
 * m_record is not written after construction, so a new position arrives with a new widget.
 * m_saving is raised before the request and bars another until this one has ended.
 */
#include "features/whatsapp/widgets/business_labels_switch.h"

#include "core/api/request_owner.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/notices/app_notice.h"

#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

BusinessLabelsSwitch::BusinessLabelsSwitch(
    QJsonObject instanceRecord, bool canEdit, std::function<QCoro::Task<>()> onReload, QWidget* parent)
    : QWidget(parent)
    , m_record(std::move(instanceRecord))
    , m_canEdit(canEdit)
    , m_onReload(std::move(onReload))
{
    setObjectName(QStringLiteral("businessLabelsSwitch"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Compared with a JSON true, so a missing key or a null hides the widget as false does. m_row
    // then stays null, which redraw() checks for.
    if (m_record.value(u"business_labels_available") != QJsonValue(true)) {
        hide();
        return;
    }
    m_row = new AppSwitchRow(QStringLiteral("Sincronizar etiquetas do WhatsApp Business"),
        QStringLiteral("As etiquetas do celular entram no sistema e o que se marca aqui ou lá vale nos dois. Etiqueta "
                       "criada só no sistema não vira etiqueta do celular."),
        this);
    layout->addWidget(m_row);
    // A click asks for the save; the switch itself shows only what is stored.
    connect(m_row->toggle(), &AppSwitch::clicked, this, [this] {
        // The wanted value is the opposite of the stored one, not what the switch shows after the
        // click: with false or nothing stored it is true. redraw() then undoes any move the click
        // made.
        const bool wanted = m_record.value(u"sync_business_labels") != QJsonValue(true);
        redraw();
        if (m_canEdit && !m_saving)
            toggle(wanted);
    });
    redraw();
}

void BusinessLabelsSwitch::redraw()
{
    if (!m_row)
        return;
    m_row->toggle()->setChecked(m_record.value(u"sync_business_labels") == QJsonValue(true));
    m_row->toggle()->setEnabled(m_canEdit && !m_saving);
}

QCoro::Task<> BusinessLabelsSwitch::toggle(bool value)
{
    QPointer<BusinessLabelsSwitch> self(this);
    m_saving = true;
    redraw();
    const QString id = jsonIdAsString(m_record.value(u"id")).value_or(QString());
    bool unknown = false;
    try {
        std::optional<QCoro::Task<QJsonObject>> saving;
        {
            // The guard covers the making of the request and is gone before the co_await, so it
            // does not span the suspension; the optional carries the task out of this scope.
            const RequestOwnerGuard owner(this);
            const QJsonObject change { { QStringLiteral("sync_business_labels"), value } };
            saving.emplace(readProvider(whatsAppApiProvider).updateWhatsAppInstance(id, change));
        }
        co_await std::move(*saving);
        // The widget can be destroyed during the wait, so no member is touched until self is
        // checked.
        if (!self)
            co_return;
        AppNotice::info(this,
            value ? QStringLiteral("Etiquetas ligadas: as do celular entram em instantes")
                  : QStringLiteral("Etiquetas do WhatsApp Business desligadas"));
        // The reload hands the card a fresh record, and so a new switch.
        QCoro::Task<> reloading = m_onReload();
        co_await std::move(reloading);
    } catch (...) {
        unknown = isOutcomeUnknown(std::current_exception());
        if (self)
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao salvar"), std::current_exception()));
    }
    if (!self)
        co_return;
    m_saving = false;
    redraw();
    // The change may have been made: the card is read again rather than left on the old position.
    if (unknown)
        whileAlive(this, m_onReload(), [] {});
}

} // namespace oravela

#include "moc_business_labels_switch.cpp"
