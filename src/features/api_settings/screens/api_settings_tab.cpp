/*
 * Puts a two-tab strip over a box that holds one page at a time. A tab change reaches showPage(),
 * which retires the current page and builds the chosen one from scratch, so no page state carries
 * over between selections.
 */
#include "features/api_settings/screens/api_settings_tab.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/api_settings/screens/api_inbound_section.h"
#include "features/api_settings/screens/api_keys_settings_tab.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace oravela {

ApiSettingsTab::ApiSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_tabs(nullptr)
    , m_pageBox(nullptr)
{
    setObjectName(QStringLiteral("apiSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("apiSettingsTabStrip"));
    // A plain QWidget does not fill its background by default, so without this the palette colour
    // set below would not show.
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, appColors().surface);
    strip->setPalette(stripPalette);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    // The order here is what the icons below and showPage() count on: 0 is "Entrada" and 1 is
    // "Saída".
    m_tabs = new AppTabBar({ { QStringLiteral("Entrada") }, { QString::fromUtf8("Saída") } }, strip);
    m_tabs->setShowDivider(true);
    m_tabs->setShowScrollArrows(false);
    // Arrows into and out of the clinic.
    m_tabs->tabBar()->setTabIcon(0, themedIcon(u"south_west", appColors().inkSoft));
    m_tabs->tabBar()->setTabIcon(1, themedIcon(u"north_east", appColors().inkSoft));
    stripLayout->addWidget(m_tabs);
    layout->addWidget(strip);
    m_pageBox = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(m_pageBox);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageBox, 1);
    connect(m_tabs, &AppTabBar::currentChanged, this, &ApiSettingsTab::showPage);
    m_tabs->setCurrentIndex(0);
    // Called directly, so the first page exists even if setting the index signals no change.
    showPage(0);
}

// Index 1 gives the keys page and any other value the inbound one, so there is always a page.
void ApiSettingsTab::showPage(int index)
{
    // Later: the old page may still be inside a click or a wait of its own.
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    // The old page lives until the event loop deletes it, so these would still point to it if they
    // were not cleared here.
    m_inbound = nullptr;
    m_keys = nullptr;
    if (index == 1) {
        m_keys = new ApiKeysSettingsTab(m_pageBox);
        m_page = m_keys;
    } else {
        m_inbound = new ApiInboundSection(m_pageBox);
        m_page = m_inbound;
    }
    m_pageBox->layout()->addWidget(m_page);
    m_page->show();
}

} // namespace oravela

#include "moc_api_settings_tab.cpp"
