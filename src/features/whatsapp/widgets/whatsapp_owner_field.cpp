#include "features/whatsapp/widgets/whatsapp_owner_field.h"

#include "core/api/team_chat/team_chat_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_field.h"
#include "features/whatsapp/whatsapp_panel_rules.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

WhatsAppOwnerField::WhatsAppOwnerField(
    std::optional<qint64> assignedTo, QString assignedName, Changed onChanged, QWidget* parent)
    : QWidget(parent)
    , m_assignedTo(assignedTo)
    , m_shown(assignedTo)
    , m_assignedName(std::move(assignedName))
    , m_onChanged(std::move(onChanged))
    , m_select(new AppSelectField(QStringLiteral("Responsável"), this))
{
    setObjectName(QStringLiteral("whatsAppOwnerField"));
    auto* icon = new QLabel(m_select);
    icon->setObjectName(QStringLiteral("whatsAppOwnerIcon"));
    icon->setPixmap(iconPixmap(u"person_history", appColors().inkMuted, 20));
    m_select->setLeadingIcon(icon);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_select);
    setVisible(false);
    connect(m_select, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const qint64 chosen = value.toLongLong();
        const std::optional<qint64> owner = chosen == 0 ? std::nullopt : std::optional<qint64>(chosen);
        if (owner == m_shown)
            return;
        m_shown = owner;
        m_onChanged(owner);
    });
    load();
}

void WhatsAppOwnerField::setOwner(std::optional<qint64> owner)
{
    m_shown = owner;
    m_select->setValue(owner.value_or(0));
}

QCoro::Task<> WhatsAppOwnerField::load()
{
    QPointer<WhatsAppOwnerField> self(this);
    JsonList members;
    try {
        QCoro::Task<JsonList> asking = readProvider(teamChatApiProvider).getTeamChatMembers();
        auto awaitedMembers = co_await std::move(asking);
        members = std::move(awaitedMembers);
    } catch (...) {
        // Without members there is nobody to choose: the field stays out of sight.
    }
    if (!self || members.isEmpty())
        co_return;
    QList<AppSelectOption> options { { qint64(0), QStringLiteral("Sem dono") } };
    bool ownerListed = false;
    for (const QJsonObject& member : members) {
        const std::optional<qint64> id = whatsAppMemberId(member);
        if (!id)
            continue;
        ownerListed = ownerListed || id == m_assignedTo;
        options.append({ *id, member.value(u"name").toString() });
    }
    if (m_assignedTo && !ownerListed) {
        const QString name = m_assignedName.trimmed().isEmpty() ? QStringLiteral("Usuário %1").arg(*m_assignedTo)
                                                                : m_assignedName.trimmed();
        options.append({ *m_assignedTo, name + QStringLiteral(" (fora da equipe)") });
    }
    m_select->setSearchableFrom(16);
    m_select->setOptions(options);
    m_select->setValue(m_shown.value_or(0));
    setVisible(true);
}

} // namespace oravela

#include "moc_whatsapp_owner_field.cpp"
