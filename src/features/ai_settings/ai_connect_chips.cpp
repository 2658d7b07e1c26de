/*
 * Puts a single chip in a row without margins; a click passes the assistant's directory page to
 * openLinkOrNotice.
 */
#include "features/ai_settings/ai_connect_chips.h"

#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/notices/link_or_notice.h"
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
    // The address is asked for at the click, so AiAssistantLinks stays the one place that knows
    // it.
    connect(
        chip, &QAbstractButton::clicked, this, [this] { openLinkOrNotice(this, AiAssistantLinks::directoryPage()); });
    row->addWidget(chip);
}

} // namespace oravela

#include "moc_ai_connect_chips.cpp"
