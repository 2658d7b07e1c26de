#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QSet>

class QPushButton;

namespace oravela {

class AgendaRecordListModel;

// The appointments of one package, one drawn line each: open one, or execute the ticked or all
// executable ones. It closes before it reports, so what follows opens over the agenda.
class LinkedAppointmentsDialog final : public AppDialog
{
    Q_OBJECT

public:
    LinkedAppointmentsDialog(JsonList appointments, QWidget* parent);

signals:
    void appointmentOpened(const QJsonObject& appointment);
    void batchRequested(const JsonList& appointments);

private:
    QWidget* buildList();
    QVariant describe(const QJsonObject& appointment, int row, int role) const;
    void toggle(const QString& id);
    void refreshButtons();
    void run(const JsonList& appointments);

    JsonList m_appointments;
    // Entries sharing an id (none given) tick together.
    QSet<QString> m_selected;
    AgendaRecordListModel* m_model = nullptr;
    QPushButton* m_runSelected = nullptr;
    QPushButton* m_runAll = nullptr;
};

// Appointments that can still be executed.
bool isExecutableAppointment(const QJsonObject& appointment);

} // namespace oravela
