/*
 * Builds a card-like button from labels in a layout and paints the frame, fill and focus ring
 * beneath them. The size functions all ask the layout, so the card grows taller when a narrow
 * width wraps the subtitle. The hover events keep m_hovered, which paintEvent combines with
 * isDown() and m_flat to choose the look.
 */
#include "core/widgets/buttons/app_link_card.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

AppLinkCard::AppLinkCard(const QString& iconName, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent)
{
    setAccessibleName(title);
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Owned by the card as its child, so the pointer need not be kept.
    new EnterKeyClick(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    // The labels only show: presses go to the header.
    const auto passive = [this](QLabel* label) {
        label->setParent(this);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    QLabel* icon = passive(new QLabel);
    icon->setPixmap(iconPixmap(iconName, appColors().inkSoft, 24));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* heading = passive(new QLabel(title));
    // Left to itself QLabel guesses the format, and a title holding tags would be shown as rich
    // text.
    heading->setTextFormat(Qt::PlainText);
    texts->addWidget(heading);
    QLabel* line = passive(new QLabel(subtitle));
    line->setTextFormat(Qt::PlainText);
    line->setProperty("textRole", QStringLiteral("muted"));
    line->setWordWrap(true);
    texts->addWidget(line);
    // The stretch gives the texts the spare width and pushes the chevron to the right edge.
    row->addLayout(texts, 1);
    m_chevron = passive(new QLabel);
    m_chevron->setObjectName(QStringLiteral("appLinkCardChevron"));
    row->addWidget(m_chevron);
    // Needs m_chevron, so it comes after the label is created.
    setChevron(QStringLiteral("chevron_right"));
}

void AppLinkCard::setChevron(const QString& iconName)
{
    m_chevron->setPixmap(iconPixmap(iconName, appColors().inkMuted, 20));
}

void AppLinkCard::setFlat(bool flat)
{
    m_flat = flat;
    layout()->setContentsMargins(flat ? QMargins(12, 10, 12, 10) : QMargins(16, 12, 16, 12));
    // The cast relies on the constructor having installed a QHBoxLayout.
    static_cast<QHBoxLayout*>(layout())->setSpacing(flat ? 16 : 12);
    update();
}

void AppLinkCard::setOpen(bool open)
{
    // Comes before setChecked, which a button that is not checkable ignores. From then on a click
    // toggles the checked state by itself, while the chevron turns only when setOpen or setChevron
    // is called.
    setCheckable(true);
    setChecked(open);
    setChevron(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
}

QSize AppLinkCard::sizeHint() const { return layout()->sizeHint(); }

QSize AppLinkCard::minimumSizeHint() const { return layout()->minimumSize(); }

int AppLinkCard::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

void AppLinkCard::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_flat) {
        if (m_hovered || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(isDown() ? colors.sage100 : colors.sage50);
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        // Painted after the tint so that the fill does not cover it.
        paintFocusRing(painter, *this, QRectF(rect()), 8, currentAccent().focus);
        return;
    }
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = colors.surface;
    // Pressed mixes in twice as much ink as hover, 0.08 against 0.04.
    if (m_hovered || isDown())
        fill = blendColor(fill, colors.ink, isDown() ? 0.08 : 0.04);
    // The border follows the pointer alone: a press from the keyboard darkens the fill but leaves
    // the border as it was.
    painter.setPen(QPen(m_hovered ? colors.sage300 : colors.border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 10, 10);
    paintFocusRing(painter, *this, QRectF(rect()), 10, currentAccent().focus);
}

void AppLinkCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppLinkCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace oravela

#include "moc_app_link_card.cpp"
