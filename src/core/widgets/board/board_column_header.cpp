/*
 * Builds and paints the head of a board column: a row with an optional colour dot, the name and
 * the count, then an optional note and an optional strip of tool buttons. The constructor lays out
 * the row, and the setters add to it or replace what lies below it. Painting uses the same colour
 * and look as the layout, so the space kept for the colour band and the band itself agree. A click
 * on a tool leaves as one signal carrying the tool's key.
 */
#include "core/widgets/board/board_column_header.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/color/color_dot.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oravela {

BoardColumnHeader::BoardColumnHeader(const QString& name, std::optional<QColor> color, int count, QWidget* parent)
    : BoardColumnHeader(name, std::move(color), count, BoardColumnHeaderLook {}, parent)
{
}

BoardColumnHeader::BoardColumnHeader(
    const QString& name, std::optional<QColor> color, int count, BoardColumnHeaderLook look, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_look(look)
    , m_column(new QVBoxLayout(this))
    , m_row(new QHBoxLayout)
{
    setObjectName(QStringLiteral("boardColumnHeader"));
    // The band's height is added to the top margin so the row starts below it: a band of 3 gives
    // 13. Without a colour no band is painted and the margin stays 10.
    m_column->setContentsMargins(12, 10 + (m_color ? look.topBand : 0), 8, 10);
    m_column->setSpacing(4);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    m_column->addLayout(m_row);
    if (m_color) {
        auto* dot = new ColorDot(*m_color, look.dotSize, this);
        m_row->addWidget(dot, 0, Qt::AlignVCenter);
    }
    auto* title = new ElidedLabel(name, this);
    title->setObjectName(QStringLiteral("boardColumnName"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(look.nameWeight);
    title->setFont(titleFont);
    // The stretch gives the name all spare width, which pushes the count and any trailing controls
    // to the right edge.
    m_row->addWidget(title, 1);
    if (look.countAsBadge) {
        auto* badge = new AppBadge(QString::number(count), BadgeTone::neutral, {}, this);
        badge->setObjectName(QStringLiteral("boardColumnCount"));
        m_row->addWidget(badge, 0, Qt::AlignVCenter);
        return;
    }
    auto* shown = new QLabel(QString::number(count), this);
    shown->setTextFormat(Qt::PlainText);
    shown->setObjectName(QStringLiteral("boardColumnCount"));
    shown->setProperty("textRole", QStringLiteral("muted"));
    m_row->addWidget(shown);
}

// Takes over the controls as children and appends them after the count. Earlier ones stay, so a
// second call adds to them instead of replacing them.
void BoardColumnHeader::setTrailing(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        control->setParent(this);
        m_row->addWidget(control, 0, Qt::AlignVCenter);
    }
}

void BoardColumnHeader::setTools(const QList<BoardColumnTool>& tools)
{
    // Deleting the strip takes its buttons with it at once, and the layout drops a deleted widget
    // by itself. The pointer is cleared because an empty list returns before a new strip is made,
    // and the next call deletes again.
    delete m_tools;
    m_tools = nullptr;
    if (tools.isEmpty())
        return;
    m_tools = new QWidget(this);
    m_tools->setObjectName(QStringLiteral("boardColumnTools"));
    auto* flow = new FlowLayout(m_tools, 0, 0, Qt::AlignRight);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const BoardColumnTool& tool : tools) {
        auto* button = new AppIconButton(AppIconKind::edit, tool.tooltip, m_tools, 20, 32);
        button->setIconName(tool.icon);
        button->setObjectName(QStringLiteral("boardColumnTool_") + tool.key);
        // The key is copied into the handler, as `tool` refers to the caller's list, which may be
        // gone by the time of a click.
        connect(button, &AppIconButton::clicked, this, [this, key = tool.key] { emit toolTriggered(key); });
        flow->addWidget(button);
    }
    m_column->addWidget(m_tools);
}

void BoardColumnHeader::setNote(const QString& note)
{
    delete m_note;
    m_note = nullptr;
    if (note.isEmpty())
        return;
    m_note = new QLabel(note, this);
    m_note->setObjectName(QStringLiteral("boardColumnNote"));
    m_note->setTextFormat(Qt::PlainText);
    QFont font = scaledFont(m_note->font(), 0.9, 9);
    font.setWeight(QFont::DemiBold);
    m_note->setFont(font);
    // Index 1 is right below the row, so the note stays above the tools whichever of the two is
    // set first.
    m_column->insertWidget(1, m_note);
}

void BoardColumnHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_color ? withOpacity(*m_color, m_look.fillOpacity) : appColors().borderSoft;
    // Rounded at the top, like the panel it heads.
    QPainterPath path;
    // The two shapes overlap in the lower half; under the default odd-even rule that overlap would
    // be left unpainted.
    path.setFillRule(Qt::WindingFill);
    const QRectF area = rect();
    path.addRoundedRect(area, m_look.cornerRadius, m_look.cornerRadius);
    // Squares off the bottom corners: at a height of 40 this covers 20 to 40, leaving just the top
    // corners rounded.
    path.addRect(area.adjusted(0, area.height() / 2, 0, 0));
    painter.fillPath(path, fill);
    if (m_color && m_look.topBand > 0) {
        // Clipped to the header's shape so that the band follows the rounded top corners instead
        // of sticking out of them.
        painter.setClipPath(path);
        painter.fillRect(QRectF(area.left(), area.top(), area.width(), m_look.topBand), *m_color);
    }
}

} // namespace oravela

#include "moc_board_column_header.cpp"
