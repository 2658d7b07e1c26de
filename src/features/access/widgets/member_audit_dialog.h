#pragma once

#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace oravela {

class BusySpinner;

class AppSelectField;
class DataCardList;

// One member's activity over a period: counters against the period before, the average time-clock
// punches and the period's audited actions. Choosing another period loads again; an older answer is dropped.
class MemberAuditDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("memberAudit");

    MemberAuditDialog(QWidget* context, qint64 memberId, const QString& name, const QString& avatarUrl);

    void load();
    const LoadState<QJsonObject>& state() const { return m_state; }
    AppSelectField* periodField() const { return m_period; }
    DataCardList* events() const { return m_events; }
    QLabel* statusLabel() const { return m_status; }
    BusySpinner* spinner() const { return m_spinner; }
    QWidget* dashboard() const { return m_dashboard; }

    static QCoro::Task<> show(QWidget* context, qint64 memberId, QString name, QString avatarUrl);

private:
    void showState();
    void fillDashboard(const QJsonObject& dashboard);

    qint64 m_memberId;
    QString m_periodKey = QStringLiteral("this_month");
    LoadState<QJsonObject> m_state;
    AppSelectField* m_period;
    QLabel* m_status;
    BusySpinner* m_spinner;
    QWidget* m_dashboard;
    QVBoxLayout* m_counters;
    QWidget* m_punches;
    DataCardList* m_events;
    QLabel* m_noEvents;
};

} // namespace oravela
