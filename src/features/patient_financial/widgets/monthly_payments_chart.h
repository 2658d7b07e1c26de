#pragma once

#include "features/patient_financial/models/patient_financial_reports.h"

#include <QWidget>

namespace oravela {

// Two bars a month, expected then paid, over a scale from zero to a fifth above the largest total, with
// horizontal grid lines and the months under the groups.
class MonthlyPaymentsChart : public QWidget
{
    Q_OBJECT

public:
    explicit MonthlyPaymentsChart(QList<MonthTotals> months, QWidget* parent = nullptr);

    const QList<MonthTotals>& months() const { return m_months; }
    // "R$250", or "R$2k" from a thousand reais on.
    static QString axisLabel(qint64 reais);

    QSize sizeHint() const override { return { 480, 220 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<MonthTotals> m_months;
};

} // namespace oravela
