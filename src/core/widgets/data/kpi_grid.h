#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace oravela {

class KpiCard;

// KPI cards arranged by the available width W. Below `compactBelow` (600) the cards are built compact and
// stand `compactColumns` to a row, each exactly (W − 8 × (columns − 1)) / columns wide. Otherwise a row
// holds floor((W + 16) / 216) cards and the rows are balanced (5 cards on 1000 px: 3 and 2), each row a
// KpiRow. The cards are built again when the compact flag flips.
class KpiGrid : public QWidget
{
    Q_OBJECT

public:
    using CardBuilder = std::function<KpiCard*(bool compact)>;

    explicit KpiGrid(QList<CardBuilder> builders, int compactColumns = 2, QWidget* parent = nullptr);

    void setCompactBelow(int width);
    // The number of cards in each row for a width.
    static QList<int> rowSizes(int cardCount, int width, int compactColumns, int compactBelow = 600);
    static int compactCardWidth(int width, int columns);

    QList<KpiCard*> cards() const { return m_cards; }
    QList<int> currentRowSizes() const { return m_rowSizes; }

    // No height-for-width: the rows are rebuilt for each new width, and their layout's hints (which
    // parents keep as the minimum) give the height the cards need.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QList<CardBuilder> m_builders;
    int m_compactColumns;
    int m_compactBelow = 600;
    QList<KpiCard*> m_cards;
    QList<int> m_rowSizes;
    bool m_compact = false;
    bool m_built = false;
};

} // namespace oravela
