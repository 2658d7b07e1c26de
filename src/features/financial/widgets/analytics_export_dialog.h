#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/financial/models/analytics_period.h"

#include <QSet>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QPushButton;

namespace oravela {

class AppSegmentedBar;

// A chart the export offers, with the period its section shows now.
struct AnalyticsExportBlock
{
    QString id;
    AnalyticsPeriod period;
    QString title;
};

struct AnalyticsExportChoice
{
    QSet<QString> blockIds;
    bool includeKpis = true;
    QString orientation = QStringLiteral("landscape");
};

// "Exportar relatório": the charts, the page's orientation and whether the key figures go on top. Every
// opening starts with every chart, the key figures and landscape.
class AnalyticsExportDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static constexpr auto dialogKey = "analyticsExportDialog";

    AnalyticsExportDialog(QWidget* context, const QList<AnalyticsExportBlock>& blocks);

    QCheckBox* allCharts() const { return m_all; }
    QList<QCheckBox*> blockChecks() const { return m_blockChecks; }
    QCheckBox* kpisCheck() const { return m_kpis; }
    QPushButton* generateButton() const { return m_generate; }

private:
    void redraw();
    QCheckBox* addCheckLine(const QString& text, const QString& trailing, bool bold);

    QList<AnalyticsExportBlock> m_blocks;
    AnalyticsExportChoice m_choice;
    AppSegmentedBar* m_orientation = nullptr;
    QCheckBox* m_kpis = nullptr;
    QCheckBox* m_all = nullptr;
    QList<QCheckBox*> m_blockChecks;
    QPushButton* m_generate;
};

QCoro::Task<std::optional<AnalyticsExportChoice>> showAnalyticsExportDialog(
    QWidget* context, QList<AnalyticsExportBlock> blocks);

} // namespace oravela
