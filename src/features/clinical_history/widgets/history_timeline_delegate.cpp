#include "features/clinical_history/widgets/history_timeline_delegate.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/clinical_history/models/history_entries.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

namespace {

constexpr int timelineCardPaddingLeft = 16;
constexpr int timelineCardPaddingRight = 12;
constexpr int timelineCardPaddingY = 10;
constexpr int timelineLineGap = 4;
constexpr int timelineBadgeGap = 4;
constexpr int timelineRightMargin = 8;
constexpr int timelineCircleIcon = 18;
constexpr int timelineChevronSize = 14;

struct TimelineStyle
{
    QString icon;
    QColor foreground;
};

// The type's icon and colour; an automatic entry looks automatic whatever its type.
TimelineStyle timelineStyleOf(const QJsonObject& record)
{
    if (readBool(record, u"automatic"))
        return { QStringLiteral("auto_awesome"), QColor(0x5A7A9B) };
    static const QHash<QString, TimelineStyle> styles {
        { QStringLiteral("evolution"), { QStringLiteral("description"), QColor(0x2D4438) } },
        { QStringLiteral("note"), { QStringLiteral("bookmark"), QColor(0xA07539) } },
        { QStringLiteral("anamnesis"), { QStringLiteral("assignment"), QColor(0x1E4D6B) } },
        { QStringLiteral("documento"), { QStringLiteral("receipt"), QColor(0x80602F) } },
        { QStringLiteral("agendamento"), { QStringLiteral("medical_services"), QColor(0x5A8B6C) } },
        { QStringLiteral("formulario"), { QStringLiteral("checklist"), QColor(0x1E4D6B) } },
    };
    return styles.value(readText(record, u"record_type"), { QStringLiteral("circle"), QColor(0x6F7873) });
}

QJsonObject timelineRecord(const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); }

QFont timelineFont(QFont font, int pixels, QFont::Weight weight)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont infoFont(const QFont& base) { return timelineFont(base, 12, QFont::Normal); }
QFont titleFont(const QFont& base) { return timelineFont(base, 14, QFont::DemiBold); }

QString originLabelOf(const QJsonObject& record) { return historyOriginLabel(medicalRecordOrigin(record)); }

bool isAutomatic(const QJsonObject& record) { return readBool(record, u"automatic"); }

// The origin chip of a movable entry: the pill with a chevron after its label.
QSize originChipSize(const QFont& font, const QJsonObject& record)
{
    const QSize pill = badgePill::size(font, originLabelOf(record), true);
    return readBool(record, u"history_movable") ? pill + QSize(timelineChevronSize - 2, 0) : pill;
}

} // namespace

HistoryTimelineDelegate::HistoryTimelineDelegate(const ClinicClock& clock, QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_clock(clock)
    , m_view(view)
    , m_hover(new ItemHoverTracker(
          view,
          [this](const QModelIndex& index, QPoint position) {
              return partAt(m_view->visualRect(index), index, position, m_view->font()) != Part::none;
          },
          this))
{
}

void HistoryTimelineDelegate::setHighlightedKey(const QString& key)
{
    m_highlighted = key;
    m_view->viewport()->update();
}

QString HistoryTimelineDelegate::infoText(const QJsonObject& record, const ClinicClock& clock)
{
    const auto at = serviceClinicTime(record.value(u"recorded_at"), clock);
    if (!at)
        return {};
    QString info = at->toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QString author = readMap(record, u"author").value(u"name").toString();
    if (!author.isEmpty())
        info += QStringLiteral(" · Criado por ") + author;
    return info;
}

QString HistoryTimelineDelegate::editsText(qint64 edits)
{
    return QStringLiteral("· editado %1x · ver alterações").arg(edits);
}

QString HistoryTimelineDelegate::attachmentsText(qsizetype files)
{
    return files == 1 ? QStringLiteral("1 anexo") : QStringLiteral("%1 anexos").arg(files);
}

HistoryTimelineDelegate::Layout HistoryTimelineDelegate::layout(
    const QRect& item, const QJsonObject& record, const QFont& font) const
{
    Layout parts;
    parts.circle = QRect(item.left(), item.top(), railWidth, railWidth);
    parts.card = QRect(QPoint(item.left() + railWidth + 10, item.top()),
        QPoint(item.right() - timelineRightMargin, item.bottom() - gap));
    const int left = parts.card.left() + timelineCardPaddingLeft;
    const int right = parts.card.right() - timelineCardPaddingRight;
    const QFontMetrics info(infoFont(font));
    int y = parts.card.top() + timelineCardPaddingY;
    const QString infoLine = infoText(record, m_clock);
    const qint64 edits = readInt(record, u"edits");
    // Measured a little wide: a line cut one pixel short would end in an ellipsis.
    const int infoWidth = infoLine.isEmpty() ? 0 : edits > 0 ? info.horizontalAdvance(infoLine) + 4 : right - left;
    parts.info = QRect(left, y, std::min(infoWidth, right - left), info.height());
    if (edits > 0) {
        const int start = infoLine.isEmpty() ? left : parts.info.right() + 1 + timelineLineGap;
        parts.edits
            = QRect(start, y, std::min(info.horizontalAdvance(editsText(edits)) + 4, right - start), info.height());
    }
    y += info.height() + timelineLineGap;
    const QFontMetrics title(titleFont(font));
    parts.title = QRect(left, y, right - left, title.height());
    y += title.height() + 8;
    const QString type = recordTypeLabel(readOptionalText(record, u"record_type"));
    const QSize typeSize = badgePill::size(font, type);
    parts.typeBadge = QRect(QPoint(left, y), typeSize);
    int x = parts.typeBadge.right() + 1 + timelineBadgeGap;
    if (isAutomatic(record)) {
        parts.automaticBadge = QRect(QPoint(x, y), badgePill::size(font, QStringLiteral("Automática")));
        x = parts.automaticBadge.right() + 1 + timelineBadgeGap;
    }
    parts.origin = QRect(QPoint(x, y), originChipSize(font, record));
    const qsizetype files = readArray(record, u"attachments").size();
    if (files > 0) {
        const int width = info.horizontalAdvance(attachmentsText(files));
        parts.attachments = QRect(right - width, y, width, typeSize.height());
    }
    return parts;
}

QRect HistoryTimelineDelegate::partRect(const QRect& item, const QModelIndex& index, Part part, const QFont& font) const
{
    const Layout parts = layout(item, timelineRecord(index), font);
    switch (part) {
    case Part::card:
        return parts.card;
    case Part::editsLink:
        return parts.edits;
    case Part::origin:
        return parts.origin;
    case Part::none:
        break;
    }
    return {};
}

HistoryTimelineDelegate::Part HistoryTimelineDelegate::partAt(
    const QRect& item, const QModelIndex& index, QPoint position, const QFont& font) const
{
    const QJsonObject record = timelineRecord(index);
    const Layout parts = layout(item, record, font);
    if (!parts.card.contains(position))
        return Part::none;
    if (parts.edits.isValid() && parts.edits.contains(position))
        return Part::editsLink;
    if (readBool(record, u"history_movable") && parts.origin.contains(position))
        return Part::origin;
    return Part::card;
}

QSize HistoryTimelineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every entry is as tall as the others, so a long history is laid out without measuring each one.
    const int info = QFontMetrics(infoFont(option.font)).height();
    const int title = QFontMetrics(titleFont(option.font)).height();
    const int badges = badgePill::minimumSize(option.font).height();
    return { 0, 2 * timelineCardPaddingY + info + timelineLineGap + title + 8 + badges + gap };
}

void HistoryTimelineDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject record = timelineRecord(index);
    const Layout parts = layout(option.rect, record, option.font);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintRail(*painter, parts, index, record);
    paintCard(*painter, parts, record, readText(record, u"history_key"));
    paintTexts(*painter, parts, record, option.font);
    paintBadges(*painter, parts, record, option.font, m_hover->positionOver(index));
    painter->restore();
}

void HistoryTimelineDelegate::paintRail(
    QPainter& painter, const Layout& parts, const QModelIndex& index, const QJsonObject& record) const
{
    const AppColorsExt& colors = appColors();
    const TimelineStyle style = timelineStyleOf(record);
    if (index.row() + 1 < index.model()->rowCount()) {
        painter.fillRect(QRect(parts.circle.center().x() - 1, parts.circle.bottom() + 1, 2,
                             parts.card.bottom() + gap - parts.circle.bottom()),
            colors.borderSoft);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(blendColor(colors.surface, style.foreground, 0.16));
    painter.drawEllipse(parts.circle);
    const int inset = (railWidth - timelineCircleIcon) / 2;
    painter.drawPixmap(parts.circle.adjusted(inset, inset, -inset, -inset),
        iconPixmap(style.icon, style.foreground, timelineCircleIcon, painter.device()->devicePixelRatioF()));
}

void HistoryTimelineDelegate::paintCard(
    QPainter& painter, const Layout& parts, const QJsonObject& record, const QString& key) const
{
    const AppColorsExt& colors = appColors();
    const QColor tint = timelineStyleOf(record).foreground;
    const bool highlighted = !m_highlighted.isEmpty() && key == m_highlighted;
    const QRectF box = QRectF(parts.card).adjusted(1, 1, -1, -1);
    painter.setPen(highlighted ? QPen(QColor(0xC79A5E), 2) : QPen(colors.borderSoft, 1));
    painter.setBrush(
        highlighted ? blendColor(colors.surface, QColor(0xC79A5E), 0.16) : blendColor(colors.surface, tint, 0.06));
    painter.drawRoundedRect(box, 10, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(box.left(), box.top() + 6, 4, box.height() - 12), 2, 2);
}

void HistoryTimelineDelegate::paintTexts(
    QPainter& painter, const Layout& parts, const QJsonObject& record, const QFont& font) const
{
    const AppColorsExt& colors = appColors();
    painter.setFont(infoFont(font));
    if (parts.info.width() > 0) {
        painter.setPen(colors.inkMuted);
        painter.drawText(parts.info, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(infoText(record, m_clock), Qt::ElideRight, parts.info.width()));
    }
    if (parts.edits.isValid()) {
        QFont link = infoFont(font);
        link.setUnderline(true);
        painter.setFont(link);
        painter.setPen(colors.blue700);
        painter.drawText(parts.edits, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(
                editsText(readInt(record, u"edits")), Qt::ElideRight, parts.edits.width()));
    }
    const QString title = readText(record, u"title");
    painter.setFont(titleFont(font));
    painter.setPen(colors.ink);
    painter.drawText(parts.title, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(
            title.isEmpty() ? QStringLiteral("Registro") : title, Qt::ElideRight, parts.title.width()));
}

void HistoryTimelineDelegate::paintBadges(QPainter& painter, const Layout& parts, const QJsonObject& record,
    const QFont& font, std::optional<QPoint> hover) const
{
    const AppColorsExt& colors = appColors();
    const bool automatic = isAutomatic(record);
    badgePill::paint(painter, parts.typeBadge, recordTypeLabel(readOptionalText(record, u"record_type")),
        badgeColors(automatic ? BadgeTone::info : BadgeTone::neutral), font);
    if (automatic)
        badgePill::paint(
            painter, parts.automaticBadge, QStringLiteral("Automática"), badgeColors(BadgeTone::info), font);
    const bool movable = readBool(record, u"history_movable");
    BadgeColors origin = badgeColors(movable ? BadgeTone::sage : BadgeTone::neutral);
    if (movable && hover && parts.origin.contains(*hover))
        origin.fill = origin.fill.darker(110);
    // A movable origin is a chip: the pill with a chevron in its right padding.
    const QRect pill = movable ? parts.origin.adjusted(0, 0, -(timelineChevronSize - 2), 0) : parts.origin;
    if (movable) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(origin.fill);
        painter.drawRoundedRect(QRectF(parts.origin), parts.origin.height() / 2.0, parts.origin.height() / 2.0);
    }
    badgePill::paint(
        painter, pill, originLabelOf(record), origin, font, themedIcon(QStringLiteral("sell"), origin.text));
    if (movable) {
        const QRect chevron(pill.right() - 8, parts.origin.center().y() - timelineChevronSize / 2 + 1,
            timelineChevronSize, timelineChevronSize);
        painter.drawPixmap(chevron,
            iconPixmap(QStringLiteral("expand_more"), origin.text, timelineChevronSize,
                painter.device()->devicePixelRatioF()));
    }
    if (parts.attachments.isValid()) {
        painter.setFont(infoFont(font));
        painter.setPen(colors.inkMuted);
        painter.drawText(parts.attachments, Qt::AlignRight | Qt::AlignVCenter,
            attachmentsText(readArray(record, u"attachments").size()));
    }
}

bool HistoryTimelineDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Part part = partAt(option.rect, index, mouse->position().toPoint(), option.font);
    if (part == Part::none || event->type() == QEvent::MouseButtonPress)
        return part != Part::none;
    const QString key = readText(timelineRecord(index), u"history_key");
    if (part == Part::editsLink)
        Q_EMIT versionsRequested(key);
    else if (part == Part::origin)
        Q_EMIT originMenuRequested(key, partRect(option.rect, index, Part::origin, option.font));
    else
        Q_EMIT openRequested(key);
    return true;
}

} // namespace oravela

#include "moc_history_timeline_delegate.cpp"
