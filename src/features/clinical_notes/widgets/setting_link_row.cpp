/*
 * Shows a button whose face is a layout of child labels, while the button itself paints just the
 * background and the focus ring beneath them. The labels let mouse events through, so hovering and
 * pressing anywhere act on the row. Its size comes from that layout, which the constructor must
 * therefore install before a size is asked for.
 */
#include "features/clinical_notes/widgets/setting_link_row.h"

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

namespace {

// The row's labels only show: presses go to the row.
QLabel* passiveLabel(QLabel* label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

SettingLinkRow::SettingLinkRow(const QString& iconName, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent)
{
    // paintEvent() does not draw this text; the visible title is the label added below.
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    new EnterKeyClick(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(16);
    QLabel* icon = passiveLabel(new QLabel(this));
    icon->setPixmap(iconPixmap(iconName, appColors().inkSoft, 24));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = passiveLabel(new QLabel(title, this));
    // Keeps a title or subtitle that contains markup characters from being rendered as rich text.
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    QLabel* line = passiveLabel(new QLabel(subtitle, this));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(line);
    // The texts take the spare width, which pushes the chevron to the right edge.
    row->addLayout(texts, 1);
    QLabel* chevron = passiveLabel(new QLabel(this));
    chevron->setObjectName(QStringLiteral("settingLinkChevron"));
    chevron->setPixmap(iconPixmap(QStringLiteral("chevron_right"), appColors().inkMuted, 20));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
}

QSize SettingLinkRow::sizeHint() const { return layout()->sizeHint(); }

QSize SettingLinkRow::minimumSizeHint() const { return layout()->minimumSize(); }

// The subtitle wraps, so a narrower row needs more height.
int SettingLinkRow::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

void SettingLinkRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressed wins over hovered: a row held down by the keyboard is filled even when the pointer
    // is elsewhere.
    if (m_hovered || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? appColors().sage100 : appColors().sage50);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // Drawn after the fill so the background cannot cover it.
    paintFocusRing(painter, *this, QRectF(rect()), 8, currentAccent().focus);
}

void SettingLinkRow::enterEvent(QEnterEvent* event)
{
    // paintEvent() reads this flag, so each change of it has to ask for a repaint.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SettingLinkRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace oravela

#include "moc_setting_link_row.cpp"
