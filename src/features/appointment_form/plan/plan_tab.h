#pragma once

#include "features/appointment_form/plan/plan_coverage.h"
#include "features/appointment_form/plan/plan_link.h"
#include "features/appointment_form/plan/plan_visit_hooks.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

class PlanCoverageBanner;

// What a ticked service or category item books: a catalogue activity, or its category alone.
struct PlanItemActivity
{
    std::optional<QJsonObject> procedure {};
    QString categoryId {};
};

// What the tab reads of the form whenever it redraws.
struct PlanFormContext
{
    std::optional<QString> patientId {};
    std::optional<QString> procedureId {};
    QDate appointmentDay {};
    bool editing = false;
    QString professionalName {};
    std::optional<QString> room {};
    QTime time {};
};

struct PlanFormHooks
{
    std::function<PlanFormContext()> context {};
    std::function<std::optional<QJsonObject>(const QString& procedureId)> procedureById {};
    std::function<JsonList()> procedures {};
    std::function<bool(const QString& categoryId)> categoryExists {};
    std::function<QString(const QString& categoryId)> categoryPath {};
    std::function<std::optional<int>(const QString& categoryId)> categoryMinutes {};
    PlanVisitHooks visit {};
    // The active catalogue fetched again because a plan's activity was missing from the form's.
    std::function<void(const JsonList& procedures)> replaceProcedures {};
    // Set only for users who may manage the catalogue: the "Gerenciar" action of the missing-item notices.
    std::function<void()> manageProcedures {};
    std::function<void()> manageCategories {};
    // The patient field the tab shows while no patient is chosen; it lives as long as the tab.
    std::function<QWidget*()> patientPicker {};
};

// The "Plano" tab: the patient's plans covering this booking, and which plan sessions it consumes.
class PlanTab : public QWidget
{
    Q_OBJECT

public:
    PlanTab(PlanFormHooks hooks, PlanLink initialLink, PlanCoverageBanner* banner, QWidget* parent = nullptr);

    const PlanLink& link() const { return m_link; }
    const PlanCoverage& coverage() const { return m_coverage; }
    bool isLoading() const { return m_loading; }
    // The title of the covering match of the linked plan; none before coverage names it.
    std::optional<QString> linkedPlanTitle() const;
    // The edited supplies of the linked session's next visit, when its plan has them.
    std::optional<SupplyList> linkedNextSupplies() const;

    // The plan whose schedule is open, while the coverage still lists it.
    std::optional<QJsonObject> schedulePlan() const;
    void closeSchedule();
    // Wide windows show an open schedule beside the form (see schedulePlan), others inside the plan's card.
    void setWideWindow(bool wide);

    // The patient, activity or day changed on the form.
    void formChanged();
    void loadCoverage(bool force);

Q_SIGNALS:
    void linkChanged();
    // A ticked service item becomes the form's activity.
    void activityRequested(const QJsonObject& procedure);
    // A category sold without a fixed activity is booked by the category alone.
    void pendingCategoryRequested(const QString& categoryId);
    // The whole plan was booked by the schedule dialog: the form has nothing left to send.
    void planScheduled();
    // The tab was drawn again (coverage, link or form changes): what the other tabs read from it may differ.
    void redrawn();

private:
    void redraw();
    void fillContent();
    void clearContent();
    void buildResults(const PlanFormContext& context);
    void setLink(const PlanLink& link);
    void toggleMatch(const QJsonObject& match);
    void applyItem(const QJsonObject& plan, const QJsonObject& item, bool catalogueFetched = false);
    QCoro::Task<> fetchCatalogueThenApply(QJsonObject plan, QJsonObject item);
    bool activityMissing(const QJsonObject& item) const;
    // The catalogue activity, or the category alone, a ticked item books; none (with the reason shown)
    // when the catalogue lacks it.
    std::optional<PlanItemActivity> itemActivity(const QJsonObject& item);
    void addVisitActivity(
        const QString& planId, const QString& itemId, const QJsonObject& item, const PlanItemActivity& activity);
    void bumpItemSupply(const QJsonObject& item, double delta);
    QStringList visitItemIds() const;
    void forgetCoverage();
    QCoro::Task<> scheduleWholePlan(QJsonObject plan);
    // "Criar plano para este paciente": the plan editor as a dialog, then the coverage again.
    QCoro::Task<> createPlan();

    PlanFormHooks m_hooks;
    PlanLink m_link;
    PlanCoverage m_coverage;
    std::optional<QString> m_error;
    bool m_loading = false;
    int m_ticket = 0;
    // Items whose activity is being fetched from the catalogue.
    QStringList m_lookingUp;
    std::optional<QString> m_lastPatient;
    std::optional<QString> m_lastProcedure;
    std::optional<QString> m_openSchedulePlanId;
    bool m_wide = false;
    PlanCoverageBanner* m_banner;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    QWidget* m_patientPicker = nullptr;
};

} // namespace oravela
