#pragma once

#include "core/navigation/settings_tab_catalogue.h"
#include "core/screens/route_inputs_receiver.h"
#include "features/settings/settings_tab_registry.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppTabChipBar;
class ClinicDataTab;
class ScrollAwayHeader;

// The settings page ("/configuracoes?tab=<slug>"): the groups of settings the user may see as chips, the
// tabs of the chosen group as a second row of chips when it has more than one, and the chosen tab's
// content. Choosing a chip changes the address, which the page follows in place: the clinic data form
// lives as long as the page (what is typed stays while other tabs are shown), every other tab is built
// when it is shown and dropped when another one is. The whole page waits for the clinic data's first load.
class SettingsScreen : public QWidget, public RouteInputsReceiver
{
    Q_OBJECT

public:
    SettingsScreen(
        SettingsRouteInputs inputs, std::shared_ptr<const SettingsTabRegistry> tabs, QWidget* parent = nullptr);
    ~SettingsScreen() override;

    void takeRouteState(const RouteState& state) override;
    void setInputs(SettingsRouteInputs inputs);

    // What the address asked for, aliases resolved; possibly a tab this user cannot open.
    const QString& requestedTab() const { return m_tab; }
    // The slug shown now; empty while nothing is.
    const QString& activeSlug() const { return m_shownSlug; }
    bool isLoading() const;
    // The content of the active tab (the clinic data form for "geral"), or null.
    QWidget* tabContent() const;
    ClinicDataTab* clinicData() const { return m_clinicData; }
    AppTabChipBar* groupChips() const { return m_groupChips; }
    AppTabChipBar* tabChips() const { return m_tabChips; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader(QWidget* parent);
    void render();
    void renderChips(const QList<VisibleSettingsGroup>& groups, const QString& active);
    void showContent(const QString& slug);
    void selectTab(const QString& slug);
    void applyPadding();

    SettingsRouteInputs m_inputs;
    std::shared_ptr<const SettingsTabRegistry> m_tabs;
    QString m_tab;
    QString m_shownSlug;
    SettingsRouteInputs m_shownInputs;

    QStackedWidget* m_faces = nullptr;
    QWidget* m_loadingFace = nullptr;
    QWidget* m_emptyFace = nullptr;
    ScrollAwayHeader* m_page = nullptr;
    QWidget* m_header = nullptr;
    AppTabChipBar* m_groupChips = nullptr;
    AppTabChipBar* m_tabChips = nullptr;
    QStackedWidget* m_body = nullptr;
    ClinicDataTab* m_clinicData = nullptr;
    QPointer<QWidget> m_content;
};

} // namespace oravela
