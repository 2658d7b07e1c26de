#pragma once

#include <QJsonObject>

#include <functional>

class QWidget;

namespace oravela {

// What the indicators page's rows do when clicked.
struct CrmDashboardActions
{
    std::function<void(const QJsonObject& lead)> editLead;
    std::function<void(const QJsonObject& lead)> registerCall;
    std::function<void()> openFunnel;
};

// The indicators page's content for one dashboard reply, top to bottom: the team's activity, the lead
// portfolio's key figures, stages, sources, lead ads, best responsibles, follow-ups and recent leads.
QWidget* buildCrmDashboardContent(const QJsonObject& reply, const CrmDashboardActions& actions, QWidget* parent);

} // namespace oravela
