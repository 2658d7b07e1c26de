#pragma once

#include "core/json/json_read.h"
#include "core/widgets/data/app_surface_card.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace oravela {

// The clinic's alert groups, narrowed by sector; a group opens its items in the drill-down list or goes to
// its page; the settings choose which kinds of alert the service sends. The chosen sector is kept by the
// screen so it survives reloads.
struct DashboardAlertsInputs
{
    JsonList alerts;
    std::function<void()> reload {};
    bool fillHeight = false;
    std::optional<QString> sector;
    std::function<void(std::optional<QString>)> onSectorChosen {};
    std::function<void(const QString& route)> navigate {};
};

class DashboardAlertsCard final : public AppSurfaceCard
{
    Q_OBJECT

public:
    DashboardAlertsCard(DashboardAlertsInputs inputs, QWidget* parent);

    static QColor severityColor(const QString& severity);

private:
    QHBoxLayout* buildHeader(QWidget* header);
    QWidget* buildSectorChips(QWidget* parent);
    QWidget* buildRow(const QJsonObject& alert, QWidget* parent);
    QWidget* buildEmpty(QWidget* parent);
    void rebuildRows();
    std::optional<QString> effectiveSector() const;
    QCoro::Task<> openGroup(QJsonObject alert);
    QCoro::Task<> openSettings();

    DashboardAlertsInputs m_inputs;
    QWidget* m_chips = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
};

} // namespace oravela
