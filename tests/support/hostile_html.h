#pragma once

// Stored HTML shaped to make a careless reader slow: deep nesting, markup that never ends, end tags that
// match nothing. Shared by the reader's tests and its bench.

#include <QString>

#include <algorithm>
#include <array>

namespace oravela::tests {

struct HostileHtmlShape
{
    const char* name;
    // The head, the piece repeated to fill the size, then the tail.
    QString head;
    QString piece;
    QString tail;
};

inline const std::array<HostileHtmlShape, 10>& hostileHtmlShapes()
{
    static const std::array<HostileHtmlShape, 10> shapes { {
        { "nested list items", QStringLiteral("<ul>"), QStringLiteral("<li>a"), {} },
        { "nested links", {}, QStringLiteral("<a href=\"https://exemplo.com.br/p\">a"), {} },
        { "nested styled spans", {}, QStringLiteral("<span style=\"color:#ff0000;font-size:18px\">a"), {} },
        { "unclosed comments", {}, QStringLiteral("<!--a"), {} },
        { "stray end tags against a deep stack", QString(QStringLiteral("<div>")).repeated(2000),
            QStringLiteral("</p>"), {} },
        { "tags without their end", {}, QStringLiteral("<b "), {} },
        // Every tag reads up to the quote that never closes.
        { "tags without their end and a quote", {}, QStringLiteral("<b "), QStringLiteral("x='>") },
        { "styled bold never closed", {}, QStringLiteral("<b style=\"color:red\">a"), {} },
        { "names without an end", {}, QStringLiteral("<b"), {} },
        { "nested tables of the editor", {},
            QStringLiteral("<table style=\"width:100%;border-collapse:collapse;table-layout:fixed\"><tr><td>"), {} },
    } };
    return shapes;
}

// About `bytes` UTF-16 units of the shape.
inline QString hostileHtml(const HostileHtmlShape& shape, qsizetype bytes)
{
    const qsizetype pieces = std::max<qsizetype>(1, (bytes - shape.head.size()) / shape.piece.size());
    return shape.head + shape.piece.repeated(pieces) + shape.tail;
}

} // namespace oravela::tests
