#pragma once

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class QLabel;
class QVariantAnimation;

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
    // How much of the open menu's highlight the switcher shows: 0 closed, 1 open, in between while it fades.
    qreal highlight() const { return m_highlight; }
    void setMenuOpen(bool open);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void fadeHighlightTo(qreal target);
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
    QVariantAnimation* m_highlightFade;
    qreal m_highlight = 0;
};

} // namespace oravela
