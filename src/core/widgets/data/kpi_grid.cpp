/*
 * Builds rows of cards from a list of builder functions and rebuilds them when the width asks for
 * another arrangement. Each resize hands the new width to the arranging step, which gets the cards
 * per row from a static calculation and compares that and the compact flag with what stands. If
 * both match, compact cards just get a new width; otherwise the old cards are deleted and the
 * builders called again, so card pointers taken earlier hold only until the next rebuild.
 */
#include "core/widgets/data/kpi_grid.h"

#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_row.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

constexpr int kCompactGap = 8;
constexpr int kRowGap = 16;

} // namespace

KpiGrid::KpiGrid(QList<CardBuilder> builders, int compactColumns, QWidget* parent)
    : QWidget(parent)
    , m_builders(std::move(builders))
    , m_compactColumns(compactColumns)
{
    setObjectName(QStringLiteral("kpiGrid"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void KpiGrid::setCompactBelow(int width)
{
    m_compactBelow = width;
    // Forces a rebuild even when the new threshold leads to the same rows.
    m_built = false;
    arrange(this->width());
}

QList<int> KpiGrid::rowSizes(int cardCount, int width, int compactColumns, int compactBelow)
{
    QList<int> sizes;
    if (cardCount <= 0)
        return sizes;
    int perRow = 0;
    if (width < compactBelow) {
        perRow = std::clamp(compactColumns, 1, cardCount);
    } else {
        // n cards of 200 px with 16 px gaps need 216n − 16 px. For 5 cards on 1000 px, 1016 / 216
        // gives 4 a row, so 2 rows, and 5 spread over 2 rows rounds up to 3: sizes 3 and 2.
        const int capacity = std::clamp((width + 16) / 216, 1, cardCount);
        const int rows = (cardCount + capacity - 1) / capacity;
        perRow = (cardCount + rows - 1) / rows;
    }
    for (int left = cardCount; left > 0; left -= perRow)
        sizes.append(std::min(perRow, left));
    return sizes;
}

// Whole pixels, the remainder dropped: 2 columns on 401 px give 393 / 2 = 196. The columns must be
// at least 1.
int KpiGrid::compactCardWidth(int width, int columns) { return (width - kCompactGap * (columns - 1)) / columns; }

void KpiGrid::arrange(int width)
{
    if (width <= 0)
        return;
    const bool compact = width < m_compactBelow;
    const QList<int> sizes = rowSizes(int(m_builders.size()), width, m_compactColumns, m_compactBelow);
    if (m_built && compact == m_compact && sizes == m_rowSizes) {
        if (compact) {
            const int columns = sizes.isEmpty() ? 1 : sizes.first();
            for (KpiCard* card : m_cards)
                card->setCardWidth(compactCardWidth(width, columns) - AppSurfaceCard::shadowMargins.left()
                    - AppSurfaceCard::shadowMargins.right());
        }
        return;
    }
    m_built = true;
    m_compact = compact;
    m_rowSizes = sizes;
    // Rows and compact cards are direct children, and a row takes its own cards with it. The
    // layout goes separately, since deleting one leaves its widgets alive and a widget accepts no
    // second layout.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete layout();
    m_cards.clear();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact ? kCompactGap : kRowGap);
    int next = 0;
    for (const int size : sizes) {
        QList<KpiCard*> rowCards;
        for (int i = 0; i < size; ++i) {
            KpiCard* card = m_builders.at(next++)(compact);
            m_cards.append(card);
            rowCards.append(card);
        }
        if (compact) {
            auto* row = new QHBoxLayout;
            row->setSpacing(kCompactGap);
            // The first row is the fullest, so cards of a shorter last row get the same width as
            // those above.
            const int columns = sizes.first();
            for (KpiCard* card : rowCards) {
                card->setCardWidth(compactCardWidth(width, columns) - AppSurfaceCard::shadowMargins.left()
                    - AppSurfaceCard::shadowMargins.right());
                row->addWidget(card);
            }
            // Takes the space a short row leaves, keeping its cards at the left.
            row->addStretch(1);
            column->addLayout(row);
        } else {
            column->addWidget(new KpiRow(rowCards, this));
        }
    }
    // The rows were built during a resize: the page must ask the new height again.
    updateGeometry();
}

QSize KpiGrid::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(0, 0); }

void KpiGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

} // namespace oravela

#include "moc_kpi_grid.cpp"
