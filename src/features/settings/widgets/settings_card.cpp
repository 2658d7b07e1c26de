/*
 * Builds the card's content: an optional subtitle label, then the column that body() hands out, so
 * widgets a page adds land below the title, or at the top when the title is empty.
 */
#include "features/settings/widgets/settings_card.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

SettingsCard::SettingsCard(const QString& title, QWidget* parent)
    : AppSurfaceCard(parent)
{
    auto* content = new QWidget;
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    if (!title.isEmpty()) {
        auto* label = new QLabel(title, content);
        label->setProperty("textRole", QStringLiteral("subtitle"));
        m_body->addWidget(label);
    }
    setContent(content);
}

} // namespace oravela

#include "moc_settings_card.cpp"
