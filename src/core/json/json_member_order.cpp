/*
 * Parses the text with simdjson and walks its objects recursively in text order, copying the keys
 * out as it goes, so the result outlives the parser.
 */
#include "core/json/json_member_order.h"

#include "core/json/simdjson_element.h"

namespace oravela {

namespace {

JsonMemberOrder orderOf(const simdjson::dom::object& object, int depth)
{
    JsonMemberOrder order;
    for (const simdjson::dom::key_value_pair member : object) {
        const QString key = QString::fromUtf8(member.key.data(), qsizetype(member.key.size()));
        // A repeated key is skipped with its value: {"a":1,"a":{"b":2}} gives the key a and no
        // members.
        if (order.keys.contains(key))
            continue;
        order.keys.append(key);
        simdjson::dom::object child;
        // Depth 0 lists this object's keys alone; depth 1 also enters its member objects.
        if (depth > 0 && member.value.get_object().get(child) == simdjson::SUCCESS)
            order.members.insert(key, orderOf(child, depth - 1));
    }
    return order;
}

} // namespace

std::optional<JsonMemberOrder> jsonMemberOrder(const QByteArray& text, int depth)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.constData(), std::size_t(text.size())).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    return orderOf(object, depth);
}

} // namespace oravela
