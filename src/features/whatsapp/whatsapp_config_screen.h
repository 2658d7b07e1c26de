#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;

namespace oravela {

class AppIconButton;
class AppTabChipBar;
class PageScaffold;
class WhatsAppConfigState;
class WhatsAppDispatchRoutesSection;
class WhatsAppInstanceActions;
class WhatsAppInstancesTab;
class WhatsAppTemplatesSection;

// The "whatsapp" tab of the settings: the clinic's numbers ("Conexão": connect, pair, validate, repair and
// remove them), its ready messages, its dispatch routes and its attendance teams, as four sub-tabs. The
// statuses of the QR-paired numbers are read again every 30 s while the tab lives. A new address of the tab
// moves the sub-tab in place, without a reload.
class WhatsAppConfigScreen : public QWidget
{
    Q_OBJECT

public:
    // `onSubTab`, when given, is told the sub-tab chosen instead of the application moving to its address
    // (the screen shown inside a dialog).
    explicit WhatsAppConfigScreen(std::optional<QString> initialSubTab, QWidget* parent = nullptr,
        std::function<void(const QString&)> onSubTab = {});
    ~WhatsAppConfigScreen() override;

    // A new address of the tab: its "whatsapp_tab" shown in place, nothing loaded again.
    void followSubTab(const std::optional<QString>& key);

    const QString& subTab() const { return m_subTab; }
    WhatsAppConfigState& state() const { return *m_state; }
    WhatsAppInstanceActions& actions() const { return *m_actions; }
    PageScaffold* scaffold() const { return m_scaffold; }
    AppTabChipBar* subTabBar() const { return m_chips; }
    // The content of the sub-tab shown.
    QWidget* page() const { return m_page; }
    void selectSubTab(const QString& key);

private:
    void build();
    void render();
    void showSubTab();
    void renderChips();

    QString m_subTab;
    std::function<void(const QString&)> m_onSubTab;
    WhatsAppConfigState* m_state = nullptr;
    WhatsAppInstanceActions* m_actions = nullptr;
    PageScaffold* m_scaffold = nullptr;
    AppIconButton* m_refresh = nullptr;
    AppTabChipBar* m_chips = nullptr;
    QStackedWidget* m_body = nullptr;
    QPointer<QWidget> m_page;
    QString m_shownSubTab;
    QPointer<WhatsAppInstancesTab> m_instancesTab;
    QPointer<WhatsAppTemplatesSection> m_templates;
    QPointer<WhatsAppDispatchRoutesSection> m_dispatch;
};

} // namespace oravela
