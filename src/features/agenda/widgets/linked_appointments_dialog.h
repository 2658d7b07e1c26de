#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QSet>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace oravela {

// The appointments of one package: open one, or execute the ticked or all executable ones. It closes
// before it reports, so what follows opens over the agenda.
class LinkedAppointmentsDialog final : public AppDialog
{
    Q_OBJECT

public:
    LinkedAppointmentsDialog(JsonList appointments, QWidget* parent);

    QPushButton* runSelectedButton() const { return m_runSelected; }
    QPushButton* runAllButton() const { return m_runAll; }

signals:
    void appointmentOpened(const QJsonObject& appointment);
    void batchRequested(const JsonList& appointments);

private:
    QWidget* buildEntry(int index, QWidget* parent);
    void setTicked(const QString& id, bool ticked);
    void refreshButtons();
    void run(const JsonList& appointments);

    JsonList m_appointments;
    QSet<QString> m_selected;
    QList<QCheckBox*> m_checks;
    QPushButton* m_runSelected = nullptr;
    QPushButton* m_runAll = nullptr;
};

// Appointments that can still be executed.
bool isExecutableAppointment(const QJsonObject& appointment);

} // namespace oravela
