/*
 * Places the lead-ads settings widget in a scrollable page frame under a fixed title.
 */
#include "features/crm/screens/crm_meta_leads_screen.h"

#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/crm/screens/meta_leads_settings_tab.h"

#include <QVBoxLayout>

namespace oravela {

CrmMetaLeadsScreen::CrmMetaLeadsScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("crmMetaLeadsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new PageScaffold(this);
    layout->addWidget(scaffold);
    auto* header = new PageHeader(QStringLiteral("Meta e Google Ads"));
    header->setSubtitle(QStringLiteral(
        "Receba leads de formulários Meta/Google no CRM e devolva conversões (fechou/LTV) às plataformas."));
    scaffold->setHeader(header);
    m_tab = new MetaLeadsSettingsTab;
    scaffold->setScrollable(true);
    scaffold->setContent(m_tab);
    // Ends as soon as the read is started; the tab shows its own spinner and errors while it runs.
    scaffold->setOnRefresh([tab = m_tab]() -> QCoro::Task<> {
        tab->load();
        co_return;
    });
    // The frame shows its content from the start, since waiting and failure are drawn inside the
    // tab.
    scaffold->setStatus(PageStatus::data);
}

} // namespace oravela

#include "moc_crm_meta_leads_screen.cpp"
