#pragma once

#include <QPointer>
#include <QWidget>

namespace oravela {

class ApiInboundSection;
class ApiKeysSettingsTab;
class AppTabBar;

// The "api-externa" settings tab: the clinic's integrations with outside systems, "Entrada" (what flows
// in) and "Saída" (keys and webhooks). A sub-tab's page is built anew each time it is selected.
class ApiSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit ApiSettingsTab(QWidget* parent = nullptr);

    AppTabBar* tabBar() const { return m_tabs; }
    // The page of the sub-tab selected now (the other one is null).
    ApiInboundSection* inboundPage() const { return m_inbound; }
    ApiKeysSettingsTab* keysPage() const { return m_keys; }

private:
    void showPage(int index);

    AppTabBar* m_tabs;
    QWidget* m_pageBox;
    QPointer<QWidget> m_page;
    QPointer<ApiInboundSection> m_inbound;
    QPointer<ApiKeysSettingsTab> m_keys;
};

} // namespace oravela
