#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <Qt>

#include <memory>

class QPainter;
class QRect;
class QTextLayout;

namespace oravela {

// One-line texts drawn as drawOneLineText draws them, from layouts kept by text and font: the rows of a list
// repeat their stages, origins, responsibles and masked contacts, and shaping is most of drawing a short text.
class CrmShapedLines
{
public:
    CrmShapedLines();
    ~CrmShapedLines();
    CrmShapedLines(const CrmShapedLines&) = delete;
    CrmShapedLines& operator=(const CrmShapedLines&) = delete;

    // Answers the drawn text's advance. A text too wide for the area is elided and shaped anew each time.
    int draw(QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text);

private:
    struct Key
    {
        QString text;
        QFont font;
        int dpi = 0;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.text, key.font, key.dpi); }
    };

    QHash<Key, std::shared_ptr<const QTextLayout>> m_layouts;
};

} // namespace oravela
