#pragma once

#include "core/navigation/app_nav_item.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QBoxLayout;
QT_END_NAMESPACE

namespace oravela {

class AppRouter;
class AuthNotifier;
class ClinicChoiceOnLogin;
class FloatingEditorDock;
class FloatingRecordingIndicator;
class ImpersonationStrip;
class MobileBottomNav;
class NavigationPanel;
class NavigationRail;
class NotificationsPanel;
class ShellDuties;
class TeamChatDock;
class ShellDrawer;
class ShellTopBar;
class SidebarCollapsedNotifier;

// The frame around every page of a signed-in user. By window width it shows the sidebar panel (wide), the
// icon rail (wide, collapsed; the full panel floats over the page while the pointer is on it) or the
// drawer with the bottom bar (narrow), above them the top bar, and the routed page guarded by its module.
class HomeShell : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    explicit HomeShell(QWidget* parent = nullptr);
    ~HomeShell() override;
    Q_DISABLE_COPY_MOVE(HomeShell)

    // Builds the page of the router's current address in its place (`build` gets the widget to build it in)
    // and shows it; the previous page goes. Answers the page built (for a page its user may not open, the gate
    // that stands for it), or nullptr when a newer page was shown while it was being built (the newer one stays).
    using PageBuilder = std::function<QWidget*(QWidget* parent)>;
    QWidget* showPage(const PageBuilder& build);
    QWidget* page() const { return m_page; }

    // The entries of the navigation: what the user sees, then the sidebar's own order.
    QList<AppNavItem> visibleItems() const;
    QList<AppNavItem> sidebarItems() const;

    ShellDuties* duties() const { return m_duties; }
    // The login's clinic question is still to be answered: the page waits for the clinic it is to show.
    bool waitsForClinicChoice() const;

Q_SIGNALS:
    void clinicChoiceSettled();

public:
    bool isHoverExpanded() const { return m_hoverExpanded; }
    void setHoverExpanded(bool expanded);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintPageBackground();
    void relayout();
    enum Navigation : unsigned {
        panelNavigation = 1,
        railNavigation = 2,
        bottomNavigation = 4,
        floatingNavigation = 8,
        drawerNavigation = 16,
        allNavigations = 31,
    };
    void renderNavigation();
    bool showsStale(Navigation navigation, const QWidget* widget) const;
    void fillShownNavigation();
    void placeFloatingPanel();
    NavigationPanel* floatingPanel();
    NavigationPanel& panel();
    void makeNotificationsPanelIfOpen();
    NavigationRail& rail();
    ImpersonationStrip& impersonationStrip();
    void showImpersonationStrip();
    MobileBottomNav& bottomNav();
    void unpin();
    void placeDock();
    void hostFloatingEditors();
    void closeEditorsOfOtherClinic();
    QString currentPath() const;
    void go(const QString& path);
    void logout();
    // The access restriction's cover over the whole body, while the service refuses the member.
    void coverIfRestricted();

    AuthNotifier& m_auth;
    AppRouter& m_router;
    SidebarCollapsedNotifier& m_collapsed;
    ShellTopBar* m_topBar;
    QPointer<ImpersonationStrip> m_strip;
    QWidget* m_body;
    NavigationPanel* m_panel = nullptr;
    NavigationRail* m_rail = nullptr;
    QWidget* m_pageColumn;
    MobileBottomNav* m_bottomNav = nullptr;
    NavigationPanel* m_floating = nullptr;
    ShellDrawer* m_drawer;
    NotificationsPanel* m_notifications = nullptr;
    ShellDuties* m_duties;
    ClinicChoiceOnLogin* m_clinicChoice = nullptr;
    QBoxLayout* m_bodyRow = nullptr;
    QBoxLayout* m_column = nullptr;
    FloatingEditorDock* m_dock = nullptr;
    FloatingRecordingIndicator* m_recording = nullptr;
    TeamChatDock* m_teamChat = nullptr;
    QPointer<QWidget> m_page;
    quint64 m_pageTicket = 0;
    QPointer<QWidget> m_restrictedCover;
    // The clinic the floating editors were written in; they are closed when the session leaves it.
    QString m_editorsClinic;
    bool m_hoverExpanded = false;
    // The navigations whose entries or chosen page changed since they were last filled (`Navigation` bits).
    unsigned m_staleNavigation = allNavigations;
};

} // namespace oravela
