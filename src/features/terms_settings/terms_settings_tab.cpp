/*
 * Builds a settings page of three sub-tabs: a tab bar on a shaded strip, above a stack that holds
 * one page per tab. The constructor creates all three pages at once, and a tab change moves the
 * stack to the page with the same index. The page on show is read back from the stack, not from
 * the bar.
 */
#include "features/terms_settings/terms_settings_tab.h"

#include "core/theme/app_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/terms_settings/contract_messages_settings_tab.h"
#include "features/terms_settings/signature_settings_tab.h"
#include "features/terms_settings/term_templates_tab.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

TermsSettingsTab::TermsSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_tabs(new AppTabBar(
          { { QStringLiteral("Ajustes") }, { QStringLiteral("Documentos") }, { QStringLiteral("Envio") } }, this))
    , m_views(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("termsSettingsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("termsSettingsTabStrip"));
    strip->setAutoFillBackground(true);
    QPalette shade = strip->palette();
    shade.setColor(QPalette::Window, appColors().background);
    strip->setPalette(shade);
    auto* stripRow = new QVBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    m_tabs->setObjectName(QStringLiteral("termsSettingsTabs"));
    stripRow->addWidget(m_tabs);
    column->addWidget(strip);
    // Pages are added in the order of the bar's labels, since the two meet by index alone: index 1
    // is "Documentos" and TermTemplatesTab.
    m_views->addWidget(new SignatureSettingsTab(m_views));
    m_views->addWidget(new TermTemplatesTab(m_views));
    m_views->addWidget(new ContractMessagesSettingsTab(m_views));
    column->addWidget(m_views, 1);
    connect(m_tabs, &AppTabBar::currentChanged, m_views, &QStackedWidget::setCurrentIndex);
    m_tabs->setCurrentIndex(0);
}

QWidget* TermsSettingsTab::currentView() const { return m_views->currentWidget(); }

} // namespace oravela

#include "moc_terms_settings_tab.cpp"
