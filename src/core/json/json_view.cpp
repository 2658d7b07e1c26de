/*
 * Reads values straight from simdjson's document and makes Qt values only where asked. Each reader
 * checks for a missing view or the wrong type first and then gives its default, so lookups can be
 * chained without checks between them. toJsonValue converts plain values directly, while lists and
 * objects are written back to text and parsed by QJsonDocument.
 */
#include "core/json/json_view.h"

#include "core/json/simdjson_element.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace oravela {

namespace {

using simdjson::dom::element_type;

// A missing view holds no element, so isMissing() has to be asked before domElement() is used.
bool hasType(const JsonView& view, element_type type) { return !view.isMissing() && domElement(view).type() == type; }

QString textOf(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A list or object as QJsonDocument reads its text, so its numbers and texts come out as they would have.
QJsonDocument containerRead(const simdjson::dom::element& element)
{
    const std::string text = simdjson::to_string(element);
    // fromRawData does not copy: `text` has to live until fromJson returns, after which the
    // document holds its own data.
    return QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
}

} // namespace

bool JsonView::isNull() const { return hasType(*this, element_type::NULL_VALUE); }
bool JsonView::isObject() const { return hasType(*this, element_type::OBJECT); }
bool JsonView::isArray() const { return hasType(*this, element_type::ARRAY); }
bool JsonView::isString() const { return hasType(*this, element_type::STRING); }
bool JsonView::isBool() const { return hasType(*this, element_type::BOOL); }

bool JsonView::isNumber() const
{
    if (isMissing())
        return false;
    const element_type type = domElement(*this).type();
    // simdjson sorts numbers into three types: 5 is INT64, 2^63 is UINT64 and 5.0 is DOUBLE.
    return type == element_type::INT64 || type == element_type::UINT64 || type == element_type::DOUBLE;
}

JsonView JsonView::operator[](std::string_view key) const
{
    simdjson::dom::object object;
    if (isMissing() || domElement(*this).get_object().get(object) != simdjson::SUCCESS)
        return {};
    JsonView found;
    // Goes through all members instead of stopping at the first match, so {"a":1,"a":2} gives 2
    // for "a".
    for (const simdjson::dom::key_value_pair member : object) {
        if (member.key == key)
            found = viewOf(member.value);
    }
    return found;
}

// `keys` and `found` must both have `count` entries. An entry whose key is not met is left as the
// caller set it, and a key given twice in the object is overwritten by its last value, as in
// operator[].
void JsonView::valuesInto(const std::string_view* keys, JsonView* found, std::size_t count) const
{
    simdjson::dom::object object;
    if (isMissing() || domElement(*this).get_object().get(object) != simdjson::SUCCESS)
        return;
    for (const simdjson::dom::key_value_pair member : object) {
        for (std::size_t i = 0; i < count; ++i) {
            if (member.key == keys[i])
                found[i] = viewOf(member.value);
        }
    }
}

bool JsonView::isBlankText() const
{
    std::string_view text;
    if (isMissing() || domElement(*this).get_string().get(text) != simdjson::SUCCESS)
        return true;
    for (const char c : text) {
        // Beyond ASCII, QString tells what a space is.
        if (static_cast<unsigned char>(c) >= 0x80)
            return textOf(text).trimmed().isEmpty();
        if (!QChar::isSpace(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

QString JsonView::toString() const
{
    std::string_view text;
    if (isMissing() || domElement(*this).get_string().get(text) != simdjson::SUCCESS)
        return {};
    return textOf(text);
}

double JsonView::toDouble(double fallback) const
{
    // Leaves three types for the switch, so its default case is a DOUBLE. The casts below need the
    // type they name.
    if (!isNumber())
        return fallback;
    const simdjson::dom::element element = domElement(*this);
    switch (element.type()) {
    case element_type::INT64:
        return double(int64_t(element));
    case element_type::UINT64:
        return double(uint64_t(element));
    default:
        return double(element);
    }
}

bool JsonView::toBool(bool fallback) const
{
    bool value = fallback;
    // Only a real flag counts here: the number 1 and the text "true" give the fallback, unlike in
    // jsonFlag.
    if (isBool())
        value = bool(domElement(*this));
    return value;
}

qsizetype JsonView::size() const
{
    if (isArray())
        return qsizetype(simdjson::dom::array(domElement(*this)).size());
    if (isObject())
        return qsizetype(simdjson::dom::object(domElement(*this)).size());
    return 0;
}

void JsonView::forEachItem(const std::function<void(const JsonView&)>& take) const
{
    if (!isArray())
        return;
    for (const simdjson::dom::element item : simdjson::dom::array(domElement(*this)))
        take(viewOf(item));
}

// The key points into simdjson's document, so a callback that keeps it beyond the document's life
// must copy it.
void JsonView::forEachMember(const std::function<void(std::string_view key, const JsonView& value)>& take) const
{
    if (!isObject())
        return;
    for (const simdjson::dom::key_value_pair member : simdjson::dom::object(domElement(*this)))
        take(member.key, viewOf(member.value));
}

QJsonValue JsonView::toJsonValue() const
{
    if (isMissing())
        return QJsonValue::Undefined;
    const simdjson::dom::element element = domElement(*this);
    switch (element.type()) {
    case element_type::NULL_VALUE:
        return QJsonValue::Null;
    case element_type::BOOL:
        return bool(element);
    case element_type::STRING:
        return textOf(std::string_view(element));
    case element_type::INT64:
        // Stored as an integer, not a double, so 9007199254740993 (2^53+1) keeps its last digit.
        return qint64(int64_t(element));
    // Past the 64-bit signed range QJsonDocument reads a whole number as a double too.
    case element_type::UINT64:
        return double(uint64_t(element));
    case element_type::DOUBLE:
        return double(element);
    case element_type::ARRAY:
        return containerRead(element).array();
    case element_type::OBJECT:
        return containerRead(element).object();
    }
    return QJsonValue::Undefined;
}

QJsonObject JsonView::toObject() const
{
    return isObject() ? containerRead(domElement(*this)).object() : QJsonObject();
}

} // namespace oravela
