#pragma once

#include "core/state/load_state.h"

#include <QDate>
#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

class AppTabChip;

// Whether every patient of one clinic day got the reminder: the day's appointments with their reminder
// state, the patients' answers and a summary. Days are the clinic's; a late answer for a day no longer
// shown is dropped.
class ReminderCoverageView : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<QJsonObject>(QDate day)>;

    ReminderCoverageView(Loader loader, QDate day, std::optional<QJsonObject> initialData, QWidget* parent = nullptr);

    QDate day() const { return m_day; }
    void pick(const QDate& day);

private:
    void fetch();
    void pickOtherDay();
    void redraw();
    void redrawChips();
    QWidget* rowOf(const QJsonObject& row);

    Loader m_loader;
    QDate m_day;
    LoadState<QJsonObject> m_coverage;
    AppTabChip* m_today;
    AppTabChip* m_tomorrow;
    AppTabChip* m_other;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column;
};

} // namespace oravela
