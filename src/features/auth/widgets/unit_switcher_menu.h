#pragma once

#include "core/json/json_read.h"
#include "core/widgets/select/app_popup_panel.h"

#include <functional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AuthNotifier;

// What the unit switcher's menu offers, read from the session when it opens.
struct UnitSwitcherChoices
{
    JsonList units;
    // Empty in the all-units scope.
    QString currentUnitId;
    bool allUnitsScope = false;
    bool canUseAllUnits = false;
    bool severalClinics = false;
    QString currentUnitName;

    static UnitSwitcherChoices of(const AuthNotifier& auth);
};

// The switcher's menu: the switch rows ("Todas as clínicas", the units), "Trocar de clínica" when the user
// has several clinics, and "Gerenciar clínicas". A click outside closes it.
class UnitSwitcherMenu : public AppPopupPanel
{
    Q_OBJECT

public:
    static constexpr int menuWidth = 260;

    UnitSwitcherMenu(QWidget* anchor, const UnitSwitcherChoices& choices, bool switching);

    // Keeps the panel's surface within `height` by scrolling the switch rows (the clinic and settings rows
    // stay in view).
    void limitSurfaceHeight(int height);

Q_SIGNALS:
    // A switch row was clicked: a unit id, or "all".
    void switchRequested(const QString& target);
    void chooseClinicRequested();
    void manageUnitsRequested();

private:
    void addSwitchRows(const UnitSwitcherChoices& choices, bool switching);
    QPushButton* addRow(QVBoxLayout* column, const QString& text, const QString& iconName, bool selected);
    void addDivider(QVBoxLayout* column);

    QScrollArea* m_switchRows = nullptr;
};

} // namespace oravela
