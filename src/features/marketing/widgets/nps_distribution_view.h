#pragma once

#include "features/marketing/models/nps_results.h"

#include <QWidget>

namespace oravela {

// How the answers spread over the scores, highest score on top: each bar measures its count against the
// busiest score and takes the colour of the score's band.
class NpsDistributionView : public QWidget
{
    Q_OBJECT

public:
    explicit NpsDistributionView(std::array<qint64, 11> counts, QWidget* parent = nullptr);

    const std::array<qint64, 11>& counts() const { return m_counts; }
    // The filled share of a score's bar, 0 to 1.
    double fillOf(int score) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<qint64, 11> m_counts;
    qint64 m_largest = 0;
};

QColor npsBandColor(NpsBand band);

} // namespace oravela
