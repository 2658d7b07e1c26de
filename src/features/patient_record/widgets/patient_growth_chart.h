#pragma once

#include <QJsonObject>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

// A child's measurements by age over the reference percentile curves the service sends, with a chooser
// of the indicator when more than one has measurements.
class PatientGrowthChart : public QWidget
{
    Q_OBJECT

public:
    explicit PatientGrowthChart(QWidget* parent = nullptr);

    // The indicator chosen stays when a reload hands in new data.
    void setGrowth(const QJsonObject& growth);
    void setIndicator(const QString& indicator);
    const QString& indicator() const { return m_indicator; }

private:
    void redraw();
    void drawChart();

    QJsonObject m_growth;
    QString m_indicator;
    QVBoxLayout* m_column;
    QWidget* m_top = nullptr;
    QWidget* m_view = nullptr;
};

} // namespace oravela
