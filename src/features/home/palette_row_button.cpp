/*
 * Builds one search result from labels inside a button and paints a rounded background behind them
 * while the row is highlighted. The row does not decide its own highlight: entering it with the
 * pointer only emits hovered, and the owner answers through setHighlighted. That leaves the owner
 * free to move the highlight by other means too. The texts, icon and badge are set once, in the
 * constructor.
 */
#include "features/home/palette_row_button.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

namespace {

// At most two lines, cut with "…": a long name never makes one result taller than the others.
ElidedLabel* paletteRowText(const QString& text, QWidget* parent, const QColor& color, int pixelSize)
{
    auto* label = new ElidedLabel(text, parent);
    // The label would otherwise be the widget under the pointer; this way the press goes to the
    // button. The icon and the badge do the same.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setMaxLines(2);
    label->setHeightFollowsText(true);
    label->setColor(color);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

PaletteRowButton::PaletteRowButton(const PaletteRow& row, QWidget* parent)
    : QAbstractButton(parent)
    , m_row(row)
{
    setCursor(Qt::PointingHandCursor);
    // Clicking a result leaves the keyboard focus where it was, for instance in a text field.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(row.title);
    // As wide as the list whatever the length of its texts, which are cut to fit.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!row.icon.isEmpty() && hasIcon(row.icon))
        icon->setPixmap(iconPixmap(row.icon, appColors().inkSoft, 20));
    // The size is fixed even when no icon was found, so titles line up across rows with and
    // without one.
    icon->setFixedSize(20, 20);
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(paletteRowText(row.title, this, appColors().ink, 14));
    // An empty subtitle adds no label, so it leaves neither a blank line nor the spacing of 2.
    if (!row.subtitle.isEmpty())
        texts->addWidget(paletteRowText(row.subtitle, this, appColors().inkMuted, 12));
    // A one-line title beside the taller icon keeps its own height.
    texts->addStretch(1);
    line->addLayout(texts, 1);
    if (!row.active) {
        auto* badge = new StatusBadge(QStringLiteral("Inativo"), BadgeTone::neutral, {}, this);
        badge->setObjectName(QStringLiteral("inactiveBadge"));
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(badge, 0, Qt::AlignVCenter);
    }
}

void PaletteRowButton::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

// With the fixed vertical policy this hint is the row's exact height, so it follows the number of
// text lines and the margins of 8 above and below.
QSize PaletteRowButton::sizeHint() const { return layout()->sizeHint(); }

void PaletteRowButton::enterEvent(QEnterEvent* event)
{
    // The base class handles the event first, so the button's own state is settled before a
    // listener reacts.
    QAbstractButton::enterEvent(event);
    Q_EMIT hovered();
}

void PaletteRowButton::paintEvent(QPaintEvent*)
{
    // Without the highlight nothing is painted here; the child labels draw themselves, and they do
    // so after this background.
    if (!m_highlighted)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentAccent().primaryContainer);
    // Inset by 4 at the sides and 1 above and below: a row of 300 by 40 gets a tint of 292 by 38,
    // so the highlight does not touch the row's edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 8, 8);
}

} // namespace oravela

#include "moc_palette_row_button.cpp"
