#pragma once

#include <QWidget>

#include <functional>

namespace oravela {

class AppIconButton;
class AuthNotifier;
class GlobalSearchBarButton;
class NotificationsBell;
class ImpersonationChip;
class ProfilePill;
class QuickSlotButtons;
class UnitSwitcher;
class TimeClockShortcut;
class TopBarBrand;

// The logged-in shell's top bar: the horizontal logo on wide windows, the fitted brand on narrow ones, and
// the actions (support-session chip, time clock, birthdays, unit, search and quick slots below 1280 px, new task,
// notifications, support, the user's profile); from 1280 px the search bar and the quick slots are its centred title.
class ShellTopBar : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    static constexpr int wideHeight = 64;
    static constexpr int narrowHeight = 56;

    ShellTopBar(std::function<void(const QString&)> go, QWidget* parent = nullptr);
    ~ShellTopBar() override;

    // Lays the bar out for a window width.
    void setWindowWidth(int width);
    GlobalSearchBarButton* searchButton() const { return m_search; }
    // What answers whether the punch reminder may open now (the shell's duties).
    void setPunchReminderGate(std::function<bool()> mayRemind);
    TimeClockShortcut* timeClockShortcut() const { return m_timeClock; }
    AppIconButton* newTaskButton() const { return m_newTask; }
    AppIconButton* supportButton() const { return m_support; }
    AppIconButton* birthdaysButton() const { return m_birthdays; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void renderUser();
    void makeImpersonationChip();
    void showUnitSwitcher();
    void makeQuickSlots();
    void renderTimeClockShortcut();
    bool showsTimeClockShortcut() const;
    bool offersNewTask() const;
    void showSupportState();
    // The row in the order the bar shows its parts, and Tab in the same order.
    void arrange(bool extraWide);
    QList<QWidget*> titleParts() const;
    QList<QWidget*> actionParts() const;
    void orderTabs();

    AuthNotifier& m_auth;
    QWidget* m_leading;
    TopBarBrand* m_logo;
    TopBarBrand* m_brand;
    ImpersonationChip* m_chip = nullptr;
    UnitSwitcher* m_units = nullptr;
    ProfilePill* m_profile;
    GlobalSearchBarButton* m_search;
    NotificationsBell* m_bell;
    QuickSlotButtons* m_quickSlots = nullptr;
    AppIconButton* m_newTask;
    AppIconButton* m_support;
    AppIconButton* m_birthdays;
    // Between the search bar and the quick slots in the centred title of the widest bars.
    QWidget* m_titleDivider;
    std::function<void(const QString&)> m_go;
    TimeClockShortcut* m_timeClock = nullptr;
    QString m_timeClockKey;
    std::function<bool()> m_mayRemind;
    int m_width = 0;
    bool m_extraWide = false;
};

} // namespace oravela
