/*
 * Builds a settings tab with a chip bar on top and two scrollable pages below it, "modelos" and
 * "pulseiras". The constructor creates both pages up front, and showSection() then keeps
 * m_section, the highlighted chip and the visible page in step. The branding section is the
 * exception to this early building: toggleBranding() creates it when its panel is first opened.
 * Page indexes come from the order of the scrollArea() calls, so that order and the index chosen
 * in showSection() have to agree.
 */
#include "features/settings/widgets/print_settings_tab.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_link_card.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/settings/widgets/clinic_branding_section.h"
#include "features/settings/widgets/settings_card.h"
#include "features/settings/widgets/wristband_settings_tab.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

PrintSettingsTab::PrintSettingsTab(std::optional<QString> initialSection, const PrintTabParts& parts, QWidget* parent)
    : QWidget(parent)
    , m_initialSection(std::move(initialSection))
{
    setObjectName(QStringLiteral("printSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    m_chips = new AppTabChipBar({}, this);
    m_chips->setObjectName(QStringLiteral("printSectionChips"));
    // The outer layout has no side margins, so the chip bar takes the page gutter itself, while
    // each page applies its own padding.
    const int gutter = PageScaffold::horizontalGutter(this);
    m_chips->setMargins(QMargins(gutter, 0, gutter, 0));
    layout->addWidget(m_chips);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    // Each page built in the scroll area it shows in: a tree moved to another parent is styled all over again.
    QScrollArea* modelsArea = scrollArea();
    auto* models = new QWidget(modelsArea->viewport());
    models->setContentsMargins(PageScaffold::paddingOf(this));
    auto* column = new QVBoxLayout(models);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(buildBrandingPanel(models));
    // The template list comes from a factory that may be empty; m_templates then stays null and
    // the page holds the branding panel alone.
    if (parts.templates) {
        m_templates = parts.templates(models);
        column->addWidget(m_templates);
    }
    column->addStretch(1);
    modelsArea->setWidget(models);

    // Second scrollArea() call, so this page gets index 1, the one showSection() uses for
    // "pulseiras".
    QScrollArea* bandsArea = scrollArea();
    auto* bands = new QWidget(bandsArea->viewport());
    bands->setContentsMargins(PageScaffold::paddingOf(this));
    auto* bandColumn = new QVBoxLayout(bands);
    bandColumn->setContentsMargins(0, 0, 0, 0);
    m_wristbands = new WristbandSettingsTab(parts.openBuilder, bands);
    bandColumn->addWidget(m_wristbands);
    bandColumn->addStretch(1);
    bandsArea->setWidget(bands);
    // No initial section, or an unknown one, falls back to "modelos".
    showSection(m_initialSection == u"pulseiras" ? QStringLiteral("pulseiras") : QStringLiteral("modelos"));
}

PrintSettingsTab::~PrintSettingsTab() = default;

// A section laid out for the first time while hidden keeps a squeezed header: each page is shown once as
// the tab first appears, so both are laid out at their real width.
void PrintSettingsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_laidOut)
        return;
    m_laidOut = true;
    // The loop ends on the last page, so the index is kept to return to the section that was
    // chosen. With "modelos" open it goes 0, 1 and back to 0.
    const int current = m_pages->currentIndex();
    for (int page = 0; page < m_pages->count(); ++page)
        m_pages->setCurrentIndex(page);
    m_pages->setCurrentIndex(current);
}

// Appends the new area to m_pages as well as returning it, so m_pages must already exist.
QScrollArea* PrintSettingsTab::scrollArea()
{
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_pages->addWidget(scroll);
    return scroll;
}

// Any value other than "pulseiras" is stored as "modelos". The chips are set again on each call
// because their selected flag is part of the item.
void PrintSettingsTab::showSection(const QString& section)
{
    m_section = section == u"pulseiras" ? section : QStringLiteral("modelos");
    const bool bands = m_section == u"pulseiras";
    m_chips->setItems({ { QStringLiteral("Modelos"), !bands, [this] { showSection(QStringLiteral("modelos")); } },
        { QStringLiteral("Pulseiras e etiquetas"), bands, [this] { showSection(QStringLiteral("pulseiras")); } } });
    m_pages->setCurrentIndex(bands ? 1 : 0);
}

// Null until toggleBranding() has run for the first time.
ClinicBrandingSection* PrintSettingsTab::branding() const { return m_branding; }

QWidget* PrintSettingsTab::buildBrandingPanel(QWidget* parent)
{
    auto* card = new SettingsCard(QString(), parent);
    m_brandingToggle = new AppLinkCard(QStringLiteral("palette"), QStringLiteral("Identidade visual"),
        QStringLiteral("Logo e imagens da clínica usadas pelos modelos"), card);
    m_brandingToggle->setObjectName(QStringLiteral("brandingPanelToggle"));
    m_brandingToggle->setOpen(false);
    connect(m_brandingToggle, &AppLinkCard::clicked, this, &PrintSettingsTab::toggleBranding);
    card->body()->addWidget(m_brandingToggle);
    m_brandingHolder = new QWidget(card);
    auto* holder = new QVBoxLayout(m_brandingHolder);
    holder->setContentsMargins(0, 8, 0, 0);
    m_brandingHolder->hide();
    card->body()->addWidget(m_brandingHolder);
    return card;
}

// Asks isHidden() and not isVisible(): an open panel still counts as open while the tab itself is
// not on screen.
bool PrintSettingsTab::isBrandingOpen() const { return !m_brandingHolder->isHidden(); }

// The section loads the first time the panel opens, and keeps what it holds while it is closed.
void PrintSettingsTab::toggleBranding()
{
    if (!m_branding) {
        m_branding = new ClinicBrandingSection(m_brandingHolder);
        m_brandingHolder->layout()->addWidget(m_branding);
    }
    // Read before the holder changes: hidden now means this click opens it. The same value then
    // drives the holder and the arrow card, so the two cannot disagree.
    const bool open = m_brandingHolder->isHidden();
    m_brandingHolder->setHidden(!open);
    m_brandingToggle->setOpen(open);
}

} // namespace oravela

#include "moc_print_settings_tab.cpp"
