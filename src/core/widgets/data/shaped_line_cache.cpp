#include "core/widgets/data/shaped_line_cache.h"

#include "core/widgets/data/one_line_text.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace oravela {

ShapedLineCache::ShapedLineCache() = default;
ShapedLineCache::~ShapedLineCache() = default;

int ShapedLineCache::draw(QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text)
{
    QPaintDevice* device = painter.device();
    if (needsFullTextLayout(text) || !device)
        return drawOneLineText(painter, area, alignment, text);
    const QTextLayout& layout = layoutOf({ text, painter.font(), device->logicalDpiY() }, device);
    const QTextLine line = layout.lineAt(0);
    if (line.naturalTextWidth() > area.width())
        return drawOneLineText(painter, area, alignment, text);
    return drawLaidOutLine(painter, area, alignment, layout, line);
}

// Starting over rather than dropping the oldest: a page of rows repeats few texts, and names, mostly their own,
// fill it only now and then.
const QTextLayout& ShapedLineCache::layoutOf(const Key& key, QPaintDevice* device)
{
    auto known = m_layouts.constFind(key);
    if (known != m_layouts.constEnd())
        return **known;
    if (m_layouts.size() >= capacity)
        m_layouts.clear();
    auto layout = std::make_shared<QTextLayout>(key.text, key.font, device);
    layOutOneLine(*layout);
    return **m_layouts.insert(key, std::move(layout));
}

} // namespace oravela
