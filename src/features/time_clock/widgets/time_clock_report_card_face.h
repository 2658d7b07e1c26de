#pragma once

#include "core/theme/badge_tone.h"
#include "features/time_clock/models/time_clock_report.h"

#include <QFont>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

class QPainter;

namespace oravela {

// The header of a member's card in the time-clock report, painted: avatar, name, the period's summary, the
// progress against the schedule, the day-count badges and the chevron.
class TimeClockReportCardFace
{
public:
    struct Badge
    {
        QString label;
        BadgeTone tone;
        QIcon icon;
    };

    // The fonts and line heights of the faces of one list, measured once for all of them.
    struct Look
    {
        QFont base;
        QFont name;
        QFont caption;
        int nameHeight = 0;
        int captionHeight = 0;
        int badgeHeight = 0;

        static Look of(const QFont& base);
    };

    struct State
    {
        bool open = false;
        bool hovered = false;
        bool pressed = false;
        bool focused = false;
    };

    TimeClockReportCardFace(const QJsonObject& user, const TimeClockReportTotals& totals);

    const QString& name() const { return m_name; }
    const QString& summary() const { return m_summary; }
    QStringList badgeLabels() const;
    // Name, summary and badges, for assistive technology.
    QString accessibleText() const;

    // The height at `width`; `compact` puts the badges under the texts, where they wrap.
    int height(const Look& look, int width, bool compact) const;
    void paint(QPainter& painter, const QRect& area, const Look& look, bool compact, State state) const;

private:
    struct Parts
    {
        QRect avatar;
        QRect name;
        QRect summary;
        QRect bar;
        QList<QRect> badges;
        QRect chevron;
        int height = 0;
    };

    // Only what is painted needs the badges' widths: the height does not, unless they wrap.
    const QList<QSize>& badgeSizes(const Look& look) const;
    int badgesWidth(const Look& look) const;
    Parts partsFor(const Look& look, int width, bool compact) const;
    int flowBadges(const Look& look, QList<QRect>& rects, int left, int top, int width) const;

    QString m_name;
    QString m_avatarUrl;
    QString m_summary;
    QList<Badge> m_badges;
    int m_worked = 0;
    int m_expected = 0;
    mutable std::optional<std::pair<QFont, QList<QSize>>> m_badgeSizes;
};

} // namespace oravela
