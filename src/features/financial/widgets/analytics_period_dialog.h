#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/financial/models/analytics_period.h"

#include <qcoro/qcorotask.h>

class QRadioButton;

namespace oravela {

class AppDateField;
class AppSelectField;

// "Período": the last 7 or 30 days, a month, a year or a custom range. Its choices live only while it is
// open; "Aplicar" closes it with the period.
class AnalyticsPeriodDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static constexpr auto dialogKey = "analyticsPeriodDialog";

    AnalyticsPeriodDialog(QWidget* context, const AnalyticsPeriod& current);

    AnalyticsPeriodMode mode() const { return m_mode; }
    AppSelectField* monthField() const { return m_monthField; }
    AppSelectField* yearField() const { return m_yearField; }
    AppDateField* fromField() const { return m_from; }
    AppDateField* toField() const { return m_to; }
    AnalyticsPeriod resolved() const;

private:
    void chooseMode(AnalyticsPeriodMode mode);
    void showMode();

    AnalyticsPeriodMode m_mode = AnalyticsPeriodMode::month;
    QDate m_today;
    QDate m_month;
    int m_year;
    QDate m_first;
    QDate m_last;
    QList<QRadioButton*> m_modes;
    AppSelectField* m_monthField;
    AppSelectField* m_yearField;
    QWidget* m_custom;
    AppDateField* m_from;
    AppDateField* m_to;
};

// The chosen period; none when the dialog was cancelled or dismissed.
QCoro::Task<std::optional<AnalyticsPeriod>> showAnalyticsPeriodDialog(QWidget* context, AnalyticsPeriod current);

} // namespace oravela
