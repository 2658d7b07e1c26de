#pragma once

#include "core/theme/badge_tone.h"
#include "features/time_clock/models/time_clock_report.h"

#include <QAbstractButton>
#include <QFont>
#include <QIcon>
#include <QList>

#include <optional>

namespace oravela {

// The face of a member's card in the time-clock report: avatar, name, the period's summary, the progress
// against the schedule, the day-count badges and the chevron, painted by the button itself (a large team
// is hundreds of cards, and a dozen child widgets each made the page slow to open).
class TimeClockReportCardHeader : public QAbstractButton
{
    Q_OBJECT

public:
    struct Badge
    {
        QString label;
        BadgeTone tone;
        QIcon icon;
    };

    TimeClockReportCardHeader(const QJsonObject& user, const TimeClockReportTotals& totals, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    const QString& summary() const { return m_summary; }
    QStringList badgeLabels() const;
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Measured once per font: layouts ask a header's size many times while a page opens.
    struct Measures
    {
        QFont name;
        QFont caption;
        int nameHeight = 0;
        int captionHeight = 0;
        int badgeHeight = 0;
        QList<QSize> badges;
        int badgesWidth = 0;
    };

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

    const Measures& measures() const;
    Parts partsFor(int width) const;
    // Lays the badges out from `left` on lines no wider than `width`, the first line at `top`; answers the
    // bottom of the last line.
    int flowBadges(QList<QRect>& rects, int left, int top, int width) const;
    void paintBackground(QPainter& painter) const;
    void followBreakpoint();

    QString m_name;
    QString m_avatarUrl;
    QString m_summary;
    QList<Badge> m_badges;
    int m_worked = 0;
    int m_expected = 0;
    bool m_expanded = false;
    bool m_compact = false;
    bool m_keyboardFocus = false;
    mutable std::optional<Measures> m_measures;
};

} // namespace oravela
