#include "features/settings/widgets/print_settings_tab.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/settings/widgets/clinic_branding_section.h"
#include "features/settings/widgets/settings_card.h"
#include "features/settings/widgets/wristband_settings_tab.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

PrintSettingsTab::PrintSettingsTab(std::optional<QString> initialSection, QWidget* parent)
    : QWidget(parent)
    , m_initialSection(std::move(initialSection))
{
    setObjectName(QStringLiteral("printSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll);
    auto* content = new QWidget;
    content->setContentsMargins(PageScaffold::paddingOf(this));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(buildBrandingPanel(content));
    m_wristbands = new WristbandSettingsTab({}, content);
    column->addWidget(m_wristbands);
    column->addStretch(1);
    m_scroll->setWidget(content);
}

PrintSettingsTab::~PrintSettingsTab() = default;

ClinicBrandingSection* PrintSettingsTab::branding() const { return m_branding; }

QWidget* PrintSettingsTab::buildBrandingPanel(QWidget* parent)
{
    auto* card = new SettingsCard(QString(), parent);
    m_brandingToggle = new SettingsLinkCard(QStringLiteral("palette"), QStringLiteral("Identidade visual"),
        QStringLiteral("Logo e imagens da clínica usadas pelos modelos"), card);
    m_brandingToggle->setObjectName(QStringLiteral("brandingPanelToggle"));
    m_brandingToggle->setCheckable(true);
    m_brandingToggle->setChevron(QStringLiteral("expand_more"));
    connect(m_brandingToggle, &SettingsLinkCard::clicked, this, &PrintSettingsTab::toggleBranding);
    card->body()->addWidget(m_brandingToggle);
    m_brandingHolder = new QWidget(card);
    auto* holder = new QVBoxLayout(m_brandingHolder);
    holder->setContentsMargins(0, 8, 0, 0);
    m_brandingHolder->hide();
    card->body()->addWidget(m_brandingHolder);
    return card;
}

bool PrintSettingsTab::isBrandingOpen() const { return !m_brandingHolder->isHidden(); }

// The section loads the first time the panel opens, and keeps what it holds while it is closed.
void PrintSettingsTab::toggleBranding()
{
    if (!m_branding) {
        m_branding = new ClinicBrandingSection(m_brandingHolder);
        m_brandingHolder->layout()->addWidget(m_branding);
    }
    const bool open = m_brandingHolder->isHidden();
    m_brandingHolder->setHidden(!open);
    m_brandingToggle->setChecked(open);
    m_brandingToggle->setChevron(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
}

void PrintSettingsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_revealed || m_initialSection != u"pulseiras")
        return;
    m_revealed = true;
    QTimer::singleShot(0, this, [this] { m_scroll->ensureWidgetVisible(m_wristbands, 0, 0); });
}

} // namespace oravela

#include "moc_print_settings_tab.cpp"
