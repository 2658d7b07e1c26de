#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace oravela {

// A value of an answer read by simdjson (see JsonRecords), read in place: a page reads what each of thousands
// of records needs this way without making them QJsonObjects. Valid while the JsonRecords it came from lives.
// A missing value (no such key, or a key asked of something that is no object) reads as QJsonValue's
// undefined would.
class JsonView
{
public:
    JsonView() = default;

    bool isMissing() const { return !m_present; }
    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isBool() const;
    bool isNumber() const;

    // The value under `key` of an object (the last one, as QJsonDocument reads a key given twice).
    JsonView operator[](std::string_view key) const;
    // The values under several keys, read in one pass over the object's members.
    template <std::size_t N> std::array<JsonView, N> values(const std::array<std::string_view, N>& keys) const
    {
        std::array<JsonView, N> found;
        valuesInto(keys.data(), found.data(), N);
        return found;
    }
    void valuesInto(const std::string_view* keys, JsonView* found, std::size_t count) const;
    // The text of a string; empty for anything else.
    QString toString() const;
    // Whether a string is empty or only spaces (as QString::trimmed tells); true for anything else.
    bool isBlankText() const;
    // A number as a double (as QJsonValue::toDouble); `fallback` for anything else.
    double toDouble(double fallback = 0) const;
    bool toBool(bool fallback = false) const;
    // How many items a list or members an object holds; 0 for anything else.
    qsizetype size() const;
    // Each item of a list, in order.
    void forEachItem(const std::function<void(const JsonView&)>& take) const;
    // Each member of an object in the answer's order, its key as UTF-8 (a key given twice comes twice).
    void forEachMember(const std::function<void(std::string_view key, const JsonView& value)>& take) const;

    // The value as QJsonDocument would have read it (undefined when missing).
    QJsonValue toJsonValue() const;
    // An object as QJsonDocument would have read it; empty for anything else.
    QJsonObject toObject() const;

    // simdjson's element, kept as bytes so that its header stays in the files that read answers.
    static constexpr std::size_t elementSize = 16;
    struct Element
    {
        alignas(8) unsigned char bytes[elementSize];
    };
    explicit JsonView(const Element& element)
        : m_element(element)
        , m_present(true)
    {
    }
    const Element& element() const { return m_element; }

private:
    Element m_element {};
    bool m_present = false;
};

} // namespace oravela
