/*
 * Paints the brand as a clickable button, with its size and drawing both derived from the mark and
 * one height. The constructor and later changes go through setMark, which keeps visibility, fixed
 * size and picture in step.
 */
#include "features/home/top_bar_brand.h"

#include "core/desktop/brand_mark.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

namespace {

// The horizontal logo is 4.1 times as wide as it is high.
constexpr double logoAspect = 4.1;

} // namespace

TopBarBrand::TopBarBrand(TopBarBrandMark mark, int height, QWidget* parent)
    : QAbstractButton(parent)
    , m_mark(mark)
    , m_height(height)
{
    setObjectName(QStringLiteral("topBarBrand"));
    setAccessibleName(QStringLiteral("Oravela"));
    setToolTip(QStringLiteral("Oravela"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    new EnterKeyClick(this);
    setMark(mark, height);
}

void TopBarBrand::setMark(TopBarBrandMark mark, int height)
{
    m_mark = mark;
    m_height = height;
    setVisible(mark != TopBarBrandMark::none);
    // sizeHint reads m_mark and m_height, so both must be assigned before this line.
    setFixedSize(sizeHint());
    update();
}

QSize TopBarBrand::sizeHint() const
{
    // A height of 36 gives a width of 147, as 147.6 is cut to a whole number. Any other mark is
    // square.
    if (m_mark == TopBarBrandMark::wordmark)
        return { int(m_height * logoAspect), m_height };
    return { m_height, m_height };
}

void TopBarBrand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Beside the name the seal is slightly smaller than the bar's height and centred: for 36 it is
    // 30 high with 3 above it.
    const int seal = m_mark == TopBarBrandMark::wordmark ? int(m_height * 0.86) : m_height;
    const int top = (m_height - seal) / 2;
    painter.drawPixmap(QRect(0, top, seal, seal), brandMarkPixmap(seal));
    paintFocusRing(painter, *this, QRectF(rect()), 8, currentAccent().focus);
    if (m_mark != TopBarBrandMark::wordmark)
        return;
    QFont wordFont = font();
    // The text scales with the height too: 36 gives 18 pixels.
    wordFont.setPixelSize(int(m_height * 0.52));
    wordFont.setWeight(QFont::Bold);
    wordFont.setLetterSpacing(QFont::PercentageSpacing, 102);
    painter.setFont(wordFont);
    painter.setPen(appColors().sage800);
    painter.drawText(QRect(seal + m_height / 4, 0, width() - seal, m_height), Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("Oravela"));
}

} // namespace oravela

#include "moc_top_bar_brand.cpp"
