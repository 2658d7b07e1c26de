/*
 * Paints a clickable card of an icon box, a title and a wrapped description, either stacked and
 * centred or, in row form, with the texts right of the icon. heightForWidth and the painting
 * measure the texts with the same fonts, widths and gaps, so a change to one of these has to be
 * made in both. The setters store state that the next paint reads, and the colour helpers turn it
 * into colours.
 */
#include "core/widgets/dialogs/app_choice_card.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int kPadding = 16;
// A 24 px icon with 12 px around it, 48 in all; the painting insets the box by the same 12 to
// place the icon.
constexpr int kIconBox = 24 + 2 * 12;

int wrappedHeight(const QFont& font, const QString& text, int width)
{
    // The 10000 leaves the height open so that only the width makes the text wrap, and the lower
    // bound of 1 keeps that width positive on a card narrower than its padding.
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, std::max(1, width), 10000), Qt::TextWordWrap | Qt::AlignHCenter, text)
        .height();
}

// In the row form the texts stand right of the icon box.
int rowTextWidth(int width) { return width - 2 * kPadding - kIconBox - 12; }

} // namespace

AppChoiceCard::AppChoiceCard(AppIconKind icon, const QString& title, const QString& description, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_description(description)
{
    setObjectName(QStringLiteral("appChoiceCard"));
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A dialog of cards has no default button to take Enter: the card the keyboard is on takes it.
    new EnterKeyClick(this);
}

void AppChoiceCard::setTone(const QColor& tone)
{
    m_tone = tone;
    update();
}

// Changes colours only: the button stays enabled and still emits its clicks.
void AppChoiceCard::setUnavailable(bool unavailable)
{
    m_unavailable = unavailable;
    update();
}

QColor AppChoiceCard::iconColor() const
{
    // Being unavailable wins over a tone. The accent is read at each call rather than stored, so a
    // repaint picks up the current one.
    return m_unavailable ? appColors().inkMuted : m_tone.value_or(currentAccent().primary);
}

QColor AppChoiceCard::descriptionColor() const { return m_unavailable ? appColors().danger : appColors().inkMuted; }

QFont AppChoiceCard::titleFont() const
{
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    return font;
}

QFont AppChoiceCard::descriptionFont() const
{
    QFont font = this->font();
    font.setPixelSize(12);
    return font;
}

void AppChoiceCard::setRowForm(bool row)
{
    m_row = row;
    // The two forms differ in their size hint, so the layout has to ask again; a new tone needs
    // only a repaint.
    updateGeometry();
    update();
}

int AppChoiceCard::heightForWidth(int width) const
{
    if (m_row) {
        const int inner = rowTextWidth(width);
        const int texts
            = wrappedHeight(titleFont(), text(), inner) + 4 + wrappedHeight(descriptionFont(), m_description, inner);
        // The taller of icon box and texts decides. At 430 px the texts get 430 - 32 - 48 - 12 =
        // 338; a title of 17 and a description of 15 make 36 with the gap, less than the box, so
        // the card is 24 + 48 = 72 high.
        return 2 * 12 + std::max(kIconBox, texts);
    }
    const int inner = width - 2 * kPadding;
    // At 180 px the texts get 148; a title of 17 and a description of 30 make 32 + 48 + 12 + 17 +
    // 4 + 30 = 143.
    return kPadding * 2 + kIconBox + 12 + wrappedHeight(titleFont(), text(), inner) + 4
        + wrappedHeight(descriptionFont(), m_description, inner);
}

QSize AppChoiceCard::sizeHint() const
{
    // A row stands across a dialog of some 430 px of content.
    const int width = m_row ? 430 : 180;
    return { width, heightForWidth(width) };
}

void AppChoiceCard::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    const QColor primary = iconColor();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_hovered || hasFocus() ? colors.sage300 : colors.border, 2));
    painter.setBrush(
        isDown() ? colors.sage50 : (m_hovered ? blendColor(colors.surface, colors.sage50, 0.5) : colors.surface));
    // The 2 px pen is centred on the path, so the inset of 1 keeps the whole border inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);

    if (m_row) {
        paintRow(painter, primary);
        return;
    }
    const int inner = width() - 2 * kPadding;
    const int titleHeight = wrappedHeight(titleFont(), text(), inner);
    const int descriptionHeight = wrappedHeight(descriptionFont(), m_description, inner);
    const int contentHeight = kIconBox + 12 + titleHeight + 4 + descriptionHeight;
    // A card taller than its content keeps the block centred, with the spare height split above
    // and below.
    int y = (height() - contentHeight) / 2;
    const QRectF iconBox((width() - kIconBox) / 2.0, y, kIconBox, kIconBox);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(primary, 0.10));
    painter.drawRoundedRect(iconBox, 8, 8);
    painter.drawPixmap(iconBox.adjusted(12, 12, -12, -12).toRect(), appIconPixmap(m_icon, primary, 24));
    y += kIconBox + 12;
    painter.setFont(titleFont());
    // A tone colours the title in this form even while the card is unavailable; the row form keeps
    // its title in plain ink.
    painter.setPen(m_tone.value_or(colors.ink));
    painter.drawText(QRect(kPadding, y, inner, titleHeight), Qt::TextWordWrap | Qt::AlignHCenter, text());
    y += titleHeight + 4;
    painter.setFont(descriptionFont());
    painter.setPen(descriptionColor());
    painter.drawText(QRect(kPadding, y, inner, descriptionHeight), Qt::TextWordWrap | Qt::AlignHCenter, m_description);
}

void AppChoiceCard::paintRow(QPainter& painter, const QColor& primary) const
{
    const AppColorsExt& colors = appColors();
    const int inner = rowTextWidth(width());
    const int titleHeight = wrappedHeight(titleFont(), text(), inner);
    const int descriptionHeight = wrappedHeight(descriptionFont(), m_description, inner);
    const QRectF iconBox(kPadding, (height() - kIconBox) / 2.0, kIconBox, kIconBox);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(primary, 0.10));
    painter.drawRoundedRect(iconBox, 8, 8);
    painter.drawPixmap(iconBox.adjusted(12, 12, -12, -12).toRect(), appIconPixmap(m_icon, primary, 24));
    // QRectF::right() is left plus width, with no pixel taken off: 16 + 48 + 12 = 76. In a card of
    // 430 that leaves 338 before the right padding, just what rowTextWidth answers.
    const int left = int(iconBox.right()) + 12;
    // The texts are centred on their own, apart from the icon box, so either may be the taller.
    int y = (height() - titleHeight - 4 - descriptionHeight) / 2;
    painter.setFont(titleFont());
    painter.setPen(colors.ink);
    painter.drawText(QRect(left, y, inner, titleHeight), Qt::TextWordWrap | Qt::AlignLeft, text());
    y += titleHeight + 4;
    painter.setFont(descriptionFont());
    painter.setPen(descriptionColor());
    painter.drawText(QRect(left, y, inner, descriptionHeight), Qt::TextWordWrap | Qt::AlignLeft, m_description);
}

void AppChoiceCard::enterEvent(QEnterEvent* event)
{
    // paintEvent reads this flag for the border and the fill, so each change of it needs a
    // repaint.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppChoiceCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace oravela

#include "moc_app_choice_card.cpp"
