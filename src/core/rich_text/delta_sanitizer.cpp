/*
 * Cleans delta operations in two stages: small tests first collect what is wrong with an
 * operation, then only those findings are applied to a copy. The findings travel in one struct,
 * which also carries replacement texts already worked out. Table embeds are parsed and each cell
 * operation goes back through the same single-operation cleaning, so both levels follow the same
 * rules. No state is kept between calls.
 */
#include "core/rich_text/delta_sanitizer.h"

#include "core/rich_text/ascii_chars.h"
#include "core/rich_text/document_table_data.h"
#include "core/rich_text/rich_text_safety.h"

#include <QJsonObject>
#include <QStringList>

#include <array>

namespace oravela {

namespace {

// The key is what a family name is compared with; the kept text is what is written back into the
// attribute.
struct KeptFontEntry
{
    QStringView key;
    QStringView kept;
};

// Keys must be lower case, because names are lowered before the lookup. Each kept spelling, once
// lowered, must be a key too, or a second cleaning would remove the font the first one wrote. The
// array size must match the entries: a spare one would have an empty key, which matches an empty
// part of a font list.
constexpr std::array<KeptFontEntry, 16> kKeptFonts { {
    { u"sans-serif", u"sans-serif" },
    { u"serif", u"serif" },
    { u"monospace", u"monospace" },
    { u"ibarra-real-nova", u"ibarra-real-nova" },
    { u"square-peg", u"square-peg" },
    { u"nunito", u"nunito" },
    { u"pacifico", u"pacifico" },
    { u"roboto-mono", u"roboto-mono" },
    { u"arial", u"Arial" },
    { u"helvetica", u"Helvetica" },
    { u"times new roman", u"Times New Roman" },
    { u"times", u"Times New Roman" },
    { u"courier new", u"Courier New" },
    { u"courier", u"Courier New" },
    { u"calibri", u"Calibri" },
    { u"carlito", u"Calibri" },
} };

std::optional<QString> keptFontOf(QStringView family)
{
    for (const KeptFontEntry& entry : kKeptFonts) {
        if (entry.key == family)
            return entry.kept.toString();
    }
    return std::nullopt;
}

// Expects a trimmed part. Only a matching pair is removed, so a name opened with one kind of quote
// and closed with the other stays as it is. The length test matters for a lone quote character,
// which is both start and end.
QStringView fontPartWithoutQuotes(QStringView part)
{
    if (part.size() >= 2
        && ((part.startsWith(u'"') && part.endsWith(u'"')) || (part.startsWith(u'\'') && part.endsWith(u'\''))))
        return part.mid(1, part.size() - 2).trimmed();
    return part;
}

// Only texts are judged; a size stored as a JSON number passes. Keywords must match exactly, while
// numbers may have blanks around them: " 12 " stays, "12px" and "Large" are removed.
bool isInvalidSize(const QJsonObject& attributes)
{
    const QJsonValue size = attributes.value(u"size");
    if (!size.isString())
        return false;
    const QString text = size.toString();
    if (text == u"small" || text == u"normal" || text == u"large" || text == u"huge")
        return false;
    bool isNumber = false;
    text.trimmed().toDouble(&isNumber);
    return !isNumber;
}

// Compares the whole value with the kept spelling, so a list is changed even when its first family
// is kept: "Arial, serif" becomes "Arial". A plain "Arial" needs nothing, which makes a repeated
// cleaning change nothing.
bool isFontToChange(const QJsonObject& attributes)
{
    const QJsonValue font = attributes.value(u"font");
    if (font.isNull() || font.isUndefined())
        return false;
    const auto kept = keptFontFamily(font);
    return !kept || *kept != font.toString();
}

// "#AARRGGBB" with an alpha below 128; alpha digits that are not hexadecimal count as opaque.
bool isFadedColor(const QJsonValue& value)
{
    const QString color = value.toString();
    if (!value.isString() || color.size() != 9 || !color.startsWith(u'#'))
        return false;
    // Both digits are tested: the number parser would also take a sign or a blank.
    const bool isHex = rich_text::isHexDigit(color.at(1)) && rich_text::isHexDigit(color.at(2));
    // The limit lies between two neighbouring values: "7F" is 127 and counts as faded, "80" is 128
    // and stays.
    return isHex && QStringView(color).mid(1, 2).toInt(nullptr, 16) < 128;
}

// A null link counts as no link and is left in place; any other value that is not a text is
// unsafe.
bool isUnsafeLink(const QJsonObject& attributes)
{
    const QJsonValue link = attributes.value(u"link");
    if (link.isUndefined() || link.isNull())
        return false;
    return !link.isString() || !isSafeLinkAddress(link.toString());
}

bool isBrokenInsert(const QJsonObject& op)
{
    const QJsonValue insert = op.value(u"insert");
    // The key has to be tested first: a retain or delete has no insert, and its undefined value
    // would otherwise count as broken. An explicit null insert is broken.
    return op.contains(u"insert") && !insert.isString() && !insert.isObject();
}

// The text that takes the picture's place, or none when the embed has no image or its source
// passes the check.
std::optional<QString> unsafeImageText(const QJsonObject& op)
{
    const QJsonObject embed = op.value(u"insert").toObject();
    if (!embed.contains(u"image"))
        return std::nullopt;
    const QJsonValue source = embed.value(u"image");
    if (source.isString() && isSafeImageSource(source.toString()))
        return std::nullopt;
    // A source that is not a text reads as an empty address here and so ends as the plain
    // "[Imagem]".
    const QString address = source.toString().trimmed();
    const bool isWebAddress
        = (address.startsWith(u"https://", Qt::CaseInsensitive) || address.startsWith(u"http://", Qt::CaseInsensitive))
        && address.size() <= 2048;
    // An address over 2048 characters is left out, which keeps a huge source from becoming visible
    // text.
    return isWebAddress ? u"[Imagem: " + address + u']' : QStringLiteral("[Imagem]");
}

// The table embed's value with its cells cleaned; none when the table is invalid or needs nothing.
std::optional<QString> sanitizedTableValue(const QJsonObject& op)
{
    const QJsonObject embed = op.value(u"insert").toObject();
    if (!embed.contains(u"ovl-table"))
        return std::nullopt;
    auto table = DocumentTableData::parse(embed.value(u"ovl-table"));
    // A table that does not parse is left untouched; the code that shows it decides what to write
    // instead.
    if (!table)
        return std::nullopt;
    // Parsing may already have added line breaks to cells. That alone does not count as a change,
    // but once a cell is cleaned the table is encoded with them.
    bool changed = false;
    for (DocumentTableData::Row& row : table->rows()) {
        for (DocumentTableData::Cell& cell : row) {
            for (QJsonObject& cellOp : cell) {
                const QJsonValue clean = sanitizeDeltaOp(cellOp);
                // A map always comes back as a map, so converting the result loses nothing. The
                // comparison finds out whether anything was repaired.
                if (clean.toObject() != cellOp) {
                    cellOp = clean.toObject();
                    changed = true;
                }
            }
        }
    }
    return changed ? std::optional(table->encode()) : std::nullopt;
}

// Findings for one operation. The flags only say what to remove or rewrite, while the two optional
// texts hold the replacement itself, so it is computed once per pass.
struct DeltaOpRepairs
{
    bool size = false;
    bool font = false;
    bool color = false;
    bool background = false;
    bool link = false;
    bool brokenInsert = false;
    std::optional<QString> imageText;
    std::optional<QString> tableValue;

    bool attributes() const { return size || font || color || background || link; }
    // An optional counts by being set, not by its content.
    bool any() const { return attributes() || brokenInsert || imageText || tableValue; }
};

DeltaOpRepairs deltaOpRepairsOf(const QJsonObject& op)
{
    DeltaOpRepairs repairs;
    const QJsonValue attributesValue = op.value(u"attributes");
    // Attributes that are not a map are not judged and stay as they are.
    if (attributesValue.isObject()) {
        const QJsonObject attributes = attributesValue.toObject();
        repairs.size = isInvalidSize(attributes);
        repairs.font = isFontToChange(attributes);
        repairs.color = isFadedColor(attributes.value(u"color"));
        repairs.background = isFadedColor(attributes.value(u"background"));
        repairs.link = isUnsafeLink(attributes);
    }
    repairs.brokenInsert = isBrokenInsert(op);
    // Only a map can hold a picture or a table, so this branch and a broken insert exclude each
    // other.
    if (op.value(u"insert").isObject()) {
        repairs.imageText = unsafeImageText(op);
        repairs.tableValue = sanitizedTableValue(op);
    }
    return repairs;
}

bool deltaOpNeedsRepair(const QJsonValue& op) { return op.isObject() && deltaOpRepairsOf(op.toObject()).any(); }

// Works on its own copy of the attributes. The font comes back in its kept spelling when one of
// its families is kept, and is removed otherwise.
QJsonObject repairedAttributes(QJsonObject attributes, const DeltaOpRepairs& repairs)
{
    if (repairs.size)
        attributes.remove(u"size");
    if (repairs.color)
        attributes.remove(u"color");
    if (repairs.background)
        attributes.remove(u"background");
    if (repairs.link)
        attributes.remove(u"link");
    if (repairs.font) {
        if (const auto kept = keptFontFamily(attributes.value(u"font")))
            attributes.insert(QStringLiteral("font"), *kept);
        else
            attributes.remove(u"font");
    }
    return attributes;
}

} // namespace

std::optional<QString> keptFontFamily(const QJsonValue& font)
{
    if (!font.isString())
        return std::nullopt;
    const QString text = font.toString();
    for (const QStringView part : QStringView(text).split(u',')) {
        // The first kept family wins, not the first listed: "Foo, 'Times', serif" skips Foo and
        // gives "Times New Roman".
        const QString family = fontPartWithoutQuotes(part.trimmed()).toString().toLower();
        if (const auto kept = keptFontOf(family))
            return kept;
    }
    return std::nullopt;
}

QJsonValue sanitizeDeltaOp(const QJsonValue& op)
{
    if (!op.isObject())
        return op;
    const QJsonObject original = op.toObject();
    const DeltaOpRepairs repairs = deltaOpRepairsOf(original);
    if (!repairs.any())
        return op;
    QJsonObject copy = original;
    if (repairs.brokenInsert)
        copy.insert(QStringLiteral("insert"), QStringLiteral("\n"));
    if (repairs.imageText)
        copy.insert(QStringLiteral("insert"), *repairs.imageText);
    // The embed is rebuilt with the table key alone. Coming after the picture, it wins when one
    // map holds both keys.
    if (repairs.tableValue)
        copy.insert(QStringLiteral("insert"), QJsonObject { { QStringLiteral("ovl-table"), *repairs.tableValue } });
    // Without attribute repairs the original value stays, even one that is not a map.
    if (!repairs.attributes())
        return copy;
    const QJsonObject attributes = repairedAttributes(original.value(u"attributes").toObject(), repairs);
    // When nothing is left the key stays with a null value, which DeltaOp::fromJson reads as no
    // attributes.
    copy.insert(QStringLiteral("attributes"), attributes.isEmpty() ? QJsonValue(QJsonValue::Null) : attributes);
    return copy;
}

QJsonArray sanitizeDeltaOps(const QJsonArray& ops)
{
    // The search stops at the first operation needing repair; only then is a new list built, and
    // the findings are worked out again for each entry.
    if (std::none_of(ops.begin(), ops.end(), [](const QJsonValue& op) { return deltaOpNeedsRepair(op); }))
        return ops;
    QJsonArray clean;
    for (const QJsonValue& op : ops)
        clean.append(sanitizeDeltaOp(op));
    return clean;
}

} // namespace oravela
