#pragma once

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class QLabel;

namespace oravela {

class AuthNotifier;
class BusySpinner;
class ElidedLabel;
class UnitSwitcherMenu;

// Where the user works (a unit, or all units) with a menu to change unit or scope, move to another clinic
// or manage the units. A view over the session: it keeps no session data of its own.
class UnitSwitcher : public QAbstractButton
{
    Q_OBJECT

public:
    // The top bar's compact form opens its menu from its right edge; the drawer's fills its width and opens
    // the menu from its left edge.
    enum class Variant { topBar, drawer };

    explicit UnitSwitcher(Variant variant, QWidget* parent = nullptr);
    ~UnitSwitcher() override;

    // Runs just before the switcher takes the user to the units settings (the drawer closes itself).
    void setOnNavigate(std::function<void()> onNavigate) { m_onNavigate = std::move(onNavigate); }
    bool isSwitching() const { return m_switching; }
    void setMenuOpen(bool open);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void switchTo(const QString& target, const QString& currentUnitId);
    void showSwitchResult(bool switched);
    void chooseClinic();
    void openManageUnits();

    AuthNotifier& m_auth;
    Variant m_variant;
    QLabel* m_icon;
    BusySpinner* m_spinner;
    ElidedLabel* m_label;
    QLabel* m_arrow;
    QPointer<UnitSwitcherMenu> m_menu;
    std::function<void()> m_onNavigate;
    bool m_switching = false;
    bool m_menuOpen = false;
};

} // namespace oravela
