/*
 * Draws the summary of a table cell as a few left-aligned lines inside a checkable push button.
 * linesFor does the wrapping for both the size hint and the cached m_lines, so the height asked
 * for and the text painted follow the same rules. A new summary or a resize refreshes the cache
 * through showLines, and painting only reads it.
 */
#include "core/widgets/rich_text/document_table_cell_button.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>

namespace oravela {

namespace {

constexpr int kCellPadding = 8;
constexpr int kCellMinHeight = 48;
// Wide enough for "Célula 20.6" and a short word or two; the grid's columns share what is left.
constexpr int kCellPreferredWidth = 140;

} // namespace

DocumentTableCellButton::DocumentTableCellButton(const QString& summary, QWidget* parent)
    : QPushButton(parent)
    , m_summary(summary)
{
    setCheckable(true);
    // The Minimum vertical policy lets the grid stretch a cell to the height of its row but never
    // squeeze it below the height its lines need.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setToolTip(summary);
    showLines();
}

void DocumentTableCellButton::setSummary(const QString& summary)
{
    if (summary == m_summary)
        return;
    m_summary = summary;
    setToolTip(summary);
    showLines();
    updateGeometry();
}

QStringList DocumentTableCellButton::linesFor(int width) const
{
    // At least one average character stays as room, so a very narrow button still wraps at a
    // positive width. A width of 140 leaves 140 - 2 * 8 = 124.
    const int room = std::max(width - 2 * kCellPadding, fontMetrics().averageCharWidth());
    QString text = m_summary;
    // QTextLayout lays out a single paragraph, so line breaks in the summary become spaces before
    // wrapping.
    text.replace(u'\n', u' ');
    QTextLayout layout(text, font());
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        // The last allowed line takes all the text still left, not just what wraps onto it.
        // elidedText returns it whole when it fits, so the ellipsis shows only when something is
        // cut.
        if (lines.size() == kMaxLines - 1) {
            lines.append(fontMetrics().elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, room));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList DocumentTableCellButton::shownLines() const
{
    // Before the first resize width() is only a default, so the hinted width stands in. sizeHint
    // must therefore keep calling linesFor and not this method, or the two would call each other
    // without end.
    return linesFor(width() > 0 && testAttribute(Qt::WA_Resized) ? width() : sizeHint().width());
}

void DocumentTableCellButton::showLines()
{
    const QStringList lines = shownLines();
    if (lines != m_lines) {
        m_lines = lines;
        update();
    }
}

void DocumentTableCellButton::paintEvent(QPaintEvent*)
{
    // The frame is the style's; the lines are drawn here, cut as laid out, which the style would centre
    // and clip again inside its own margins.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const AccentPalette& accent = currentAccent();
    if (isChecked()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor fill = accent.primaryContainer.isValid() ? accent.primaryContainer : accent.primary;
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
    const QColor ink = isChecked() && accent.onPrimaryContainer.isValid() ? accent.onPrimaryContainer
                                                                          : palette().color(QPalette::ButtonText);
    painter.setPen(ink);
    const int lineHeight = fontMetrics().height();
    // Centres the block of lines: with a height of 64 and two lines of 16, the first starts at (64
    // - 32) / 2 = 16.
    const int top = (height() - lineHeight * int(m_lines.size())) / 2;
    for (int index = 0; index < m_lines.size(); ++index) {
        const QRect line(kCellPadding, top + index * lineHeight, width() - 2 * kCellPadding, lineHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m_lines.at(index));
    }
}

QSize DocumentTableCellButton::sizeHint() const
{
    const int natural = fontMetrics().horizontalAdvance(QString(m_summary).replace(u'\n', u' ')) + 2 * kCellPadding;
    const int width = std::min(natural, kCellPreferredWidth);
    const int shownWidth = testAttribute(Qt::WA_Resized) ? this->width() : width;
    const int lines = std::max<int>(1, int(linesFor(shownWidth).size()));
    return { width, std::max(kCellMinHeight, lines * fontMetrics().height() + 2 * kCellPadding) };
}

// Lets a column shrink to 48 pixels, well under the preferred width, while the height still fits
// the lines.
QSize DocumentTableCellButton::minimumSizeHint() const { return { kCellMinHeight, sizeHint().height() }; }

void DocumentTableCellButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // Taken before showLines replaces m_lines, so the old and new counts can be compared.
    const qsizetype lines = m_lines.size();
    showLines();
    // A width that needs more or fewer lines asks the grid for another height.
    if (m_lines.size() != lines)
        updateGeometry();
}

} // namespace oravela

#include "moc_document_table_cell_button.cpp"
