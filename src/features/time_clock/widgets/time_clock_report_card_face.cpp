/*
 * Lays out and paints the face of a member's card without any widget, from texts, badges and
 * minutes worked out once at construction. partsFor() turns a width and the compact flag into
 * rectangles, which paint() fills, while height() gives the matching height to whoever sizes the
 * row. Fonts and their measures come in as a Look shared between faces; each face caches only its
 * badge sizes, for the last font used.
 */
#include "features/time_clock/widgets/time_clock_report_card_face.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/time_clock/widgets/shift_progress_bar.h"

#include <QFontMetrics>
#include <QPainter>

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
// 16 + 32 + 12 = 60: texts, bar and wrapped badges all start here, right of the avatar.
constexpr int textLeft = marginX + avatarSize + spacing;

// Ties a count in the totals to its singular and plural endings, which begin with a space because
// the number is put directly before them. A null icon means a badge without one.
struct DayCountBadge
{
    const char* key;
    const char* one;
    const char* many;
    BadgeTone tone;
    const char* icon;
};

// The badges of the service's day counts, written as the service sent them.
QList<TimeClockReportCardFace::Badge> countBadges(const QJsonObject& totals)
{
    static const DayCountBadge kinds[] = {
        { "incomplete_days", " incompleto", " incompletos", BadgeTone::danger, nullptr },
        { "late_days", " atraso", " atrasos", BadgeTone::gold, nullptr },
        { "absent_days", " falta", " faltas", BadgeTone::neutral, nullptr },
        { "excused_days", " descartado", " descartados", BadgeTone::neutral, "event_busy" },
    };
    QList<TimeClockReportCardFace::Badge> badges;
    for (const DayCountBadge& kind : kinds) {
        const QString key = QString::fromLatin1(kind.key);
        const QJsonValue value = totals.value(key);
        if (timeClockReportNumber(totals, key) <= 0 || !value.isDouble())
            continue;
        // Whole numbers come out without decimals and fractions are kept: 3 gives "3 atrasos", 2.5
        // gives "2.5 atrasos" and 1 gives "1 atraso".
        const QString number = QString::number(value.toDouble(), 'g', 15);
        const QIcon icon = kind.icon ? themedIcon(QString::fromLatin1(kind.icon), appColors().inkSoft) : QIcon();
        badges.append({ number + QString::fromUtf8(value.toDouble() == 1.0 ? kind.one : kind.many), kind.tone, icon });
    }
    return badges;
}

// Brings 64-bit minutes into the range of int before narrowing: -5 becomes 0, and anything above
// 1073741824 is held at that value.
int clampedMinutes(qint64 minutes) { return int(std::clamp<qint64>(minutes, 0, 1 << 30)); }

int chevronLeftOf(int width) { return width - marginX - chevronSize; }

} // namespace

// The base font is stored as well, because the caches compare against it to notice a font change.
TimeClockReportCardFace::Look TimeClockReportCardFace::Look::of(const QFont& base)
{
    Look look;
    look.base = base;
    look.name = base;
    look.name.setPixelSize(15);
    look.name.setWeight(QFont::DemiBold);
    look.caption = base;
    look.caption.setPixelSize(12);
    look.nameHeight = QFontMetrics(look.name).height();
    look.captionHeight = QFontMetrics(look.caption).height();
    look.badgeHeight = badgePill::size(base, QString()).height();
    return look;
}

TimeClockReportCardFace::TimeClockReportCardFace(const QJsonObject& user, const TimeClockReportTotals& totals)
    : m_name(readText(user, u"name"))
    , m_avatarUrl(readText(user, u"avatar_url").trimmed())
    , m_summary(timeClockReportSummary(totals))
    , m_badges(countBadges(readMap(user, u"totals")))
    , m_worked(clampedMinutes(totals.scheduledWorked))
    , m_expected(clampedMinutes(totals.expected))
{
}

QStringList TimeClockReportCardFace::badgeLabels() const
{
    QStringList labels;
    for (const Badge& badge : m_badges)
        labels.append(badge.label);
    return labels;
}

QString TimeClockReportCardFace::accessibleText() const
{
    QStringList parts { m_name, m_summary };
    parts.append(badgeLabels());
    // Empty parts are dropped so that a missing summary does not leave two separators in a row.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

// The font is a sufficient key because the badges do not change after construction. The reference
// holds until a call with another font replaces the list.
const QList<QSize>& TimeClockReportCardFace::badgeSizes(const Look& look) const
{
    if (!m_badgeSizes || m_badgeSizes->first != look.base) {
        QList<QSize> sizes;
        for (const Badge& badge : m_badges)
            sizes.append(badgePill::size(look.base, badge.label, !badge.icon.isNull()));
        m_badgeSizes = std::make_pair(look.base, sizes);
    }
    return m_badgeSizes->second;
}

// Two badges 60 and 70 wide need 60 + 70 + 4 = 134. The empty case is answered apart, as the gap
// term would make it -4.
int TimeClockReportCardFace::badgesWidth(const Look& look) const
{
    int width = 0;
    for (const QSize& size : badgeSizes(look))
        width += size.width();
    return m_badges.isEmpty() ? 0 : width + badgeGap * int(m_badges.size() - 1);
}

// Places badges left to right and returns the bottom of the last line. With left 60 and width 200,
// a badge of 120 is followed at x = 184; one of 90 would end at 274, past 260, so it starts a new
// line at 60. Callers check for an empty list first, since that would still count as one line.
int TimeClockReportCardFace::flowBadges(const Look& look, QList<QRect>& rects, int left, int top, int width) const
{
    int x = left;
    int y = top;
    for (const QSize& natural : badgeSizes(look)) {
        // A badge wider than the space is cut to it, and the x > left test below keeps it from
        // leaving an empty line above itself.
        const QSize size = natural.boundedTo(QSize(width, look.badgeHeight));
        if (x > left && x + size.width() > left + width) {
            x = left;
            y += look.badgeHeight + badgeGap;
        }
        rects.append(QRect(QPoint(x, y), size));
        x += size.width() + badgeGap;
    }
    return y + look.badgeHeight;
}

// The short way adds up the same lines as partsFor() without building rectangles, so a change to
// the vertical layout there must be made here too. Only compact badges need the full layout,
// because their height depends on how they wrap; beside the text they add none.
int TimeClockReportCardFace::height(const Look& look, int width, bool compact) const
{
    if (compact && !m_badges.isEmpty())
        return partsFor(look, width, compact).height;
    int texts = look.nameHeight;
    if (!m_summary.isEmpty())
        texts += lineGap + look.captionHeight;
    if (m_expected > 0)
        texts += lineGap + barHeight;
    return marginY + std::max(avatarSize, texts) + marginY;
}

// Rectangles count from the face's top left corner. The text block is stacked from y = 0 first and
// moved into place once its full height is known.
TimeClockReportCardFace::Parts TimeClockReportCardFace::partsFor(const Look& look, int width, bool compact) const
{
    Parts parts;
    const bool badgesBeside = !compact && !m_badges.isEmpty();
    const int besideWidth = badgesBeside ? badgesWidth(look) + spacing : 0;
    // At width 600 with 134 px of badges beside the text: the chevron starts at 564, and 564 - 12
    // - 146 - 60 leaves 346 for the text.
    const int textWidth = std::max(leastTextWidth, chevronLeftOf(width) - spacing - besideWidth - textLeft);
    int y = 0;
    parts.name = QRect(textLeft, y, textWidth, look.nameHeight);
    y += look.nameHeight;
    if (!m_summary.isEmpty()) {
        parts.summary = QRect(textLeft, y + lineGap, textWidth, look.captionHeight);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 to reach the first
        // free one.
        y = parts.summary.bottom() + 1;
    }
    if (compact && !m_badges.isEmpty())
        y = flowBadges(look, parts.badges, textLeft, y + lineGap, textWidth);
    if (m_expected > 0) {
        parts.bar = QRect(textLeft, y + lineGap, textWidth, barHeight);
        y = parts.bar.bottom() + 1;
    }
    // A name alone, 18 high, gives content 32 and a shift of 12 + 7 = 19; a block of 50 is taller
    // than the avatar and moves by the margin of 12 only.
    const int content = std::max(avatarSize, y);
    // A short text block sits in the middle of the avatar's height, as the labels of a taller row did.
    const int shift = marginY + (content - y) / 2;
    for (QRect* text : { &parts.name, &parts.summary, &parts.bar })
        text->translate(0, shift);
    for (QRect& badge : parts.badges)
        badge.translate(0, shift);
    const int middle = marginY + content / 2;
    // Done after the shift because this top is already measured from the face's edge; placed
    // earlier, these badges would be moved twice. The width passed is exactly what they need, so
    // they stay on one line.
    if (badgesBeside)
        flowBadges(
            look, parts.badges, textLeft + textWidth + spacing, middle - look.badgeHeight / 2, badgesWidth(look));
    parts.avatar = QRect(marginX, marginY, avatarSize, avatarSize);
    parts.chevron = QRect(chevronLeftOf(width), middle - chevronSize / 2, chevronSize, chevronSize);
    parts.height = marginY + content + marginY;
    return parts;
}

void TimeClockReportCardFace::paint(
    QPainter& painter, const QRect& area, const Look& look, bool compact, State state) const
{
    const AppColorsExt& colors = appColors();
    const Parts parts = partsFor(look, area.width(), compact);
    painter.save();
    // Lets the rectangles of partsFor() be used unchanged wherever the face stands in the view.
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    // The face has a surface of its own over the card's, which covers the card's outline along it.
    const QRectF face(0, 0, area.width(), area.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(state.pressed ? colors.sage100 : state.hovered ? colors.sage50 : colors.surface);
    painter.drawRoundedRect(face, cornerRadius, cornerRadius);
    if (state.focused) {
        painter.setPen(QPen(currentAccent().focus, 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 px pen is centred on its path, so moving the path in by 1 keeps the whole ring
        // inside the face.
        painter.drawRoundedRect(face.adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
    }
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
        badgePill::paint(painter, parts.badges.at(at), badge.label, badgeColors(badge.tone), look.base, badge.icon);
    }
    // Rendered for the device's pixel ratio so that the icon stays sharp on scaled screens.
    const QPixmap chevron = iconPixmap(state.open ? u"expand_less" : u"expand_more", colors.inkSoft, chevronSize,
        painter.device()->devicePixelRatioF());
    painter.drawPixmap(parts.chevron, chevron);
    painter.restore();
}

} // namespace oravela
