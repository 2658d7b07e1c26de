#pragma once

#include "core/json/json_read.h"
#include "core/widgets/data/app_surface_card.h"

#include <QWidget>

#include <functional>

class QListView;
class QVBoxLayout;

namespace oravela {

class DashboardAppointmentDelegate;
class FilterBarSearchField;
class JsonRecordModel;
class ListContentFit;

// What the appointments card is built from; the screen fills it from the overview.
struct DashboardAppointmentsInputs
{
    QString title;
    JsonList appointments;
    QString emptyMessage;
    bool showDates = false;
    std::function<void()> onNew {};
    std::function<void()> onFirstPatient {};
    bool clinicHasNoPatient = false;
    std::function<void(const QJsonObject&)> onOpen {};
    bool fillHeight = false;
    // The filter text kept across reloads, and where changes go.
    QString filter;
    std::function<void(const QString&)> onFilterChanged {};
};

// Today's appointments: a local filter, the painted rows (time, patient, service, professional, status)
// and the empty or first-patient message. A click or Enter on a row opens the appointment's actions.
class DashboardAppointmentsSection final : public AppSurfaceCard
{
    Q_OBJECT

public:
    DashboardAppointmentsSection(DashboardAppointmentsInputs inputs, QWidget* parent);

    // The rows as shown, for the keyboard and for tests; the patient's name is each row's title.
    QListView* list() const { return m_list; }
    const DashboardAppointmentDelegate* rowDelegate() const { return m_delegate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildList(QWidget* parent);
    void rebuildRows();
    void open(const QModelIndex& index) const;
    QWidget* buildMessage(QWidget* parent);
    QWidget* buildFirstPatientPrompt(QWidget* parent);
    bool needsFirstPatient() const;

    DashboardAppointmentsInputs m_inputs;
    FilterBarSearchField* m_filter = nullptr;
    JsonRecordModel* m_model = nullptr;
    QListView* m_list = nullptr;
    DashboardAppointmentDelegate* m_delegate = nullptr;
    ListContentFit* m_fit = nullptr;
    QVBoxLayout* m_messageLayout = nullptr;
};

} // namespace oravela
