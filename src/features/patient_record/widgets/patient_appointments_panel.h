#pragma once

#include "core/json/json_read.h"
#include "core/screens/screen_registry.h"
#include "core/state/load_state.h"
#include "features/patient_record/models/patient_appointment_filter.h"

#include <QWidget>

namespace oravela {

class AppChipSelect;
class CountBadge;
class DataCardList;
class EmptyState;
class FilterBar;
class PageBody;
class PageHeader;

// Every appointment of one patient, latest first, searchable and filtered by status; a row opens the
// appointment in the agenda and "Agendar" opens the agenda's new appointment for this patient.
class PatientAppointmentsPanel : public QWidget
{
    Q_OBJECT

public:
    PatientAppointmentsPanel(QString patientId, NavigateTo go, QWidget* parent = nullptr);

    void load();
    const LoadState<JsonList>& state() const { return m_state; }

private:
    void redraw();
    void schedule();
    bool canSchedule() const;
    EmptyState* buildEmpty();

    QString m_patientId;
    NavigateTo m_go;
    LoadState<JsonList> m_state;
    PatientAppointmentFilter m_filter;
    PageHeader* m_header;
    QWidget* m_badgeBox;
    FilterBar* m_bar;
    AppChipSelect* m_status;
    PageBody* m_body;
    DataCardList* m_list;
};

} // namespace oravela
