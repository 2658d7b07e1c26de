#pragma once

#include "core/rich_text/html_reading_work.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

namespace oravela {

// One piece of an HTML text: a run of text, an opening tag or a closing tag.
struct HtmlToken
{
    enum class Kind { Text, StartTag, EndTag };

    Kind kind = Kind::Text;
    // Text as written (character references not decoded); a view into the tokenised HTML.
    QStringView text;
    // Lower-case element name of a tag.
    QString name;
    // Lower-case attribute names with their decoded values, in the order written.
    QList<std::pair<QString, QString>> attributes;
    bool selfClosing = false;

    // The decoded value of an attribute; a null text when the tag does not have it.
    QString attribute(QStringView attributeName) const;
};

// A forgiving HTML tokenizer: comments, declarations and processing instructions are skipped; the
// contents of script, style and other raw-text elements come as one text token up to their closing tag;
// a "<" that starts no complete tag, comment or declaration stays text, so nothing written is lost.
// The tokens view into `html`, which must outlive them.
class HtmlTokenizer
{
public:
    static QList<HtmlToken> tokenize(QStringView html, HtmlReadingWork* work = nullptr);
};

} // namespace oravela
