#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDate>
#include <QPointer>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class SaveAction;

// "Feriados da clínica": the clinic's own holidays, edited here and saved whole with "Salvar feriados".
// Holidays loaded from the service go back with every key they came with.
class ClinicHolidaysDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("clinicHolidays");

    explicit ClinicHolidaysDialog(QWidget* context);

    const JsonList& holidays() const { return m_holidays; }
    void setChosenDate(const QDate& date);
    void add();
    void load();

private:
    void pickDate();
    void redraw();
    void save();

    JsonList m_holidays;
    bool m_loading = true;
    bool m_failed = false;
    // A retry pressed twice reads twice: only the newest reading is shown.
    int m_reading = 0;
    QDate m_chosen;
    QLineEdit* m_name;
    QPushButton* m_date;
    QLabel* m_dateError;
    // The name, the date and "Adicionar feriado", shown once the list was read.
    QList<QWidget*> m_addForm;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listColumn;
    QPushButton* m_save;
    SaveAction* m_saveAction;
};

QCoro::Task<> showClinicHolidaysDialog(QPointer<QWidget> context);

} // namespace oravela
