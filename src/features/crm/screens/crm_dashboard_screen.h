#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace oravela {

class AppActionChip;
class AppChipSelect;
class AppIconButton;
class CrmDashboardState;
class PageScaffold;

// The CRM's indicators ("/crm/dashboard"): the team's activity and the lead portfolio for a period, a
// responsible and an origin, as the service computes them. From it a recent lead is edited or called and the
// clinic's loss reasons are kept.
class CrmDashboardScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CrmDashboardScreen(QWidget* parent = nullptr);
    ~CrmDashboardScreen() override;

    CrmDashboardState& pageState() const { return *m_state; }

    void editLead(const QJsonObject& lead);
    void registerCall(const QJsonObject& lead);
    void editLossReasons();

private:
    QWidget* buildFilters();
    void redraw();
    void refreshFilters();
    QCoro::Task<> editLeadFlow(QJsonObject lead);
    QCoro::Task<> callFlow(QJsonObject lead);
    QCoro::Task<> lossReasonsFlow(QStringList reasons);

    CrmDashboardState* m_state;
    PageScaffold* m_scaffold = nullptr;
    QPushButton* m_lossReasons = nullptr;
    AppIconButton* m_refresh = nullptr;
    AppChipSelect* m_period = nullptr;
    AppChipSelect* m_responsible = nullptr;
    AppChipSelect* m_source = nullptr;
    AppActionChip* m_clear = nullptr;
    QPointer<QWidget> m_content;
    std::optional<QJsonObject> m_shown;
};

} // namespace oravela
