/*
 * Draws short one-line texts from a hash of laid-out lines keyed by text, font and the device's
 * vertical dpi. A hit goes straight to drawing the stored line, while a miss shapes the text first
 * and stores it. Texts that need a full layout, a painter without a device and lines wider than
 * the area go to drawOneLineText instead.
 */
#include "features/crm/widgets/crm_shaped_lines.h"

#include "core/widgets/data/one_line_text.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace oravela {

namespace {

// Enough for the texts a page of rows repeats; names are mostly their own and start it over now and then.
constexpr qsizetype crmShapedLinesKept = 512;

} // namespace

CrmShapedLines::CrmShapedLines() = default;
CrmShapedLines::~CrmShapedLines() = default;

int CrmShapedLines::draw(QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text)
{
    QPaintDevice* device = painter.device();
    if (needsFullTextLayout(text) || !device)
        return drawOneLineText(painter, area, alignment, text);
    const Key key { text, painter.font(), device->logicalDpiY() };
    auto known = m_layouts.constFind(key);
    if (known == m_layouts.constEnd()) {
        // The hash is emptied as a whole: with 512 layouts held, the 513th text starts a new one.
        // Clearing invalidates iterators, so known is set again from insert.
        if (m_layouts.size() >= crmShapedLinesKept)
            m_layouts.clear();
        auto layout = std::make_shared<QTextLayout>(text, painter.font(), device);
        layOutOneLine(*layout);
        known = m_layouts.insert(key, std::move(layout));
    }
    const QTextLayout& layout = **known;
    const QTextLine line = layout.lineAt(0);
    // The area is not part of the key, so one layout serves columns of different widths and the
    // fit is checked on each draw.
    if (line.naturalTextWidth() > area.width())
        return drawOneLineText(painter, area, alignment, text);
    return drawLaidOutLine(painter, area, alignment, layout, line);
}

} // namespace oravela
