#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

// The summary of one plan under its card in the patient's plans tab: key figures, the payment methods and
// instalments (each received here where allowed), the sessions by status, what was sold with how much of it
// was done or delivered, session by session, and the delivery of its products.
class TreatmentPlanDashboard : public QWidget
{
    Q_OBJECT

public:
    explicit TreatmentPlanDashboard(QString planId, QWidget* parent = nullptr);

    const LoadState<QJsonObject>& state() const { return m_state; }
    void load();
    void receive(const QJsonObject& installment);
    void openDelivery();
    void setSessionView(bool on);

private:
    void redraw();
    QWidget* buildFigures(const QJsonObject& record);
    QWidget* buildInstallments(const QJsonObject& record);
    QWidget* buildExecution(const QJsonObject& record);
    QWidget* buildGroupTile(const QJsonObject& group, bool productMayGo);
    bool userMayDeliver() const;

    QString m_planId;
    LoadState<QJsonObject> m_state;
    QSet<QString> m_openGroups;
    bool m_groupsInitialised = false;
    bool m_sessionView = false;
    bool m_receiving = false;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
};

} // namespace oravela
