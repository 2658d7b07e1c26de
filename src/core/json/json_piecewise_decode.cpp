#include "core/json/json_piecewise_decode.h"

#include "core/json/pooled_helpers.h"
#include "core/json/thread_heap.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace oravela {

namespace {

// Below this an answer reads fast enough whole; a piece is never smaller than the second.
constexpr qsizetype piecewiseFrom = 256 * 1024;
constexpr qsizetype smallestPiece = 128 * 1024;
constexpr int mostPieces = 8;
// Read between guessed seams, a body is cut finer, up to this many pieces a thread of at least the second.
constexpr int turnsPerThread = 3;
constexpr qsizetype smallestTurn = 64 * 1024;
// The records a thread reads take about this many times their text in its heap, which grows by that much first.
constexpr qsizetype heapPerTextByte = 4;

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
        const qsizetype at = skipSpaces(0);
        if (at >= m_size || m_data[at] != '{')
            return std::move(m_scan);
        return scanOn(at);
    }

    enum class Stop { seam, elsewhere, broken };

    // Reads on up to `stop` (from where the last call stopped): a seam when `stop` is a comma between the
    // records of a list given as a value of the answer's object; that list (its opening and key) and the
    // keys before it are then in `current()` and `keys()`. Broken where the text breaks or the object ends.
    Stop scanUntil(qsizetype stop)
    {
        if (m_at < 0) {
            m_at = skipSpaces(0);
            if (m_at >= m_size || m_data[m_at] != '{')
                return Stop::broken;
        }
        for (; m_at < stop; ++m_at) {
            if (!step(m_at) || m_depth == 0)
                return Stop::broken;
        }
        if (m_at == stop && m_data[m_at] == ',' && m_depth == 2 && m_current.open >= 0)
            return Stop::seam;
        return Stop::elsewhere;
    }

    // Where the scan stopped: a later stop must lie beyond it.
    qsizetype position() const { return m_at; }

    // Reads on from `from`, taken to be where a record of such a list starts, to the end: the answer has
    // that list's closing as `longest.close` and the object's keys after it.
    TopLevelScan scanFromInsideList(qsizetype from)
    {
        m_depth = 2;
        m_current.open = from - 1;
        m_firstListOnly = true;
        return scanOn(from);
    }

    const TopLevelList& current() const { return m_current; }
    const QList<QByteArrayView>& keys() const { return m_scan.keys; }

private:
    TopLevelScan scanOn(qsizetype at)
    {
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
                if (m_scan.longest.open < 0 || (!m_firstListOnly && m_current.length() > m_scan.longest.length()))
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
    qsizetype m_at = -1;
    bool m_firstListOnly = false;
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

QByteArray listText(const QByteArray& body, qsizetype from, qsizetype to)
{
    return QByteArray("[") + QByteArrayView(body).sliced(from, to - from) + QByteArray("]");
}

// The records of the list cut at commas into about `count` runs of similar length, each as a list text; one
// record a piece when there are no more than `count`.
QList<QByteArray> listPieces(const QByteArray& body, const TopLevelList& list, int count)
{
    QList<QByteArray> pieces;
    qsizetype from = list.open + 1;
    if (qsizetype(list.commas.size()) < count) {
        for (const qsizetype comma : list.commas) {
            pieces.append(listText(body, from, comma));
            from = comma + 1;
        }
        pieces.append(listText(body, from, list.close));
        return pieces;
    }
    for (int piece = 1; piece < count; ++piece) {
        const qsizetype target = list.open + list.length() * piece / count;
        const auto comma = std::lower_bound(list.commas.cbegin(), list.commas.cend(), std::max(target, from));
        if (comma == list.commas.cend())
            break;
        pieces.append(listText(body, from, *comma));
        from = *comma + 1;
    }
    pieces.append(listText(body, from, list.close));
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

// Records are placed by assignment into a list made to size: a QJsonObject moved in by construction touches
// its data's reference count twice (out of line), a memory fetch per record once the data left the cache.
std::optional<JsonList> objectsOf(const QJsonArray& items)
{
    JsonList records(items.size());
    auto place = records.begin();
    for (const QJsonValue& item : items) {
        if (!item.isObject())
            return std::nullopt;
        *place++ = item.toObject();
    }
    return records;
}

std::vector<char> readingsOf(const JsonList& records, const RecordReading& reading)
{
    std::vector<char> readings;
    readings.reserve(std::size_t(records.size()));
    for (const QJsonObject& record : records)
        readings.push_back(reading(record));
    return readings;
}

// The caller's reading of a run, none when it throws: the caller then reads the records itself.
std::optional<std::any> runReadingOf(const JsonList& records, const RecordRunReading& reading)
{
    try {
        return reading(records);
    } catch (...) {
        return std::nullopt;
    }
}

// The items of one piece of the list; as records when the caller takes the list apart and each is an object,
// with the caller's reading of them when it gave one.
struct Piece
{
    bool read = false;
    QJsonArray items;
    std::optional<JsonList> records;
    std::optional<std::any> run;
};

Piece readPiece(const QByteArray& text, bool apart, const RecordRunReading* reading)
{
    std::optional<QJsonArray> items = readList(text);
    if (!items)
        return {};
    Piece piece { true, {}, apart ? objectsOf(*items) : std::nullopt, std::nullopt };
    if (!piece.records)
        piece.items = std::move(*items);
    else if (reading && *reading)
        piece.run = runReadingOf(*piece.records, *reading);
    return piece;
}

// The records between two offsets of the body, read on the thread that calls it: the copy of a piece's text is
// that thread's work too, not the caller's.
Piece readPieceBetween(
    const QByteArray& body, qsizetype from, qsizetype to, bool apart, const RecordRunReading* reading)
{
    return readPiece(listText(body, from, to), apart, reading);
}

// The object read without its list, with the records read in pieces put in the list's place, or taken apart
// when every piece gave records.
std::optional<JsonWithRecords> withRecords(
    const QByteArray& body, const TopLevelList& list, const QString& key, std::vector<Piece>& read)
{
    const QByteArray rest = QByteArrayView(body).first(list.open).toByteArray() + QByteArray("[]")
        + QByteArrayView(body).sliced(list.close + 1);
    QJsonParseError restError {};
    const QJsonDocument outer = QJsonDocument::fromJson(rest, &restError);
    if (restError.error != QJsonParseError::NoError || !outer.isObject())
        return std::nullopt;
    if (std::any_of(read.cbegin(), read.cend(), [](const Piece& piece) { return !piece.read; }))
        return std::nullopt;
    QJsonObject object = outer.object();
    if (std::all_of(read.cbegin(), read.cend(), [](const Piece& piece) { return piece.records.has_value(); })) {
        std::vector<std::any> runs;
        qsizetype count = 0;
        for (const Piece& piece : read)
            count += piece.records->size();
        JsonList records(count);
        auto place = records.begin();
        runs.reserve(read.size());
        for (Piece& piece : read) {
            place = std::move(piece.records->begin(), piece.records->end(), place);
            if (piece.run)
                runs.push_back(std::move(*piece.run));
        }
        object.remove(key);
        // Every piece read or none: a part of them would not line up with the records.
        if (runs.size() != read.size())
            runs.clear();
        return JsonWithRecords { QJsonDocument(object), std::move(records), {}, std::move(runs) };
    }
    QJsonArray items;
    for (const Piece& piece : read) {
        if (piece.records) {
            for (const QJsonObject& record : *piece.records)
                items.append(record);
        } else {
            for (const QJsonValue& item : piece.items)
                items.append(item);
        }
    }
    object.insert(key, items);
    return JsonWithRecords { QJsonDocument(object), std::nullopt, {}, {} };
}

bool takesApart(QByteArrayView rawKey, const QString* apartKey) { return apartKey && keyText(rawKey) == *apartKey; }

// `take` on this thread and `threads` - 1 pooled helpers, each of which first grows its heap ahead for the records
// of `textEach` bytes of text.
void takeOnReadingThreads(int threads, qsizetype textEach, const std::function<void()>& take)
{
    QThread* const caller = QThread::currentThread();
    takeOnPooledThreads(threads - 1, [&] {
        if (QThread::currentThread() != caller)
            growThreadHeapAhead(textEach * heapPerTextByte);
        take();
    });
}

std::optional<JsonWithRecords> readInPieces(const QByteArray& body, const TopLevelScan& scan, int count,
    const QString* apartKey, const RecordRunReading* reading)
{
    const std::optional<QString> key = soleKeyOf(scan);
    if (!key)
        return std::nullopt;
    const bool apart = apartKey && *key == *apartKey;
    const QList<QByteArray> pieces = listPieces(body, scan.longest, count);
    std::vector<Piece> read(std::size_t(pieces.size()));
    std::atomic<qsizetype> next { 0 };
    takeOnReadingThreads(int(pieces.size()), body.size() / pieces.size(), [&] {
        for (qsizetype at = next++; at < pieces.size(); at = next++)
            read[std::size_t(at)] = readPiece(pieces.at(at), apart, reading);
    });
    return withRecords(body, scan.longest, *key, read);
}

// The text from the opening brace after `comma` to the end of the record's first key (spaces kept), or
// nothing when no key opens the record there.
QByteArrayView recordLead(const QByteArray& body, qsizetype comma)
{
    const char* data = body.constData();
    const qsizetype size = body.size();
    qsizetype at = comma + 1;
    while (at < size && isJsonSpace(data[at]))
        ++at;
    if (at >= size || data[at] != '{')
        return {};
    const qsizetype open = at++;
    while (at < size && isJsonSpace(data[at]))
        ++at;
    const qsizetype end = at < size && data[at] == '"' ? closingQuote(data, size, at) : -1;
    return end < 0 ? QByteArrayView() : QByteArrayView(data + open, end - open + 1);
}

// The next comma from `from` with a closing brace before it and an opening one after it, spaces aside,
// opening a record that starts as `lead` does (any, when empty): where two records of a list of objects
// meet, unless it sits inside a string or deeper down. Records of one list mostly start with the same key,
// which the objects nested in them mostly do not.
qsizetype recordSeamFrom(const QByteArray& body, qsizetype from, QByteArrayView lead)
{
    const char* data = body.constData();
    const qsizetype size = body.size();
    while (from < size) {
        const void* found = std::memchr(data + from, ',', std::size_t(size - from));
        if (!found)
            return -1;
        const qsizetype comma = static_cast<const char*>(found) - data;
        qsizetype before = comma - 1;
        while (before > 0 && isJsonSpace(data[before]))
            --before;
        qsizetype after = comma + 1;
        while (after < size && isJsonSpace(data[after]))
            ++after;
        if (before > 0 && after < size && data[before] == '}' && data[after] == '{'
            && (lead.isEmpty() || recordLead(body, comma) == lead))
            return comma;
        from = comma + 1;
    }
    return -1;
}

// About `count` seams spread evenly over the body, in order, after the first one.
std::vector<qsizetype> guessedSeams(const QByteArray& body, int count, qsizetype first, QByteArrayView lead)
{
    std::vector<qsizetype> seams { first };
    for (int piece = 2; piece < count; ++piece) {
        const qsizetype target = body.size() * piece / count;
        const qsizetype seam = recordSeamFrom(body, std::max(target, seams.back() + 1), lead);
        if (seam < 0)
            break;
        seams.push_back(seam);
    }
    return seams;
}

// The next place the first seam may be, from `from`. Inside a list, a seam between its records opens one as
// its first record opens: records whose own lists of objects hold far more seams than the list does (a
// member's days) would otherwise use up the tries there. Any seam when none opens that way.
qsizetype nextSeamCandidate(const QByteArray& body, qsizetype from, const TopLevelList& list)
{
    const QByteArrayView lead = list.open >= 0 ? recordLead(body, list.open) : QByteArrayView();
    const qsizetype seam = recordSeamFrom(body, from, lead);
    return seam < 0 && !lead.isEmpty() ? recordSeamFrom(body, from, {}) : seam;
}

struct LastPiece
{
    TopLevelScan scan;
    Piece piece;
};

LastPiece readLastPiece(const QByteArray& body, qsizetype from, bool apart, const RecordRunReading* reading)
{
    LastPiece last { TopLevelScanner(body).scanFromInsideList(from), {} };
    if (last.scan.complete && last.scan.longest.open >= 0)
        last.piece = readPiece(listText(body, from, last.scan.longest.close), apart, reading);
    return last;
}

// One piece between guessed seams, the last one (which is scanned to the end) with its scan.
struct GuessedPiece
{
    Piece piece;
    std::optional<TopLevelScan> lastScan;
};

// Reads the pieces between guessed seams on several threads without scanning the whole body first. The
// first piece is scanned from the start, which proves its seam; a piece that then reads as whole records
// proves the next seam, and so on, so that the last piece's scan starts where a record does. Any guess
// that does not hold gives up, and the body is read the careful way. There are a few pieces a thread, taken
// in turn, the longest-running (the last, scanned as it is read) first: a thread the machine is slow to
// give time to holds back only the short piece it took, which the others would otherwise wait for.
std::optional<JsonWithRecords> readBetweenGuessedSeams(
    const QByteArray& body, int threads, int count, const QString* apartKey, const RecordRunReading* reading)
{
    // The first seam is proved before any piece is read, so that a guess that fails costs only its scan; a
    // few later candidates are tried on the same scan.
    TopLevelScanner first(body);
    qsizetype firstSeam = recordSeamFrom(body, body.size() / count, {});
    TopLevelScanner::Stop stop = TopLevelScanner::Stop::elsewhere;
    for (int tries = 0; firstSeam >= 0 && tries < 16; ++tries) {
        stop = first.scanUntil(firstSeam);
        if (stop != TopLevelScanner::Stop::elsewhere)
            break;
        firstSeam = nextSeamCandidate(body, std::max(firstSeam, first.position()) + 1, first.current());
    }
    if (firstSeam < 0 || stop != TopLevelScanner::Stop::seam)
        return std::nullopt;
    const std::vector<qsizetype> seams = guessedSeams(body, count, firstSeam, recordLead(body, firstSeam));
    // Whether the pieces make records is settled by the first list's key; the sole-key check below still
    // refuses a list whose key appears again.
    const bool apart = takesApart(first.current().key, apartKey);
    const qsizetype listStart = first.current().open + 1;
    // Turn 0 is the last piece; turn i > 0 the piece that ends at seam i - 1.
    std::vector<GuessedPiece> read(std::size_t(seams.size() + 1));
    std::atomic<std::size_t> next { 0 };
    const auto take = [&] {
        for (std::size_t turn = next++; turn < read.size(); turn = next++) {
            if (turn == 0) {
                LastPiece last = readLastPiece(body, seams.back() + 1, apart, reading);
                read[0] = GuessedPiece { std::move(last.piece), std::move(last.scan) };
            } else {
                const qsizetype start = turn == 1 ? listStart : seams[turn - 2] + 1;
                read[turn] = GuessedPiece { readPieceBetween(body, start, seams[turn - 1], apart, reading), {} };
            }
        }
    };
    takeOnReadingThreads(threads, body.size() / threads, take);
    if (!read.front().lastScan || !read.front().piece.read)
        return std::nullopt;
    const TopLevelScan lastScan = std::move(*read.front().lastScan);
    std::vector<Piece> pieces;
    pieces.reserve(read.size());
    for (std::size_t at = 1; at < read.size(); ++at)
        pieces.push_back(std::move(read[at].piece));
    pieces.push_back(std::move(read.front().piece));
    TopLevelScan whole;
    whole.longest = first.current();
    whole.longest.close = lastScan.longest.close;
    whole.keys = first.keys() + lastScan.keys;
    const std::optional<QString> key = soleKeyOf(whole);
    if (!key)
        return std::nullopt;
    return withRecords(body, whole.longest, *key, pieces);
}

// Cores are spared down to two readers: read whole on one thread, a long answer takes longer than the work
// beside it that the cores were spared for.
int pieceThreads(int sparedCores)
{
    const int cores = QThread::idealThreadCount();
    return std::clamp(cores - sparedCores, std::clamp(cores, 1, 2), mostPieces);
}

int pieceCount(qsizetype length, int sparedCores)
{
    return int(std::min<qsizetype>(length / smallestPiece, pieceThreads(sparedCores)));
}

// A list long enough to cut and of no more records than threads is read a record a piece: cut by length, a
// list of a few large records (a board's columns with their cards) puts two in one piece, which the reading
// then waits for while the other threads are done.
int listPieceCount(const TopLevelList& list, int sparedCores)
{
    const int byLength = pieceCount(list.open >= 0 ? list.length() : 0, sparedCores);
    const qsizetype records = qsizetype(list.commas.size()) + 1;
    return byLength >= 2 && records <= pieceThreads(sparedCores) ? int(records) : byLength;
}

// Pieces taken in turn for a body read between guessed seams: a few a thread, none under the smallest turn.
int turnCount(qsizetype length, int threads)
{
    return int(std::clamp<qsizetype>(length / smallestTurn, threads, qsizetype(threads) * turnsPerThread));
}

std::optional<JsonWithRecords> readPiecewise(
    const QByteArray& body, const QString* apartKey, const RecordRunReading* reading, int sparedCores)
{
    const int threads = pieceCount(body.size(), sparedCores);
    if (threads < 2)
        return std::nullopt;
    if (std::optional<JsonWithRecords> read
        = readBetweenGuessedSeams(body, threads, turnCount(body.size(), threads), apartKey, reading))
        return read;
    const TopLevelScan scan = TopLevelScanner(body).scan();
    const int count = listPieceCount(scan.longest, sparedCores);
    if (!scan.complete || count < 2)
        return std::nullopt;
    return readInPieces(body, scan, count, apartKey, reading);
}

JsonWithRecords decoded(const QByteArray& body, const QString* apartKey, const RecordRunReading* reading,
    QJsonParseError* error, int sparedCores)
{
    if (body.size() >= piecewiseFrom) {
        if (std::optional<JsonWithRecords> read = readPiecewise(body, apartKey, reading, sparedCores)) {
            if (error) {
                error->offset = 0;
                error->error = QJsonParseError::NoError;
            }
            return std::move(*read);
        }
    }
    return JsonWithRecords { QJsonDocument::fromJson(body, error), std::nullopt, {}, {} };
}

} // namespace

QJsonDocument decodeJsonPiecewise(const QByteArray& body, QJsonParseError* error, int sparedCores)
{
    return decoded(body, nullptr, nullptr, error, sparedCores).document;
}

JsonWithRecords decodeJsonReadingRuns(const QByteArray& body, const QString& key, QJsonParseError* error,
    const RecordRunReading& reading, int sparedCores)
{
    JsonWithRecords read = decoded(body, &key, &reading, error, sparedCores);
    if (read.records || !read.document.isObject())
        return read;
    // Read whole, or its longest list was another: the records are taken out here.
    QJsonObject object = read.document.object();
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        return read;
    read.records = objectsOf(value.toArray());
    if (read.records) {
        object.remove(key);
        read.document = QJsonDocument(object);
        if (reading) {
            if (std::optional<std::any> run = runReadingOf(*read.records, reading))
                read.runReadings.push_back(std::move(*run));
        }
    }
    return read;
}

JsonWithRecords decodeJsonWithRecords(
    const QByteArray& body, const QString& key, QJsonParseError* error, const RecordReading& reading, int sparedCores)
{
    RecordRunReading runReading;
    if (reading)
        runReading = [&reading](const JsonList& records) { return std::any(readingsOf(records, reading)); };
    JsonWithRecords read = decodeJsonReadingRuns(body, key, error, runReading, sparedCores);
    if (!read.records || !reading)
        return read;
    for (const std::any& run : read.runReadings) {
        const auto& bytes = std::any_cast<const std::vector<char>&>(run);
        read.readings.insert(read.readings.end(), bytes.cbegin(), bytes.cend());
    }
    read.runReadings.clear();
    // A run whose reading failed: asked here of all.
    if (read.readings.size() != std::size_t(read.records->size()))
        read.readings = readingsOf(*read.records, reading);
    return read;
}

} // namespace oravela
