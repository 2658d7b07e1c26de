#pragma once

#include "core/widgets/data/app_surface_card.h"
#include "features/financial/models/analytics_period.h"

#include <functional>

class QPushButton;

namespace oravela {

struct ResultPanelToolbarInputs
{
    AnalyticsPeriod period;
    bool loading = false;
    bool exporting = false;
    std::function<void(AnalyticsPeriod)> onPeriodChanged;
    std::function<void()> onExport;
};

// The result panel's head: its title, the period of every chart and its button, a busy mark while sections
// load and the export. From 620 px one row; narrower two, with a compact export button.
class ResultPanelToolbar : public AppSurfaceCard
{
    Q_OBJECT

public:
    static constexpr int wideFrom = 620;

    explicit ResultPanelToolbar(const ResultPanelToolbarInputs& inputs, QWidget* parent = nullptr);

    bool isWide() const;
    QPushButton* exportButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildWide(const ResultPanelToolbarInputs& inputs);
    QWidget* buildNarrow(const ResultPanelToolbarInputs& inputs);

    QWidget* m_wide;
    QWidget* m_narrow;
    QPushButton* m_wideExport = nullptr;
    QPushButton* m_narrowExport = nullptr;
};

} // namespace oravela
