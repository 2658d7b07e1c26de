#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/time/period_selection.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/page/page_status.h"
#include "features/time_clock/models/time_clock_report.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class CountBadge;
class FilterBar;
class PageScaffold;
class TimeClockReportCardList;

// The report's members with what the page reads of each (in the same order), and the clinic's time-clock
// members (for the entry dialog).
struct TimeClockReportData
{
    JsonList users;
    QList<TimeClockReportMember> summaries;
    JsonList members;
};

// The managers' time-clock report at "/ponto/relatorio": a period's members with their days, worked hours
// against the schedule, key figures, and the corrections (excuse or restore a day) and the CSV export.
// Full and quiet reloads share one load state, so an older period's answer never lands last.
class TimeClockReportScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TimeClockReportScreen(QWidget* parent = nullptr);

    const LoadState<TimeClockReportData>& state() const { return m_state; }
    PageStatus pageStatus() const { return m_status; }
    const PeriodSelection& period() const { return m_period; }
    FilterBar* filterBar() const { return m_filterBar; }
    CountBadge* countBadge() const { return m_count; }
    QPushButton* exportButton() const { return m_export; }
    QAbstractButton* addButton() const { return m_add; }
    // The members' cards of the report shown; null while it shows none.
    TimeClockReportCardList* cardList() const;
    std::pair<QString, QString> range() const;

    void load();
    void refreshReport();
    bool dialogSaved(FormDialogEnd outcome);
    void setPeriod(const PeriodSelection& period);
    QCoro::Task<> excuseDay(QString date, qint64 userId);
    QCoro::Task<> restoreDay(QString date, qint64 userId);
    QCoro::Task<> exportCsv();
    QCoro::Task<> addEntry(std::optional<qint64> userId, std::optional<QDate> day);
    QCoro::Task<> openPunch(QString memberName, qint64 userId, QJsonObject entry);
    QCoro::Task<> deletePunch(QJsonObject entry);

private:
    void render();
    QWidget* buildReport(const JsonList& users, const QList<TimeClockReportMember>& summaries);
    TimeClockReportCardList* buildCards(const JsonList& users, const QList<TimeClockReportMember>& summaries);
    QWidget* buildFilters();
    void loadWith(QCoro::Task<TimeClockReportData> task, bool quiet);

    PageScaffold* m_page;
    CountBadge* m_count;
    QPushButton* m_export;
    QAbstractButton* m_add;
    FilterBar* m_filterBar = nullptr;
    QVBoxLayout* m_slot;
    QPointer<QWidget> m_report;
    LoadState<TimeClockReportData> m_state;
    PageStatus m_status = PageStatus::loading;
    PeriodSelection m_period;
    QString m_search;
    // The members whose cards are open, kept across quiet reloads and searches.
    QSet<qint64> m_open;
    bool m_exporting = false;
};

} // namespace oravela
