/*
 * Keeps one section alive at a time under a bar of three tabs. The constructor and a tab press
 * both end in showSection, which deletes the old section and puts the new one in the same layout,
 * so nothing of the old section's state is carried over.
 */
#include "features/convenios/widgets/insurance_billing_tab.h"

#include "core/widgets/navigation/app_tab_bar.h"
#include "features/convenios/widgets/insurance_summary_section.h"
#include "features/convenios/widgets/tiss_batches_section.h"
#include "features/convenios/widgets/tiss_guides_section.h"

#include <QVBoxLayout>

namespace oravela {

InsuranceBillingTab::InsuranceBillingTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("insuranceBillingTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_tabs = new AppTabBar(
        { AppTab { QStringLiteral("Guias"), AppIconKind::receipt },
            AppTab { QStringLiteral("Lotes"), AppIconKind::inventory },
            AppTab { .label = QStringLiteral("Por convênio"), .iconName = QStringLiteral("leaderboard") } },
        this);
    m_tabs->setObjectName(QStringLiteral("insuranceBillingTabs"));
    m_tabs->setShowDivider(false);
    layout->addWidget(m_tabs);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body, 1);
    connect(m_tabs, &AppTabBar::currentChanged, this, &InsuranceBillingTab::showSection);
    showSection(0);
}

InsuranceBillingTab::~InsuranceBillingTab() = default;

// An index other than 1 or 2 shows the guides. The bar is moved first when the call did not come
// from it, as when the guides section asks for the batches.
void InsuranceBillingTab::showSection(int index)
{
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    delete m_section;
    // The callback is kept by the guides section, so it holds a guarded pointer and does nothing
    // once this tab is gone.
    QPointer<InsuranceBillingTab> self(this);
    if (index == 1)
        m_section = new TissBatchesSection(this);
    else if (index == 2)
        m_section = new InsuranceSummarySection(this);
    else
        m_section = new TissGuidesSection(
            [self] {
                if (self)
                    self->showSection(1);
            },
            this);
    m_body->addWidget(m_section);
}

} // namespace oravela

#include "moc_insurance_billing_tab.cpp"
