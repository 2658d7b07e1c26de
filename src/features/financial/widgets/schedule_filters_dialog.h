#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/financial/widgets/schedule_filter_row.h"

class QPushButton;

namespace oravela {

// The compact list's filters ("Filtros"): person, category, method and status, applied to the list at once;
// "Limpar" while any filter is on, "Ver resultado" to close.
class ScheduleFiltersDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("schedule_filters");

    ScheduleFiltersDialog(QWidget* context, bool isIncome);

    void showFilters(const ScheduleFilters& filters, const ScheduleFilterChoices& choices);
    AppSelectField* personField() const { return m_person; }
    AppSelectField* categoryField() const { return m_category; }
    AppSelectField* methodField() const { return m_method; }
    AppSelectField* statusField() const { return m_status; }
    ScheduleChoiceFields choiceFields() const { return { m_person, m_category, m_method, m_status }; }

Q_SIGNALS:
    void clearClicked();

private:
    AppSelectField* m_person;
    AppSelectField* m_category;
    AppSelectField* m_method;
    AppSelectField* m_status;
    QPushButton* m_clear;
};

} // namespace oravela
