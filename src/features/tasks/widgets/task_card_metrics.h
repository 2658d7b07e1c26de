#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSize>
#include <QString>

#include <array>

namespace oravela {

// The fonts of a task card and the widths of its texts. A board lays out every card of a column at once, so
// widths are estimated from each character's advance (kept once per character) instead of shaping every
// text; the painter then draws the texts in the room the estimates gave them.
class TaskCardMetrics
{
public:
    enum class Role { title, small, dueAccent, dueMuted };

    explicit TaskCardMetrics(const QFont& base);

    const QFont& font(Role role) const { return m_fonts.at(int(role)); }
    int height(Role role) const { return m_heights.at(int(role)); }
    // The width of the text in that font, rounded up.
    int width(Role role, const QString& text);
    // The size of a priority badge's pill.
    QSize badgeSize(const QString& label);

private:
    std::array<QFont, 4> m_fonts;
    std::array<int, 4> m_heights {};
    std::array<QFontMetricsF, 4> m_metrics;
    std::array<QHash<char16_t, qreal>, 4> m_advances;
    QFont m_base;
    QHash<QString, QSize> m_badges;
};

} // namespace oravela
