#pragma once

#include "features/appointment_form/money/models/appointment_money_context.h"
#include "features/appointment_form/money/models/appointment_money_state.h"
#include "features/appointment_form/money/models/plan_linked_rows.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

class QWidget;

namespace oravela {

class AdditionalServicesSection;
class AppTabBar;
class AppointmentCompositionLoader;
class FinancialTab;
class StatusBadge;

// The appointment form's further activities, supplies and financial side, plugged into the form through
// the few calls below.
class AppointmentMoneyPanel : public QObject
{
    Q_OBJECT

public:
    AppointmentMoneyPanel(AppointmentMoneyContext context, QWidget* form);
    ~AppointmentMoneyPanel() override;

    QWidget* buildGeneralSection(QWidget* parent);
    QWidget* buildFinancialTab(QWidget* parent);
    // The badge row over the tabs, and the alert dot on the tab `financialIndex`.
    QWidget* buildFinancialSigns(QWidget* parent, AppTabBar* tabs, int financialIndex);

    void setPatient(const std::optional<QJsonObject>& patient);
    // The main professional, room or activity changed.
    void mainChanged();
    void insertPayloadKeys(QJsonObject& payload) const;
    // The plan link or what is known of the plans changed: the badge over the tabs follows.
    void planChanged() { refreshSigns(); }
    // The catalogue read again (after its manager closed): further activities offer what it holds now.
    void replaceCatalogue(const JsonList& categories, const JsonList& procedures);
    // The active rooms read again: further activities offer them, in their colours.
    void replaceRooms(const QStringList& rooms, const QHash<QString, QColor>& colors);

    AppointmentMoneyState& state() { return m_state; }
    AdditionalServicesSection* section() const { return m_section; }
    AppointmentCompositionLoader& compositionLoader() const { return *m_loader; }

    // Plan sessions and supplies ticked on the plan tab.
    void addPlanActivity(const PlanLinkedActivity& activity);
    bool hasPlanActivity(const QString& planItemId) const;
    void removePlanActivity(const QString& planItemId);
    void removePlanActivities();
    void bumpPlanSupply(const SupplyEntry& supply, double delta);
    // True, with the reason shown, while a plan supply ticked before the supplies were read still waits for
    // them: saved now, the appointment would go without it.
    bool holdSaveForPlanSupplies();
    void linkPlanRow(int key, const QString& planId, const QString& planItemId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openCompositionDialog();
    void refreshSigns();
    void rowsChanged();
    void applyWaitingPlanSupplies();

    AppointmentMoneyContext m_context;
    AppointmentMoneyState m_state;
    QWidget* m_form;
    AppointmentCompositionLoader* m_loader;
    bool m_compositionOpened = false;
    QList<PlanSupplyBump> m_waitingPlanSupplies;
    AdditionalServicesSection* m_section = nullptr;
    FinancialTab* m_financial = nullptr;
    QWidget* m_signs = nullptr;
    AppTabBar* m_tabs = nullptr;
    int m_financialIndex = -1;
};

} // namespace oravela
