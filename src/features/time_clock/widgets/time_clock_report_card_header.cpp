#include "features/time_clock/widgets/time_clock_report_card_header.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/time_clock/widgets/shift_progress_bar.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oravela {

namespace {

constexpr int marginX = 16;
constexpr int marginY = 12;
constexpr int spacing = 12;
constexpr int avatarSize = 32;
constexpr int lineGap = 4;
constexpr int badgeGap = 4;
constexpr int barHeight = 8;
constexpr int chevronSize = 20;
constexpr int cornerRadius = 8;
// The least room kept for the name and summary, which elide below it.
constexpr int leastTextWidth = 60;
constexpr int preferredTextWidth = 320;

struct DayCountBadge
{
    const char* key;
    const char* suffix;
    BadgeTone tone;
    const char* icon;
};

// The badges of the service's day counts, written as the service sent them.
QList<TimeClockReportCardHeader::Badge> countBadges(const QJsonObject& totals)
{
    static const DayCountBadge kinds[] = { { "incomplete_days", " incompleto(s)", BadgeTone::danger, nullptr },
        { "late_days", " atraso(s)", BadgeTone::gold, nullptr },
        { "absent_days", " falta(s)", BadgeTone::neutral, nullptr },
        { "excused_days", " descartado(s)", BadgeTone::neutral, "event" } };
    QList<TimeClockReportCardHeader::Badge> badges;
    for (const DayCountBadge& kind : kinds) {
        const QString key = QString::fromLatin1(kind.key);
        const QJsonValue value = totals.value(key);
        if (timeClockReportNumber(totals, key) <= 0 || !value.isDouble())
            continue;
        const QString number = QString::number(value.toDouble(), 'g', 15);
        const QIcon icon = kind.icon ? themedIcon(QString::fromLatin1(kind.icon), appColors().inkSoft) : QIcon();
        badges.append({ number + QLatin1String(kind.suffix), kind.tone, icon });
    }
    return badges;
}

int clampedMinutes(qint64 minutes) { return int(std::clamp<qint64>(minutes, 0, 1 << 30)); }

} // namespace

TimeClockReportCardHeader::TimeClockReportCardHeader(
    const QJsonObject& user, const TimeClockReportTotals& totals, QWidget* parent)
    : QAbstractButton(parent)
    , m_name(readText(user, u"name"))
    , m_avatarUrl(readText(user, u"avatar_url").trimmed())
    , m_summary(timeClockReportSummary(totals))
    , m_badges(countBadges(readMap(user, u"totals")))
    , m_worked(clampedMinutes(totals.scheduledWorked))
    , m_expected(clampedMinutes(totals.expected))
    , m_compact(AppBreakpoints::isCompact(parent))
{
    setObjectName(QStringLiteral("timeClockReportCardHeader"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(m_name);
    QStringList description { m_summary };
    description.append(badgeLabels());
    description.removeAll(QString());
    setAccessibleDescription(description.join(QStringLiteral(" · ")));
    if (NetworkImageCache* cache = m_avatarUrl.isEmpty() ? nullptr : currentImageCache()) {
        connect(cache, &NetworkImageCache::imageReady, this, [this](const QUrl& url) {
            if (url == QUrl(m_avatarUrl))
                update();
        });
    }
}

QStringList TimeClockReportCardHeader::badgeLabels() const
{
    QStringList labels;
    for (const Badge& badge : m_badges)
        labels.append(badge.label);
    return labels;
}

void TimeClockReportCardHeader::setExpanded(bool expanded)
{
    m_expanded = expanded;
    update();
}

const TimeClockReportCardHeader::Measures& TimeClockReportCardHeader::measures() const
{
    if (!m_measures) {
        Measures made;
        made.name = font();
        made.name.setPixelSize(15);
        made.name.setWeight(QFont::DemiBold);
        made.caption = font();
        made.caption.setPixelSize(12);
        made.nameHeight = QFontMetrics(made.name).height();
        made.captionHeight = QFontMetrics(made.caption).height();
        made.badgeHeight = badgePill::size(font(), QString()).height();
        for (const Badge& badge : m_badges) {
            made.badges.append(badgePill::size(font(), badge.label, !badge.icon.isNull()));
            made.badgesWidth += made.badges.last().width();
        }
        made.badgesWidth += badgeGap * int(std::max<qsizetype>(m_badges.size() - 1, 0));
        m_measures = made;
    }
    return *m_measures;
}

int TimeClockReportCardHeader::flowBadges(QList<QRect>& rects, int left, int top, int width) const
{
    const Measures& measured = measures();
    const int lineHeight = measured.badgeHeight;
    int x = left;
    int y = top;
    for (const QSize& natural : measured.badges) {
        const QSize size = natural.boundedTo(QSize(width, lineHeight));
        if (x > left && x + size.width() > left + width) {
            x = left;
            y += lineHeight + badgeGap;
        }
        rects.append(QRect(QPoint(x, y), size));
        x += size.width() + badgeGap;
    }
    return y + lineHeight;
}

TimeClockReportCardHeader::Parts TimeClockReportCardHeader::partsFor(int width) const
{
    const Measures& look = measures();
    Parts parts;
    const int textLeft = marginX + avatarSize + spacing;
    const int chevronLeft = width - marginX - chevronSize;
    const bool badgesBeside = !m_compact && !m_badges.isEmpty();
    const int besideWidth = badgesBeside ? look.badgesWidth + spacing : 0;
    const int textWidth = std::max(leastTextWidth, chevronLeft - spacing - besideWidth - textLeft);
    int y = 0;
    parts.name = QRect(textLeft, y, textWidth, look.nameHeight);
    y += look.nameHeight;
    if (!m_summary.isEmpty()) {
        parts.summary = QRect(textLeft, y + lineGap, textWidth, look.captionHeight);
        y = parts.summary.bottom() + 1;
    }
    if (m_compact && !m_badges.isEmpty())
        y = flowBadges(parts.badges, textLeft, y + lineGap, textWidth);
    if (m_expected > 0) {
        parts.bar = QRect(textLeft, y + lineGap, textWidth, barHeight);
        y = parts.bar.bottom() + 1;
    }
    const int content = std::max(avatarSize, y);
    // A short text block sits in the middle of the avatar's height, as the labels of a taller row did.
    const int shift = marginY + (content - y) / 2;
    for (QRect* text : { &parts.name, &parts.summary, &parts.bar })
        text->translate(0, shift);
    for (QRect& badge : parts.badges)
        badge.translate(0, shift);
    const int middle = marginY + content / 2;
    if (badgesBeside)
        flowBadges(parts.badges, textLeft + textWidth + spacing, middle - look.badgeHeight / 2, look.badgesWidth);
    parts.avatar = QRect(marginX, marginY, avatarSize, avatarSize);
    parts.chevron = QRect(chevronLeft, middle - chevronSize / 2, chevronSize, chevronSize);
    parts.height = marginY + content + marginY;
    return parts;
}

QSize TimeClockReportCardHeader::minimumSizeHint() const
{
    const int besides = m_compact || m_badges.isEmpty() ? 0 : measures().badgesWidth + spacing;
    const int width = marginX + avatarSize + spacing + leastTextWidth + besides + spacing + chevronSize + marginX;
    return { width, heightForWidth(width) };
}

QSize TimeClockReportCardHeader::sizeHint() const
{
    // Room for a usual name rather than this one's: measuring every card's texts would shape them all.
    const int width = minimumSizeHint().width() + preferredTextWidth - leastTextWidth;
    return { width, heightForWidth(width) };
}

bool TimeClockReportCardHeader::hasHeightForWidth() const { return m_compact && m_badges.size() > 1; }

int TimeClockReportCardHeader::heightForWidth(int width) const { return partsFor(width).height; }

void TimeClockReportCardHeader::paintBackground(QPainter& painter) const
{
    const AppColorsExt& colors = appColors();
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (isDown() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? colors.sage100 : colors.sage50);
        painter.drawRoundedRect(area, cornerRadius, cornerRadius);
    }
    if (m_keyboardFocus && hasFocus()) {
        painter.setPen(QPen(currentAccent().focus, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, cornerRadius, cornerRadius);
    }
}

void TimeClockReportCardHeader::paintEvent(QPaintEvent*)
{
    const Measures& look = measures();
    const Parts parts = partsFor(width());
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    paintAvatar(painter, parts.avatar, m_name, m_avatarUrl);
    painter.setFont(look.name);
    painter.setPen(colors.ink);
    drawOneLineText(painter, parts.name, Qt::AlignLeft | Qt::AlignVCenter, m_name);
    if (!m_summary.isEmpty()) {
        painter.setFont(look.caption);
        painter.setPen(colors.inkMuted);
        drawOneLineText(painter, parts.summary, Qt::AlignLeft | Qt::AlignVCenter, m_summary);
    }
    paintShiftProgress(painter, parts.bar, m_worked, m_expected);
    for (qsizetype at = 0; at < m_badges.size() && at < parts.badges.size(); ++at) {
        const Badge& badge = m_badges.at(at);
        badgePill::paint(painter, parts.badges.at(at), badge.label, badgeColors(badge.tone), font(), badge.icon);
    }
    const QPixmap chevron = iconPixmap(m_expanded ? u"expand_less" : u"expand_more", colors.inkSoft, chevronSize,
        painter.device()->devicePixelRatioF());
    painter.drawPixmap(parts.chevron, chevron);
}

void TimeClockReportCardHeader::followBreakpoint()
{
    const bool compact = AppBreakpoints::isCompact(this);
    if (compact == m_compact)
        return;
    m_compact = compact;
    updateGeometry();
    update();
}

void TimeClockReportCardHeader::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    followBreakpoint();
}

void TimeClockReportCardHeader::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_measures.reset();
        updateGeometry();
    }
    QAbstractButton::changeEvent(event);
}

void TimeClockReportCardHeader::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void TimeClockReportCardHeader::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

void TimeClockReportCardHeader::focusInEvent(QFocusEvent* event)
{
    // Only a focus the keyboard brought is drawn: a click already shows which card it opened.
    const Qt::FocusReason reason = event->reason();
    m_keyboardFocus
        = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
}

void TimeClockReportCardHeader::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

} // namespace oravela

#include "moc_time_clock_report_card_header.cpp"
