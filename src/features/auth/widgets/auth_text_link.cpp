/*
 * Draws a link-like button on top of QAbstractButton, which supplies the click and state handling.
 * linkFont() is the one source of the text style: sizeHint() measures with it and paintEvent()
 * draws with it, so both must go on using the same font, padding and icon gap for the text to fit.
 */
#include "features/auth/widgets/auth_text_link.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int minTarget = 48;
constexpr int horizontalPadding = 8;
constexpr int iconGap = 6;

} // namespace

AuthTextLink::AuthTextLink(const QString& text, Tone tone, QWidget* parent)
    : QAbstractButton(parent)
    , m_tone(tone)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    new EnterKeyClick(this);
    // The hint's width is an upper limit, so a layout may squeeze the link but not stretch it; its
    // height is fixed at the hint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void AuthTextLink::setSmall(bool small)
{
    m_small = small;
    // The small font changes the size hint, so the layout has to ask for it again; update() alone
    // would only repaint.
    updateGeometry();
    update();
}

QFont AuthTextLink::linkFont() const
{
    QFont linkFont = font();
    if (m_small) {
        linkFont.setPixelSize(12);
        linkFont.setWeight(QFont::Normal);
        return linkFont;
    }
    linkFont.setPixelSize(14);
    linkFont.setWeight(m_tone == Tone::primary ? QFont::DemiBold : QFont::Medium);
    return linkFont;
}

QSize AuthTextLink::sizeHint() const
{
    const QFontMetrics metrics(linkFont());
    int width = metrics.horizontalAdvance(text()) + 2 * horizontalPadding;
    if (!icon().isNull())
        width += iconSize().width() + iconGap;
    // A 20 px text without an icon needs 36 with its padding and is raised to 48. A 60 px text
    // with a 22 px icon needs 60 + 16 + 22 + 6 = 104.
    return { std::max(width, minTarget), minTarget };
}

void AuthTextLink::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QColor color = m_tone == Tone::primary ? colors.sage700 : colors.inkMuted;
    if (!isEnabled())
        color.setAlphaF(0.45);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The band is inset by 6 at top and bottom, so a 48 px target shows a highlight only 36 px
    // high.
    if (isEnabled() && (underMouse() || hasFocus()))
        painter.fillRect(rect().adjusted(0, 6, 0, -6), colors.sage50);
    paintFocusRing(painter, *this, QRectF(rect()).adjusted(0, 6, 0, -6), 6, currentAccent().focus);
    QFont textFont = linkFont();
    textFont.setUnderline(isEnabled() && underMouse());
    painter.setFont(textFont);
    const QFontMetrics metrics(textFont);
    int contentWidth = metrics.horizontalAdvance(text());
    if (!icon().isNull())
        contentWidth += iconSize().width() + iconGap;
    // The padding is not added here: at the hinted width it is what remains on both sides. In the
    // 104 px case the content is 88, so the icon starts at 8 and the text at 36.
    int x = (width() - contentWidth) / 2;
    if (!icon().isNull()) {
        const QSize size = iconSize();
        icon().paint(&painter, QRect(QPoint(x, (height() - size.height()) / 2), size), Qt::AlignCenter,
            isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x += size.width() + iconGap;
    }
    painter.setPen(color);
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace oravela

#include "moc_auth_text_link.cpp"
