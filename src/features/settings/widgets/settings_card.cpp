#include "features/settings/widgets/settings_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

QPushButton* makeSettingsLinkCard(
    const QString& iconName, const QString& title, const QString& subtitle, QWidget* parent)
{
    QPushButton* button = makeOutlinedButton(QString(), parent);
    button->setAccessibleName(title);
    button->setMinimumHeight(64);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    const auto passive = [](QLabel* label) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    auto* icon = passive(new QLabel(button));
    icon->setPixmap(iconPixmap(iconName, appColors().inkSoft, 24));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(passive(new QLabel(title, button)));
    QLabel* line = passive(new QLabel(subtitle, button));
    line->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto* chevron = passive(new QLabel(button));
    chevron->setPixmap(iconPixmap(u"chevron_right", appColors().inkMuted, 20));
    row->addWidget(chevron);
    return button;
}

} // namespace oravela

#include "moc_settings_card.cpp"
