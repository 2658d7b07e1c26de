/*
 * Measures, paints and takes clicks for timeline rows whose height depends on how their texts
 * wrap. layoutTexts() is the common source of the geometry: sizeHint() runs it at the viewport's
 * width to get a height, and paint() runs it on the real rectangle. Both need the same width and
 * fonts, or texts would be cut or overlap. menuButtonRect() likewise serves the text width, the
 * drawing and the click test in editorEvent(), so the button is hit where it is seen.
 */
#include "features/patient_record/widgets/patient_timeline_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/patient_record/models/patient_timeline_model.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

namespace {

constexpr int timelinePaddingX = 8;
constexpr int timelinePaddingY = 10;
constexpr int timelineIconSize = 20;
constexpr int timelineAvatarSize = 36;
constexpr int timelineButtonSize = 32;
constexpr int timelineSpacing = 12;
constexpr int timelineLineGap = 2;

QString timelineEventIcon(const QString& type)
{
    if (type == u"created")
        return QStringLiteral("person_add_alt");
    if (type == u"updated")
        return QStringLiteral("edit");
    if (type == u"note")
        return QStringLiteral("notes");
    if (type == u"contract_signed")
        return QStringLiteral("description");
    // Any other type, an empty one included, gets the general icon.
    return QStringLiteral("event");
}

int timelineTextLeft(const QRect& item)
{
    return item.left() + timelinePaddingX + timelineAvatarSize + timelineSpacing;
}

int timelineTextWidth(const QRect& item)
{
    // In an item 400 wide starting at 0, the button begins at 360 and the text at 56, which leaves
    // 360 - 12 - 56 = 292. At 100 wide the sum is -8, and the floor of 40 keeps the width usable
    // for wrapping.
    return std::max(
        40, PatientTimelineDelegate::menuButtonRect(item).left() - timelineSpacing - timelineTextLeft(item));
}

} // namespace

PatientTimelineDelegate::PatientTimelineDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

QFont PatientTimelineDelegate::captionFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(12);
    return font;
}

QRect PatientTimelineDelegate::menuButtonRect(const QRect& item)
{
    // QRect::right() is the last pixel inside, hence the + 1: at a width of 400 the button covers
    // 360 to 391 and leaves 8 pixels free.
    return { item.right() - timelinePaddingX - timelineButtonSize + 1, item.top() + timelinePaddingY - 6,
        timelineButtonSize, timelineButtonSize };
}

PatientTimelineDelegate::Texts PatientTimelineDelegate::layoutTexts(
    const QRect& item, const QModelIndex& index, const QFont& font) const
{
    Texts texts;
    const int left = timelineTextLeft(item);
    const int width = timelineTextWidth(item);
    const QFontMetrics metrics(font);
    int y = item.top() + timelinePaddingY;
    // A long title wraps like the description rather than losing its end.
    const QString title = index.data().toString();
    // The height of 100000 is just room to spare, so that only the width limits the wrapped text.
    const QRect titleBound = metrics.boundingRect(QRect(left, y, width, 100000), Qt::TextWordWrap, title);
    // An empty title still takes one line.
    texts.title = QRect(left, y, width, std::max(metrics.height(), titleBound.height()));
    // bottom() is the last pixel row of the title. A title at 10 that is 16 high ends at 25, so
    // the next text starts at 28.
    y = texts.title.bottom() + 1 + timelineLineGap;
    const QString description = index.data(PatientTimelineModel::DescriptionRole).toString();
    // Without a description its rectangle stays invalid, which paint() tests, and no gap is added.
    if (!description.isEmpty()) {
        const QRect bound = metrics.boundingRect(QRect(left, y, width, 100000), Qt::TextWordWrap, description);
        texts.description = QRect(left, y, width, bound.height());
        y = texts.description.bottom() + 1 + timelineLineGap;
    }
    const QFontMetrics captionMetrics(captionFont(font));
    for (const QString& caption : index.data(PatientTimelineModel::CaptionsRole).toStringList()) {
        const QRect bound = captionMetrics.boundingRect(QRect(left, y, width, 100000), Qt::TextWordWrap, caption);
        texts.captions.append(QRect(left, y, width, std::max(captionMetrics.height(), bound.height())));
        y = texts.captions.last().bottom() + 1 + timelineLineGap;
    }
    // Takes back the gap after the last text and never ends above the avatar. With the item at 0
    // and a single 16 pixel title, the text ends at 26 but the avatar at 46, so 46 counts.
    texts.bottom = std::max(y - timelineLineGap, item.top() + timelinePaddingY + timelineAvatarSize);
    return texts;
}

QSize PatientTimelineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The item starts at 0, so texts.bottom can be read as a height. The width comes from the
    // viewport rather than from option.rect.
    const QRect item(0, 0, m_view->viewport()->width(), 0);
    const Texts texts = layoutTexts(item, index, option.font);
    // The extra pixel is the row where paint() draws the divider: a bottom of 46 gives 46 + 10 + 1
    // = 57.
    return { item.width(), texts.bottom + timelinePaddingY + 1 };
}

void PatientTimelineDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QRect item = option.rect;
    const Texts texts = layoutTexts(item, index, option.font);
    // The view's painter is lent, so the pen, brush, font and render hint changed below are put
    // back at the end.
    painter->save();
    const QString type = index.data(PatientTimelineModel::TypeRole).toString();
    const QRect avatar(
        item.left() + timelinePaddingX, item.top() + timelinePaddingY, timelineAvatarSize, timelineAvatarSize);
    painter->setRenderHint(QPainter::Antialiasing);
    QColor tint = colors.sage600;
    tint.setAlphaF(0.14);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(avatar);
    const int inset = (timelineAvatarSize - timelineIconSize) / 2;
    painter->drawPixmap(
        avatar.topLeft() + QPoint(inset, inset), iconPixmap(timelineEventIcon(type), colors.sage600, timelineIconSize));
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(texts.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, index.data().toString());
    if (texts.description.isValid())
        painter->drawText(
            texts.description, Qt::TextWordWrap, index.data(PatientTimelineModel::DescriptionRole).toString());
    painter->setFont(captionFont(option.font));
    painter->setPen(colors.inkMuted);
    const QStringList captions = index.data(PatientTimelineModel::CaptionsRole).toStringList();
    // layoutTexts() made one rectangle for each caption in the same order. Checking both sizes
    // keeps at() in range.
    for (qsizetype line = 0; line < captions.size() && line < texts.captions.size(); ++line)
        painter->drawText(
            texts.captions.at(line), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, captions.at(line));
    const QRect button = menuButtonRect(item);
    const QPixmap menu = iconPixmap(u"more_vert", colors.inkMuted, 18);
    // Half of the 18 pixel icon, which centres it in the button.
    painter->drawPixmap(button.center() - QPoint(9, 9), menu);
    // The last row has no event after it and so gets no divider.
    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(item.left(), item.bottom(), item.width(), 1), colors.borderSoft);
    painter->restore();
}

bool PatientTimelineDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QRect button = menuButtonRect(option.rect);
        // The mouse position and option.rect are both in viewport coordinates, so they compare
        // directly. Other buttons and clicks elsewhere go on to the base class.
        if (mouse->button() == Qt::LeftButton && button.contains(mouse->position().toPoint())) {
            // The button's corner is turned into screen coordinates for the receiver, and
            // returning true marks the event as handled.
            Q_EMIT menuRequested(index.data(PatientTimelineModel::RecordRole).toJsonObject(),
                m_view->viewport()->mapToGlobal(button.bottomLeft()));
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace oravela

#include "moc_patient_timeline_delegate.cpp"
