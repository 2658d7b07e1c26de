#pragma once

#include "core/api/agenda/agenda_api.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/reminders/models/agenda_report_figures.h"

#include <QDate>
#include <QJsonObject>
#include <QPointer>

class QPushButton;
class QStackedWidget;

namespace oravela {

class AppTabBar;
class ReminderCoverageView;

// The agenda report of a period: indicators and charts ("Geral"), one day's reminder coverage ("Envios")
// and who should be called back ("Remarcar"), with the PDF of the same report. Periods are clinic days;
// only the newest report request may change what is shown.
class AgendaReportDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("agendaReport");

    // `day` is the day of the "Envios" tab; `initialTab` is clamped to 0…2.
    AgendaReportDialog(QWidget* context, QDate day, int initialTab);

    int currentTab() const;
    AgendaReportPeriod period() const { return m_period; }
    const AgendaReportRange& range() const { return m_range; }
    bool isExporting() const { return m_exporting; }

    void setPeriod(AgendaReportPeriod period);
    void load();
    void exportPdf();

private:
    AgendaReportFilters filters() const;
    QWidget* filterBar();
    QWidget* generalPage();
    QWidget* reschedulePage();
    QWidget* waitingPage();
    QWidget* filterSelect(const QString& label, const QStringList& options, std::optional<QString>* filter);
    QWidget* groupBySelect();
    void pickRange();
    void redraw();
    QCoro::Task<> runExport();

    AgendaReportPeriod m_period = AgendaReportPeriod::days30;
    AgendaReportRange m_range;
    std::optional<QString> m_procedure;
    std::optional<QString> m_professional;
    std::optional<QString> m_room;
    QString m_groupBy = QStringLiteral("none");
    LoadState<QJsonObject> m_report;
    bool m_exporting = false;
    AppTabBar* m_tabs;
    QStackedWidget* m_pages;
    QWidget* m_general = nullptr;
    QWidget* m_reschedule = nullptr;
    ReminderCoverageView* m_coverage;
    QPushButton* m_export;
    QPushButton* m_refresh;
};

// Opens the report over `context` and completes when it closes.
QCoro::Task<> showAgendaReportDialog(QPointer<QWidget> context, QDate day, int initialTab);

} // namespace oravela
