#include "core/json/json_piecewise_decode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <future>
#include <optional>
#include <vector>

namespace oravela {

namespace {

// Below this an answer reads fast enough whole; a piece is never smaller than the second.
constexpr qsizetype piecewiseFrom = 256 * 1024;
constexpr qsizetype smallestPiece = 128 * 1024;
constexpr int mostPieces = 8;

bool isJsonSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The quote that closes the string opened at `open`, or -1 when the text ends first.
qsizetype closingQuote(const char* data, qsizetype size, qsizetype open)
{
    qsizetype from = open + 1;
    while (from < size) {
        const void* found = std::memchr(data + from, '"', std::size_t(size - from));
        if (!found)
            return -1;
        const qsizetype quote = static_cast<const char*>(found) - data;
        qsizetype slashes = 0;
        while (quote - 1 - slashes > open && data[quote - 1 - slashes] == '\\')
            ++slashes;
        if (slashes % 2 == 0)
            return quote;
        from = quote + 1;
    }
    return -1;
}

// A list given as a value of the answer's object: where it opens and closes, the commas between its
// records and the raw text of its key.
struct TopLevelList
{
    qsizetype open = -1;
    qsizetype close = -1;
    std::vector<qsizetype> commas;
    QByteArrayView key;

    qsizetype length() const { return close - open; }
};

struct TopLevelScan
{
    TopLevelList longest;
    QList<QByteArrayView> keys;
    bool complete = false;
};

class TopLevelScanner
{
public:
    explicit TopLevelScanner(const QByteArray& body)
        : m_data(body.constData())
        , m_size(body.size())
    {
    }

    TopLevelScan scan()
    {
        qsizetype at = skipSpaces(0);
        if (at >= m_size || m_data[at] != '{')
            return std::move(m_scan);
        for (; at < m_size; ++at) {
            if (!step(at))
                return std::move(m_scan);
            if (m_depth == 0) {
                m_scan.complete = skipSpaces(at + 1) == m_size;
                return std::move(m_scan);
            }
        }
        return std::move(m_scan);
    }

private:
    qsizetype skipSpaces(qsizetype at) const
    {
        while (at < m_size && isJsonSpace(m_data[at]))
            ++at;
        return at;
    }

    // Reads the character at `at` (a whole string from its opening quote); false where the text breaks.
    bool step(qsizetype& at)
    {
        switch (m_data[at]) {
        case '"': {
            const qsizetype end = closingQuote(m_data, m_size, at);
            if (end < 0)
                return false;
            if (m_depth == 1)
                m_lastString = QByteArrayView(m_data + at, end - at + 1);
            at = end;
            return true;
        }
        case ':':
            if (m_depth == 1) {
                m_scan.keys.append(m_lastString);
                m_current.key = m_lastString;
            }
            return true;
        case '[':
        case '{':
            ++m_depth;
            if (m_depth == 2) {
                m_current.open = m_data[at] == '[' ? at : -1;
                m_current.commas.clear();
            }
            return true;
        case ']':
        case '}':
            if (m_depth == 2 && m_current.open >= 0 && m_data[at] == ']') {
                m_current.close = at;
                if (m_scan.longest.open < 0 || m_current.length() > m_scan.longest.length())
                    m_scan.longest = m_current;
                m_current.open = -1;
            }
            --m_depth;
            return m_depth >= 0;
        case ',':
            if (m_depth == 2 && m_current.open >= 0)
                m_current.commas.push_back(at);
            return true;
        default:
            return true;
        }
    }

    const char* m_data;
    qsizetype m_size;
    int m_depth = 0;
    QByteArrayView m_lastString;
    TopLevelList m_current;
    TopLevelScan m_scan;
};

QString keyText(QByteArrayView raw)
{
    const QByteArray wrapped = QByteArray("[") + raw.toByteArray() + QByteArray("]");
    return QJsonDocument::fromJson(wrapped).array().at(0).toString();
}

// The key of the longest list, when no other key of the object reads the same.
std::optional<QString> soleKeyOf(const TopLevelScan& scan)
{
    const QString key = keyText(scan.longest.key);
    qsizetype same = 0;
    for (const QByteArrayView raw : scan.keys)
        same += keyText(raw) == key ? 1 : 0;
    return same == 1 ? std::optional<QString>(key) : std::nullopt;
}

// The records of the list cut at commas into about `count` runs of similar length, each as a list text.
QList<QByteArray> listPieces(const QByteArray& body, const TopLevelList& list, int count)
{
    QList<QByteArray> pieces;
    qsizetype from = list.open + 1;
    for (int piece = 1; piece < count; ++piece) {
        const qsizetype target = list.open + list.length() * piece / count;
        const auto comma = std::lower_bound(list.commas.cbegin(), list.commas.cend(), std::max(target, from));
        if (comma == list.commas.cend())
            break;
        pieces.append(QByteArray("[") + QByteArrayView(body).sliced(from, *comma - from) + QByteArray("]"));
        from = *comma + 1;
    }
    pieces.append(QByteArray("[") + QByteArrayView(body).sliced(from, list.close - from) + QByteArray("]"));
    return pieces;
}

std::optional<QJsonArray> readList(const QByteArray& text)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // A piece is cut after a comma, so it always holds a record: an empty one means the list ended in a
    // comma, which the whole reading refuses.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().isEmpty())
        return std::nullopt;
    return document.array();
}

std::optional<QJsonDocument> readInPieces(const QByteArray& body, const TopLevelScan& scan, int count)
{
    const std::optional<QString> key = soleKeyOf(scan);
    if (!key)
        return std::nullopt;
    const TopLevelList& list = scan.longest;
    const QList<QByteArray> pieces = listPieces(body, list, count);
    std::vector<std::future<std::optional<QJsonArray>>> reading;
    for (qsizetype i = 1; i < pieces.size(); ++i)
        reading.push_back(std::async(std::launch::async, readList, pieces.at(i)));
    const std::optional<QJsonArray> first = readList(pieces.first());
    const QByteArray rest = QByteArrayView(body).first(list.open).toByteArray() + QByteArray("[]")
        + QByteArrayView(body).sliced(list.close + 1);
    QJsonParseError restError {};
    const QJsonDocument outer = QJsonDocument::fromJson(rest, &restError);
    std::vector<std::optional<QJsonArray>> read { first };
    for (auto& future : reading)
        read.push_back(future.get());
    if (restError.error != QJsonParseError::NoError || !outer.isObject())
        return std::nullopt;
    QJsonArray records;
    for (const std::optional<QJsonArray>& piece : read) {
        if (!piece)
            return std::nullopt;
        for (const QJsonValue& record : *piece)
            records.append(record);
    }
    QJsonObject object = outer.object();
    object.insert(*key, records);
    return QJsonDocument(object);
}

} // namespace

QJsonDocument decodeJsonPiecewise(const QByteArray& body, QJsonParseError* error)
{
    if (body.size() >= piecewiseFrom) {
        const TopLevelScan scan = TopLevelScanner(body).scan();
        const qsizetype length = scan.longest.open >= 0 ? scan.longest.length() : 0;
        const int threads = std::clamp(QThread::idealThreadCount(), 1, mostPieces);
        const int count = int(std::min<qsizetype>(length / smallestPiece, threads));
        if (scan.complete && count >= 2) {
            if (std::optional<QJsonDocument> document = readInPieces(body, scan, count)) {
                if (error) {
                    error->offset = 0;
                    error->error = QJsonParseError::NoError;
                }
                return *document;
            }
        }
    }
    return QJsonDocument::fromJson(body, error);
}

} // namespace oravela
