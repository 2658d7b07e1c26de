#include "features/ai_settings/ai_connect_chips.h"

#include "core/desktop/service_link.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "features/ai_settings/models/ai_assistant_links.h"

#include <QHBoxLayout>

namespace oravela {

AiConnectChips::AiConnectChips(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aiConnectChips"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* chip = new AppActionChip(QStringLiteral("Conectar Claude"), AppIconKind::openInNew, {}, this);
    chip->setObjectName(QStringLiteral("aiConnectClaude"));
    // A page that cannot be opened says nothing: the chip is a shortcut, the settings tab explains.
    connect(chip, &QAbstractButton::clicked, this, [] { openServiceLink(AiAssistantLinks::directoryPage()); });
    row->addWidget(chip);
}

} // namespace oravela

#include "moc_ai_connect_chips.cpp"
