/*
 * Measures and paints two kinds of list rows so that they join into one card: a member's face and,
 * beneath it while open, the row of its days. Sizes, painting, hit testing and the placing of the
 * days' widget all go through the same few height and rectangle helpers, so what is drawn, clicked
 * and laid out agrees. The hover tracker and the pressed index feed the state with which a face is
 * painted.
 */
#include "features/time_clock/widgets/time_clock_report_card_delegate.h"

#include "core/theme/app_breakpoints.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "features/time_clock/widgets/time_clock_report_rows.h"

#include <QAbstractItemView>
#include <QPainter>

namespace oravela {

namespace {

constexpr QMargins shadow = AppSurfaceCard::shadowMargins;
// How far an open card's surface runs past the row being painted, so that its corners fall outside.
constexpr int beyond = 64;

int memberOf(const QModelIndex& index) { return index.data(TimeClockReportRows::MemberRole).toInt(); }

bool isDays(const QModelIndex& index) { return index.data(TimeClockReportRows::DaysRole).toBool(); }

} // namespace

// The tracker is given isOnFace() as its test, so the shadow margins, the gap between cards and
// the days do not count as hovering a card.
TimeClockReportCardDelegate::TimeClockReportCardDelegate(
    QAbstractItemView* view, const TimeClockReportRows* rows, std::function<QWidget*(int member)> daysOf)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_rows(rows)
    , m_daysOf(std::move(daysOf))
    , m_hover(new ItemHoverTracker(
          view, [this](const QModelIndex& index, QPoint position) { return isOnFace(index, position); }, this))
{
}

// Font measures are kept until the view's font changes, since they are needed for each row that is
// sized or painted.
const TimeClockReportCardFace::Look& TimeClockReportCardDelegate::look() const
{
    if (!m_look || m_look->base != m_view->font())
        m_look = TimeClockReportCardFace::Look::of(m_view->font());
    return *m_look;
}

bool TimeClockReportCardDelegate::compact() const { return AppBreakpoints::isCompact(m_view); }

int TimeClockReportCardDelegate::itemWidth() const { return m_view->viewport()->width(); }

int TimeClockReportCardDelegate::faceHeight(int member) const
{
    return m_rows->face(member).height(look(), itemWidth() - shadow.left() - shadow.right(), compact());
}

// A member without a days widget gets 0, which leaves its days row with just the bottom shadow and
// the gap. Content that wraps is measured at the width it will really have, inside the side
// shadows.
int TimeClockReportCardDelegate::daysHeight(int member) const
{
    const QWidget* days = m_daysOf(member);
    if (!days)
        return 0;
    const int width = itemWidth() - shadow.left() - shadow.right();
    return days->hasHeightForWidth() ? days->heightForWidth(width) : days->sizeHint().height();
}

// The height is the face's own and not the item's, which may also hold the bottom shadow and the
// gap.
QRect TimeClockReportCardDelegate::faceIn(const QRect& item, int member) const
{
    return QRect(item.left() + shadow.left(), item.top() + shadow.top(), item.width() - shadow.left() - shadow.right(),
        faceHeight(member));
}

QRect TimeClockReportCardDelegate::faceArea(const QModelIndex& index) const
{
    if (!index.isValid() || isDays(index))
        return {};
    return faceIn(m_view->visualRect(index), memberOf(index));
}

// An empty rectangle contains no point, so an invalid index or a days row answers false.
bool TimeClockReportCardDelegate::isOnFace(const QModelIndex& index, QPoint position) const
{
    return faceArea(index).contains(position);
}

void TimeClockReportCardDelegate::setPressed(const QModelIndex& index)
{
    // Both the card let go and the one now pressed need repainting. update() only schedules that,
    // so setting m_pressed afterwards is early enough.
    for (const QModelIndex& card : { QModelIndex(m_pressed), index }) {
        if (card.isValid())
            m_view->update(card);
    }
    m_pressed = index;
}

// A closed card is top shadow, face, bottom shadow and gap in one row. Once open, the bottom
// shadow and the gap move to the days row, so the two rows together are taller by exactly the
// height of the days. The last member has no gap after it.
QSize TimeClockReportCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int member = memberOf(index);
    const int after = m_rows->isLastMember(member) ? 0 : gap;
    if (isDays(index))
        return { itemWidth(), daysHeight(member) + shadow.bottom() + after };
    const bool open = m_rows->isOpen(member);
    return { itemWidth(), shadow.top() + faceHeight(member) + (open ? 0 : shadow.bottom() + after) };
}

void TimeClockReportCardDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int member = memberOf(index);
    if (isDays(index))
        paintDays(*painter, option.rect, member);
    else
        paintCard(*painter, index, option);
}

void TimeClockReportCardDelegate::paintCard(
    QPainter& painter, const QModelIndex& index, const QStyleOptionViewItem& option) const
{
    const QRect& item = option.rect;
    const int member = memberOf(index);
    const bool open = m_rows->isOpen(member);
    const int face = faceHeight(member);
    const int height = shadow.top() + face + (open ? beyond : shadow.bottom());
    painter.save();
    // An open card's surface is drawn longer than its row; without the clip it would spill over
    // the days below.
    painter.setClipRect(item);
    paintRestingSurfaceCard(painter, QRect(item.left(), item.top(), item.width(), height), m_view->devicePixelRatioF());
    painter.restore();
    TimeClockReportCardFace::State state;
    state.open = open;
    const std::optional<QPoint> mouse = m_hover->positionOver(index);
    state.hovered = mouse && isOnFace(index, *mouse);
    // Pressed requires hovered, so a held card loses the darker look while the mouse is dragged
    // off it and regains it on return.
    state.pressed = state.hovered && index == m_pressed;
    // A ring where the keyboard brought the focus: a click shows well enough which card it opened.
    state.focused = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    m_rows->face(member).paint(painter, faceIn(item, member), look(), compact(), state);
}

void TimeClockReportCardDelegate::paintDays(QPainter& painter, const QRect& item, int member) const
{
    const int after = m_rows->isLastMember(member) ? 0 : gap;
    // The gap belongs to the item but not to the card, so it is left out before clipping. The
    // surface then starts above the row, which pushes its rounded top corners out of the clip and
    // lets the sides run on from the face.
    const QRect shown(item.left(), item.top(), item.width(), item.height() - after);
    painter.save();
    painter.setClipRect(shown);
    paintRestingSurfaceCard(painter, shown.adjusted(0, -beyond, 0, 0), m_view->devicePixelRatioF());
    painter.restore();
}

void TimeClockReportCardDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect item = option.rect;
    // No top shadow is added, so the days start right under the face. The height is the days' own,
    // which leaves the bottom shadow and the gap of the row uncovered.
    editor->setGeometry(item.left() + shadow.left(), item.top(), item.width() - shadow.left() - shadow.right(),
        daysHeight(memberOf(index)));
}

} // namespace oravela

#include "moc_time_clock_report_card_delegate.cpp"
