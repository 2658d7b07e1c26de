#include "features/tasks/widgets/task_card_metrics.h"

#include "core/widgets/data/badge_pill.h"

#include <QFontMetrics>

#include <cmath>

namespace oravela {

namespace {

std::array<QFont, 4> taskCardFonts(const QFont& base)
{
    QFont title = base;
    title.setWeight(QFont::DemiBold);
    QFont small = base;
    small.setPixelSize(12);
    QFont accent = base;
    accent.setPixelSize(14);
    accent.setWeight(QFont::Bold);
    QFont muted = accent;
    muted.setWeight(QFont::Medium);
    return { title, small, accent, muted };
}

} // namespace

TaskCardMetrics::TaskCardMetrics(const QFont& base)
    : m_fonts(taskCardFonts(base))
    , m_metrics { QFontMetricsF(m_fonts[0]), QFontMetricsF(m_fonts[1]), QFontMetricsF(m_fonts[2]),
        QFontMetricsF(m_fonts[3]) }
    , m_base(base)
{
    for (int role = 0; role < 4; ++role)
        m_heights[role] = QFontMetrics(m_fonts[role]).height();
}

int TaskCardMetrics::width(Role role, const QString& text)
{
    QHash<char16_t, qreal>& advances = m_advances[int(role)];
    const QFontMetricsF& metrics = m_metrics[int(role)];
    qreal total = 0;
    for (const QChar character : text) {
        auto known = advances.constFind(character.unicode());
        if (known == advances.constEnd())
            known = advances.insert(character.unicode(), metrics.horizontalAdvance(character));
        total += *known;
    }
    return int(std::ceil(total)) + 1;
}

QSize TaskCardMetrics::badgeSize(const QString& label)
{
    auto known = m_badges.constFind(label);
    if (known == m_badges.constEnd())
        known = m_badges.insert(label, badgePill::size(m_base, label));
    return *known;
}

} // namespace oravela
