/*
 * Measures and paints a row of the call history from the model's display, subtitle and trailing
 * roles. `sizeHint` and `paint` share one layout function, so the height reserved for a wrapped
 * name matches what is drawn as long as both get the same width and font.
 */
#include "features/agenda/call_panel/call_panel_history_delegate.h"

#include "core/theme/pixel_font.h"
#include "features/agenda/widgets/agenda_record_list_model.h"

#include <QAbstractItemView>
#include <QPainter>

namespace oravela {

namespace {

constexpr int callHistoryPadding = 10;
constexpr int callHistoryGap = 16;

struct CallHistoryLayout
{
    QRect patient;
    QRect location;
    QRect time;
};

// Where the parts of a call go in a line `width` wide starting at `top`; the patient wraps.
CallHistoryLayout callHistoryLayout(const QFont& base, const QModelIndex& index, int left, int top, int width)
{
    const QFontMetrics small(pixelFont(base, 18, QFont::Normal));
    const QString time = index.data(agendaTrailingRole).toString();
    const int timeWidth = time.isEmpty() ? 0 : small.horizontalAdvance(time);
    // The time and its gap come off the name's width: 400 wide with a 50 pixel time leaves 334.
    // Without a time the name gets the full width, and it never gets less than 40.
    const int textWidth = std::max(40, width - (timeWidth > 0 ? timeWidth + callHistoryGap : 0));
    const QFontMetrics large(pixelFont(base, 24, QFont::DemiBold));
    // The very tall box lets the name wrap on width alone, without a limit on its lines.
    const QRect patient = large.boundingRect(QRect(left, top + callHistoryPadding, textWidth, 10000), Qt::TextWordWrap,
        index.data(Qt::DisplayRole).toString());
    const bool hasLocation = !index.data(agendaSubtitleRole).toString().isEmpty();
    // `bottom()` is the last row inside a rectangle, hence the + 1. A name at top 10 and 30 high
    // ends at 39, so the location starts at 40.
    const QRect location(left, patient.bottom() + 1, textWidth, hasLocation ? small.height() : 0);
    return { QRect(left, patient.top(), textWidth, patient.height()), location,
        QRect(left + width - timeWidth, patient.top(), timeWidth, small.height()) };
}

} // namespace

void CallPanelHistoryDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CallHistoryLayout parts
        = callHistoryLayout(option.font, index, option.rect.left(), option.rect.top(), option.rect.width());
    painter->save();
    // The line belongs to the top of a row, so the first row has none.
    if (index.row() > 0) {
        painter->setPen(QColor(255, 255, 255, 31));
        painter->drawLine(option.rect.topLeft(), option.rect.topRight());
    }
    painter->setFont(pixelFont(option.font, 24, QFont::DemiBold));
    painter->setPen(Qt::white);
    painter->drawText(parts.patient, Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
    painter->setFont(pixelFont(option.font, 18, QFont::Normal));
    painter->setPen(QColor(0x4F, 0xD1, 0xC5));
    painter->drawText(parts.location, Qt::AlignLeft | Qt::AlignVCenter, index.data(agendaSubtitleRole).toString());
    painter->setPen(QColor(255, 255, 255, 97));
    painter->drawText(parts.time, Qt::AlignLeft | Qt::AlignTop, index.data(agendaTrailingRole).toString());
    painter->restore();
}

QSize CallPanelHistoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view's width, so a long name wraps rather than being cut.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    const CallHistoryLayout parts = callHistoryLayout(option.font, index, 0, 0, width);
    // An absent location has height 0 and its `bottom()` falls back to the name's last row, so the
    // row closes up without a special case.
    return { width, parts.location.bottom() + 1 + callHistoryPadding };
}

} // namespace oravela

#include "moc_call_panel_history_delegate.cpp"
