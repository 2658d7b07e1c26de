/*
 * Builds one of three placeholders, chosen at construction and fixed from then on. The static
 * factories and the default constructor all lead to the private constructor, which stores the
 * settings and then calls the builder for the variant; the builders read m_count and m_shrinkWrap,
 * so that order matters. Rows and cards share skeletonSurface() for their frame, and the card grid
 * sets its cards' width again at each resize.
 */
#include "core/widgets/page/loading_state.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/page/page_shimmer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int defaultRows = 6;

// A card holding `layout` (a fresh box layout), padded on every side.
AppSurfaceCard* skeletonSurface(QWidget* parent, int padding, QBoxLayout* layout, int spacing)
{
    // The padding comes from the card alone, so the layout's own margins are set to zero;
    // otherwise the style's default margins would be added to it.
    auto* card = new AppSurfaceCard(parent);
    card->setPadding({ padding, padding, padding, padding });
    auto* content = new QWidget;
    content->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    card->setContent(content);
    return card;
}

AppSurfaceCard* skeletonRow(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    // The surface comes first, so `row` already belongs to a widget when it is filled. The
    // shimmers are created without a parent and get that widget as theirs when added.
    AppSurfaceCard* card = skeletonSurface(parent, 16, row, 16);
    row->addWidget(new PageShimmer(PageShimmer::Shape::circle, { 44, 44 }));
    auto* bars = new QVBoxLayout;
    bars->setSpacing(8);
    // The stretches above and below centre the two bars beside the circle: 14 + 8 + 12 = 34 pixels
    // of bars against its 44.
    bars->addStretch();
    bars->addWidget(new PageShimmer(PageShimmer::Shape::bar, { 160, 14 }));
    bars->addWidget(new PageShimmer(PageShimmer::Shape::bar, { 220, 12 }));
    bars->addStretch();
    row->addLayout(bars);
    // Takes up the spare width, so the circle and the bars stay together at the left.
    row->addStretch(1);
    return card;
}

AppSurfaceCard* skeletonCard(QWidget* parent)
{
    auto* column = new QVBoxLayout;
    AppSurfaceCard* card = skeletonSurface(parent, 20, column, 24);
    column->addWidget(new PageShimmer(PageShimmer::Shape::bar, { 100, 12 }));
    column->addWidget(new PageShimmer(PageShimmer::Shape::bar, { 80, 28 }));
    return card;
}

// Sizes the cards of the grid to the grid's width whenever it changes.
class CardGrid : public QWidget
{
public:
    CardGrid(int count, QWidget* parent)
        : QWidget(parent)
    {
        auto* flow = new FlowLayout(this, 16, 16);
        flow->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < count; ++i)
            flow->addWidget(skeletonCard(this));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int cardWidth = LoadingState::cardWidthFor(width());
        // The cards are direct children of the grid, so the search need not go into their
        // contents.
        for (auto* card : findChildren<AppSurfaceCard*>(Qt::FindDirectChildrenOnly))
            card->setFixedWidth(cardWidth);
    }
};

} // namespace

LoadingState::LoadingState(QWidget* parent)
    : LoadingState(Variant::list, defaultRows, false, parent)
{
}

LoadingState::LoadingState(Variant variant, int count, bool shrinkWrap, QWidget* parent)
    : QWidget(parent)
    , m_variant(variant)
    , m_count(count)
    , m_shrinkWrap(shrinkWrap)
{
    setObjectName(QStringLiteral("loadingState"));
    switch (variant) {
    case Variant::list:
        buildList();
        break;
    case Variant::cards:
        buildCards();
        break;
    case Variant::spinner:
        buildSpinner();
        break;
    }
}

LoadingState* LoadingState::list(int rows, bool shrinkWrap, QWidget* parent)
{
    return new LoadingState(Variant::list, rows, shrinkWrap, parent);
}

LoadingState* LoadingState::cards(int cards, QWidget* parent)
{
    return new LoadingState(Variant::cards, cards, false, parent);
}

// The count is 0 because buildSpinner() does not use it.
LoadingState* LoadingState::spinner(QWidget* parent) { return new LoadingState(Variant::spinner, 0, false, parent); }

int LoadingState::cardWidthFor(int availableWidth)
{
    // Keeps two cards and the grid's gap of 16 within the width. From 420 on, 200 + 16 + 200 = 416
    // fits; at 300 each card gets (300 - 16) / 2 = 142. Below 16 the division could go negative,
    // and the width is held at 0.
    return availableWidth >= 420 ? 200 : std::max(0, (availableWidth - 16) / 2);
}

// A shrink-wrapped list is as tall as its rows; otherwise it fills the page and scrolls by itself, so
// rows keep their height on short windows.
void LoadingState::buildList()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* rows = this;
    if (!m_shrinkWrap) {
        auto* area = new QScrollArea(this);
        // Makes the rows' widget follow the width of the viewport, which matters as there is no
        // horizontal scroll bar.
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->viewport()->setAutoFillBackground(false);
        rows = new QWidget(area);
        area->setWidget(rows);
        outer->addWidget(area);
    }
    // When shrink-wrapped, the rows sit directly in this widget. It already has `outer` as its
    // layout and can have only one, so that layout is used again. Otherwise the inner widget gets
    // its own.
    auto* column = rows == this ? outer : new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (int i = 0; i < m_count; ++i)
        column->addWidget(skeletonRow(rows));
    // The fixed policy holds the height at what the rows ask for. In the scrolling form the
    // stretch takes the spare height instead, so a few rows stay at the top and are not spread
    // out.
    if (m_shrinkWrap)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    else
        column->addStretch();
}

void LoadingState::buildCards()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new CardGrid(m_count, this));
    column->addStretch();
}

void LoadingState::buildSpinner()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new BusySpinner(36, currentAccent().primary, this), 0, Qt::AlignCenter);
}

} // namespace oravela

#include "moc_loading_state.cpp"
