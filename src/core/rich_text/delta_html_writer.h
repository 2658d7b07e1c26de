#pragma once

#include "core/rich_text/delta.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace oravela {

// HTML of a rich-text document: paragraphs, headings, lists (nested by indent), quotes and code lines as
// blocks; bold, italic, underline, strike, code, links, colours, fonts and sizes inline; images of data
// URIs. Alignment, indentation, colours, fonts and sizes are inline styles, so that the web, this program's
// own HTML reader and QTextDocument all read them. Links open in a new window.
//
// Only safe content is written: link addresses and image sources pass the checks of rich_text_safety,
// style values that are not plain colours or font names are left out, and every text is escaped.
class DeltaHtmlWriter
{
public:
    // HTML of an embed of another type than "image"; an empty text writes nothing.
    using EmbedRenderer = std::function<QString(const QString& type, const QJsonValue& value)>;

    // Embeds of the `blockEmbedTypes` stand as blocks of their own, between lines, as does any embed whose
    // attributes hold "renderAsBlock": true.
    explicit DeltaHtmlWriter(EmbedRenderer embedRenderer = {}, QStringList blockEmbedTypes = {});

    QString write(const Delta& document) const;

    QString renderEmbed(const QString& type, const QJsonValue& value) const;
    bool isBlockEmbed(const DeltaOp& op) const;

private:
    EmbedRenderer m_embedRenderer;
    QStringList m_blockEmbedTypes;
};

} // namespace oravela
