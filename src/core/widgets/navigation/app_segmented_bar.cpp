#include "core/widgets/navigation/app_segmented_bar.h"

#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_scroll_arrow.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/navigation/segmented_track.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Above and below the segments, inside the track.
constexpr int trackPadding = 4;

} // namespace

AppSegmentedBar::AppSegmentedBar(const QList<AppSegmentedItem>& items, QWidget* parent)
    : AppSegmentedBar(items, AppSegmentedBarOptions {}, parent)
{
}

AppSegmentedBar::AppSegmentedBar(const QList<AppSegmentedItem>& items, const Options& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_strip(new HorizontalDragScrollView(this))
    , m_track(nullptr)
{
    setObjectName(QStringLiteral("appSegmentedBar"));
    m_strip->setEdgeMarksEnabled(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, options.bottomSpacing);
    column->addWidget(m_strip);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (options.scrollArrows)
        addScrollArrows();
    setItems(items);
}

void AppSegmentedBar::addScrollArrows()
{
    m_left = new AppTabScrollArrow(AppIconKind::chevronLeft, QStringLiteral("Mostrar abas anteriores"), this);
    m_right = new AppTabScrollArrow(AppIconKind::chevronRight, QStringLiteral("Mostrar mais abas"), this);
    m_left->hide();
    m_right->hide();
    const auto step = [this](int direction) {
        const int by = AppTabBar::stepFor(m_strip->viewport()->width()) * direction;
        m_strip->scrollToOffset(m_strip->offset() + by, 180);
    };
    connect(m_left, &AppTabScrollArrow::clicked, this, [step] { step(-1); });
    connect(m_right, &AppTabScrollArrow::clicked, this, [step] { step(1); });
    connect(m_strip, &HorizontalDragScrollView::overflowChanged, this, &AppSegmentedBar::updateArrows);
}

void AppSegmentedBar::updateArrows()
{
    if (!m_left)
        return;
    m_left->setVisible(m_strip->canScrollLeft());
    m_right->setVisible(m_strip->canScrollRight());
    const int y = std::max(0, (m_strip->height() - m_left->sizeHint().height()) / 2);
    m_left->resize(m_left->sizeHint());
    m_right->resize(m_right->sizeHint());
    m_left->move(0, y);
    m_right->move(width() - m_right->width(), y);
    m_left->raise();
    m_right->raise();
}

bool AppSegmentedBar::leftArrowVisible() const { return m_left && !m_left->isHidden(); }

bool AppSegmentedBar::rightArrowVisible() const { return m_right && !m_right->isHidden(); }

int AppSegmentedBar::selectedIndex() const
{
    const auto it
        = std::find_if(m_items.begin(), m_items.end(), [](const AppSegmentedItem& item) { return item.selected; });
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void AppSegmentedBar::setItems(const QList<AppSegmentedItem>& items)
{
    const bool sameShape = m_track && items.size() == m_items.size();
    m_items = items;
    if (!sameShape) {
        // The row is built in the strip it shows in: a tree moved to another parent once styled is styled again.
        auto* line = new QWidget(m_strip->contentParent());
        m_track = new SegmentedTrack(m_options.dark, line);
        auto* row = new QHBoxLayout(m_track);
        // Each segment keeps 2 px to either side, also at the track's ends.
        row->setContentsMargins(6, trackPadding, 6, trackPadding);
        row->setSpacing(4);
        for (const AppSegmentedItem& item : m_items) {
            auto* button = new SegmentButton(item.label, item.icon, m_options.dark, m_track);
            // The highlight follows its segment whenever the layout moves it, not only when the bar resizes.
            button->installEventFilter(this);
            m_segmentPolicy = button->sizePolicy().horizontalPolicy();
            row->addWidget(button);
        }
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->addWidget(m_track);
        m_strip->setContent(line);
        // Segments made after the page (a list loaded later) would come after all of it in the Tab order.
        keepTabStopsInPlace(this);
        m_lastCenteredIndex = -1;
        m_highlightedIndex = -1;
    }
    const QList<QWidget*> buttons = segments();
    for (int i = 0; i < m_items.size(); ++i) {
        auto* button = static_cast<SegmentButton*>(buttons.at(i));
        const AppSegmentedItem& item = m_items.at(i);
        button->setText(item.label);
        button->setIconKind(item.icon);
        button->setToolTip(item.toolTip);
        button->setObjectName(item.objectName);
        button->setSelected(item.selected);
        button->setInteractive(bool(item.onTap));
        button->setDense(m_options.dense);
        button->setFilled(item.selected && (m_options.multiSelect || m_track->highlight().isEmpty()));
        button->disconnect(this);
        const auto onTap = item.onTap;
        connect(button, &SegmentButton::clicked, this, [onTap] {
            if (onTap)
                onTap();
        });
    }
    shapeRow();
    measureSoon();
}

// The options' shape on the row as built: a bar reshaped keeps its segments, their focus and Tab order.
void AppSegmentedBar::shapeRow()
{
    const QList<QWidget*> buttons = segments();
    auto* row = static_cast<QBoxLayout*>(m_track->layout());
    for (QWidget* button : buttons) {
        row->setStretchFactor(button, m_options.fullWidth ? 1 : 0);
        button->setMinimumHeight(m_options.height > 0 ? std::max(1, m_options.height - trackPadding * 2) : 0);
        button->setMaximumHeight(m_options.height > 0 ? button->minimumHeight() : QWIDGETSIZE_MAX);
        if (!m_options.fullWidth) {
            button->setMinimumWidth(0);
            button->setSizePolicy(m_segmentPolicy, button->sizePolicy().verticalPolicy());
        }
    }
    if (m_options.fullWidth)
        evenWidths(buttons);
    // The scroller stretches its row to the full width; a trailing stretch keeps the track as wide as its
    // segments, at the start.
    auto* line = static_cast<QBoxLayout*>(m_track->parentWidget()->layout());
    if (m_options.fullWidth && line->count() > 1)
        delete line->takeAt(1);
    else if (!m_options.fullWidth && line->count() == 1)
        line->addStretch(1);
}

void AppSegmentedBar::setOptions(const Options& options)
{
    const bool reshaped = options.fullWidth != m_options.fullWidth || options.height != m_options.height;
    // The palette and the arrows are the bar's as built.
    const bool dark = m_options.dark;
    const bool arrows = m_options.scrollArrows;
    m_options = options;
    m_options.dark = dark;
    m_options.scrollArrows = arrows;
    layout()->setContentsMargins(0, 0, 0, options.bottomSpacing);
    if (!reshaped || !m_track)
        return;
    shapeRow();
    measureSoon();
}

// Equal stretch alone shares out only the room left beyond each label; a common least width makes the
// segments equal.
void AppSegmentedBar::evenWidths(const QList<QWidget*>& buttons) const
{
    int widest = 0;
    for (QWidget* button : buttons)
        widest = std::max(widest, button->sizeHint().width());
    for (QWidget* button : buttons) {
        button->setMinimumWidth(widest);
        button->setSizePolicy(QSizePolicy::Expanding, button->sizePolicy().verticalPolicy());
    }
}

QList<QWidget*> AppSegmentedBar::segments() const
{
    QList<QWidget*> buttons;
    if (m_track) {
        for (auto* button : m_track->findChildren<SegmentButton*>(QString(), Qt::FindDirectChildrenOnly))
            buttons.append(button);
    }
    return buttons;
}

QRect AppSegmentedBar::highlightRect() const { return m_track ? m_track->highlight() : QRect(); }

void AppSegmentedBar::measureSoon()
{
    if (m_options.multiSelect || m_measurePending)
        return;
    m_measurePending = true;
    QPointer<AppSegmentedBar> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_measurePending = false;
        self->measure();
    });
}

void AppSegmentedBar::measure()
{
    const int selected = selectedIndex();
    const QList<QWidget*> buttons = segments();
    if (selected < 0 || selected >= buttons.size() || buttons.at(selected)->width() <= 0) {
        m_track->setHighlight({});
        m_highlightedIndex = -1;
        return;
    }
    // Slides to another segment; follows the same one at once when the layout moved it.
    m_track->setHighlight(buttons.at(selected)->geometry(), selected != m_highlightedIndex);
    m_highlightedIndex = selected;
    // The sliding highlight now stands behind the selected segment.
    static_cast<SegmentButton*>(buttons.at(selected))->setFilled(false);
    if (m_options.centerSelected)
        centerSelected();
}

void AppSegmentedBar::centerSelected()
{
    const int selected = selectedIndex();
    const int view = m_strip->viewport()->width();
    // A bar the user dragged away from its segment centres it again at the next rebuild.
    if (selected == m_lastCenteredIndex && view == m_lastViewWidth && m_strip->offset() == m_lastOffset)
        return;
    m_lastCenteredIndex = selected;
    m_lastViewWidth = view;
    const QWidget* segment = segments().at(selected);
    m_strip->scrollToOffset(segment->mapTo(m_strip->content(), segment->rect().center()).x() - view / 2, 0);
    m_lastOffset = m_strip->offset();
}

void AppSegmentedBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateArrows();
    measureSoon();
}

bool AppSegmentedBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        measureSoon();
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_app_segmented_bar.cpp"
