#pragma once

#include <QWidget>

namespace oravela {

class MetaLeadsSettingsTab;

// "Meta e Google Ads" ("/crm/meta-leads"): the lead-ads settings of the clinic in the page frame.
class CrmMetaLeadsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CrmMetaLeadsScreen(QWidget* parent = nullptr);

    MetaLeadsSettingsTab* tab() const { return m_tab; }

private:
    MetaLeadsSettingsTab* m_tab;
};

} // namespace oravela
