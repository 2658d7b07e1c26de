/*
 * Paints a recurrence key as a tinted pill. The constructor settles the label and colour once,
 * through the frequencies table, and sizeHint and paintEvent read them from then on. Without a key
 * both stay unset, the widget hides and its size hint is zero.
 */
#include "core/widgets/data/frequency_badge.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/badge_pill.h"

#include <QPainter>

#include <cmath>

namespace oravela {

namespace {

struct Frequency
{
    QStringView key;
    QStringView label;
    QRgb color; // 0: a colour of the theme, chosen in colorFor
};

// A zero colour needs its own branch in colorFor: a new key added with 0 and no branch would get
// the success colour.
constexpr Frequency frequencies[] = {
    { u"single", u"Único", 0 },
    { u"weekly", u"Semanal", 0xFFC26E3D },
    { u"biweekly", u"Quinzenal", 0xFFA9912F },
    { u"triweekly", u"A cada 21 dias", 0xFFA9912F },
    { u"monthly", u"Mensal", 0 },
    { u"bimonthly", u"Bimestral", 0xFFB05C7C },
    { u"quarterly", u"Trimestral", 0xFF7D5A9B },
    { u"semiannual", u"Semestral", 0xFF3F8A82 },
    { u"annual", u"Anual", 0 },
};

// Matches the key exactly, case included. The pointer leads into the constant table, so it stays
// valid; null means an unknown key.
const Frequency* findFrequency(const QString& key)
{
    for (const Frequency& frequency : frequencies) {
        if (frequency.key == key)
            return &frequency;
    }
    return nullptr;
}

constexpr int kPaddingX = 10;
constexpr int kBadgeHeight = 22;

} // namespace

FrequencyBadge::FrequencyBadge(
    const std::optional<QString>& frequency, const std::optional<QString>& serviceLabel, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frequencyBadge"));
    const QString key = frequency.value_or(QString());
    if (key.isEmpty()) {
        hide();
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        return;
    }
    // A service label replaces the words alone; the colour still comes from the key.
    m_label = serviceLabel.value_or(labelFor(key));
    m_color = colorFor(key);
    setFont(badgePill::font(font()));
    // The pill may be squeezed below its size hint but does not grow past it; when squeezed, its
    // text is elided and the tooltip still gives it whole.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setToolTip(m_label);
}

QString FrequencyBadge::labelFor(const QString& frequency)
{
    const Frequency* known = findFrequency(frequency);
    return known ? known->label.toString() : frequency;
}

QColor FrequencyBadge::colorFor(const QString& frequency)
{
    const AppColorsExt& colors = appColors();
    const Frequency* known = findFrequency(frequency);
    if (!known)
        return colors.inkMuted;
    if (known->color != 0)
        return QColor::fromRgba(known->color);
    if (frequency == u"single")
        return colors.inkSoft;
    // The key single was answered above, so what is left with a zero colour is monthly and annual.
    return frequency == u"monthly" ? colors.info : colors.success;
}

QSize FrequencyBadge::sizeHint() const
{
    if (m_label.isEmpty())
        return { 0, 0 };
    // Rounded up from the exact advance, and one pixel spare: elidedText measures unrounded widths and
    // would otherwise cut a label at exactly its rounded width.
    const int text = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_label))) + 1;
    // An advance of 43.2 gives 44 + 1 = 45, and 65 with both paddings; paintEvent takes the 20 off
    // again and has 45 for the text.
    return { text + 2 * kPaddingX, kBadgeHeight };
}

void FrequencyBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    fill.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Half a pixel in on each side keeps the smoothed edge inside the widget. At a height of 22
    // the pill is 21 high, and a radius of 10.5 makes its ends round.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setPen(m_color);
    // A widget narrower than its two paddings would otherwise ask for a negative width.
    const QString shown = fontMetrics().elidedText(m_label, Qt::ElideRight, std::max(0, width() - 2 * kPaddingX));
    painter.drawText(rect().adjusted(kPaddingX, 0, -kPaddingX, 0), Qt::AlignCenter, shown);
}

} // namespace oravela

#include "moc_frequency_badge.cpp"
