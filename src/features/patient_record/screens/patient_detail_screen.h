#pragma once

#include "core/api/retried_write.h"
#include "core/state/load_state.h"
#include "features/patient_record/models/patient_record_data.h"
#include "features/patient_record/patient_record_slots.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class AppTabBar;
class PageHeader;
class PageScaffold;
class PatientDetailsTab;
class PatientTimelineTab;

// Everything the clinic holds about one patient: a header with the patient's actions over a bar of
// tabs, each tab a panel that loads its own data from the patient id.
class PatientDetailScreen : public QWidget
{
    Q_OBJECT

public:
    PatientDetailScreen(QString id, std::optional<QString> tab, std::optional<QString> contract,
        QWidget* parent = nullptr, PatientRecordSlots recordSlots = {});
    ~PatientDetailScreen() override;

    void load();

    const QString& patientId() const { return m_id; }
    const LoadState<PatientRecordData>& state() const { return m_state; }
    // The counts of the tabs; empty until one load of them succeeded.
    PatientRecordCounts counts() const { return m_counts.value().value_or(PatientRecordCounts {}); }
    int currentTab() const;

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    QJsonObject patient() const;
    void build();
    void redraw();
    void redrawHeaderParts(const QJsonObject& patient, const QString& name, bool loading);
    void redrawNotices();
    // What the header offers for a patient once read: edit, record, more actions, reminder group.
    QList<QWidget*> patientActions(const QString& name);
    void redrawTabLabels();
    void showTab(int index);
    QWidget* buildPanel(int index);
    void fillContractsSlot();
    // Reads the record again; `afterwards` runs once the newest read ended, unless the page is left.
    void reload(std::function<void()> afterwards);
    void loadCounts();
    void go(const QString& location);
    void goBack();
    void openMenu();
    void togglePatientActive();
    void mergePatient();
    void rebuildPanels();
    void decidePendingDeletion(bool approve);
    QWidget* pendingDeletionNotice(const QJsonObject& pending);
    void enableDeletionDecision(bool enabled);

    QString m_id;
    std::optional<QString> m_contract;
    PatientRecordSlots m_slots;
    LoadState<PatientRecordData> m_state;
    LoadState<PatientRecordCounts> m_counts;
    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    AppIconButton* m_refresh = nullptr;
    // What the header's parts were made from: a part given again lays the whole header out anew.
    QString m_headerPartsKey;
    AppIconButton* m_menuButton = nullptr;
    QWidget* m_notices = nullptr;
    QVBoxLayout* m_noticesLayout = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QList<QPointer<QWidget>> m_panels;
    PatientDetailsTab* m_details = nullptr;
    QPointer<QWidget> m_contractsSlot;
    PatientTimelineTab* m_timeline = nullptr;
    // The deletion request being decided, or decided and not yet read again: its buttons take no more clicks.
    QString m_decidedRequestId;
    // A decision asked again after its answer was lost goes under its first key: the service decides once.
    RetriedWrite<QString> m_deletionDecisions;
    bool m_sendingRegistrationLink = false;
    bool m_invitingToApp = false;
    // From the confirmed change until the record shows it: the entry takes no second change.
    bool m_togglingActive = false;
    std::shared_ptr<RetriedWrite<QString>> m_appInvites = std::make_shared<RetriedWrite<QString>>();
    QList<std::function<void()>> m_afterLoad;
};

} // namespace oravela
