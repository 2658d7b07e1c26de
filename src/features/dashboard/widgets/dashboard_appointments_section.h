#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace oravela {

class FilterBarSearchField;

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

// Today's appointments: a local filter, the rows (time, patient, service, professional, status) and the
// empty or first-patient message. Rows open the appointment's actions.
class DashboardAppointmentsSection final : public QWidget
{
    Q_OBJECT

public:
    DashboardAppointmentsSection(DashboardAppointmentsInputs inputs, QWidget* parent);

private:
    void rebuildRows();
    QWidget* buildRow(const QJsonObject& appointment, QWidget* parent);
    QWidget* buildFirstPatientPrompt(QWidget* parent);
    bool needsFirstPatient() const;

    DashboardAppointmentsInputs m_inputs;
    FilterBarSearchField* m_filter = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
};

} // namespace oravela
