/*
 * Holds each collection as a JSON array and finds records through an index from id text to array
 * position, built at the first lookup. Methods that add, remove or replace records drop that
 * index, while update() and removeKeys() keep it, since neither moves a record nor changes its id.
 * The change listener is called last, once records and index agree, so it can read the store.
 */
#include "demo_store.h"

#include <algorithm>

namespace oravela::dev {

namespace {

QString idOf(const QJsonObject& record) { return DemoStore::idText(record.value(u"id")); }

} // namespace

// Ids are compared as text, so 7 and "7" find the same record. A missing id reads as "0".
QString DemoStore::idText(const QJsonValue& id)
{
    return id.isString() ? id.toString() : QString::number(id.toInteger());
}

QJsonArray DemoStore::all(const QString& collection) const { return m_collections.value(collection); }

QJsonArray DemoStore::allWithoutIds(const QString& collection) const
{
    QJsonArray list;
    for (const QJsonValue& record : m_collections.value(collection)) {
        QJsonObject entry = record.toObject();
        entry.remove(QStringLiteral("id"));
        list.append(entry);
    }
    return list;
}

std::optional<QJsonObject> DemoStore::find(const QString& collection, const QString& id) const
{
    const std::optional<qsizetype> position = positionOf(collection, id);
    if (!position)
        return std::nullopt;
    return m_collections.value(collection).at(*position).toObject();
}

// Lists join records by id on every request, so each collection keeps an index of its ids until it changes.
std::optional<qsizetype> DemoStore::positionOf(const QString& collection, const QString& id) const
{
    // An unknown collection gets an empty index too, so even the first records added to a
    // collection must drop it or they would not be found.
    auto positions = m_positions.find(collection);
    if (positions == m_positions.end()) {
        QHash<QString, qsizetype> index;
        const QJsonArray records = m_collections.value(collection);
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QString recordId = idOf(records.at(i).toObject());
            if (!index.contains(recordId)) // the first of equal ids wins, as a scan would
                index.insert(recordId, i);
        }
        positions = m_positions.insert(collection, index);
    }
    const auto found = positions->constFind(id);
    if (found == positions->constEnd())
        return std::nullopt;
    return *found;
}

QJsonObject DemoStore::create(const QString& collection, QJsonObject record)
{
    // m_nextId is the highest integer id seen, hence the increment before use: the first id is
    // 1001 unless the data went higher, and a given id of 1500 makes the next one 1501. A given id
    // is not checked against those present; on a repeat, lookups keep finding the earlier record.
    if (!record.contains(u"id"))
        record.insert(QStringLiteral("id"), ++m_nextId);
    else
        noteIds({ record });
    const QString now = m_clock.nowText();
    if (!record.contains(u"created_at"))
        record.insert(QStringLiteral("created_at"), now);
    // Overwrites any value the caller gave, unlike created_at.
    record.insert(QStringLiteral("updated_at"), now);
    m_collections[collection].append(record);
    m_positions.remove(collection);
    changed(collection);
    return record;
}

std::optional<QJsonObject> DemoStore::update(const QString& collection, const QString& id, const QJsonObject& changes)
{
    // Looked up before operator[] below, which would otherwise create an empty collection for an
    // unknown name.
    const std::optional<qsizetype> position = positionOf(collection, id);
    if (!position)
        return std::nullopt;
    QJsonArray& records = m_collections[collection];
    QJsonObject record = records.at(*position).toObject();
    // The merge is one level deep: a nested object in `changes` replaces the stored one whole. The
    // id is skipped because the index kept here relies on it.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.key() != u"id")
            record.insert(it.key(), it.value());
    }
    record.insert(QStringLiteral("updated_at"), m_clock.nowText());
    records.replace(*position, record);
    // `records` refers into m_collections and must not be used after this call, as a listener that
    // adds a collection can move it.
    changed(collection);
    return record;
}

std::optional<QJsonObject> DemoStore::removeKeys(const QString& collection, const QString& id, const QStringList& keys)
{
    const std::optional<qsizetype> position = positionOf(collection, id);
    if (!position)
        return std::nullopt;
    QJsonArray& records = m_collections[collection];
    QJsonObject record = records.at(*position).toObject();
    for (const QString& key : keys) {
        if (key != u"id")
            record.remove(key);
    }
    record.insert(QStringLiteral("updated_at"), m_clock.nowText());
    records.replace(*position, record);
    changed(collection);
    return record;
}

bool DemoStore::remove(const QString& collection, const QString& id)
{
    const std::optional<qsizetype> position = positionOf(collection, id);
    if (!position)
        return false;
    // Later records each move down one place, so every position after this one in the index is
    // outdated.
    m_collections[collection].removeAt(*position);
    m_positions.remove(collection);
    changed(collection);
    return true;
}

void DemoStore::replaceAll(const QString& collection, const QJsonArray& records)
{
    // The counter only rises, so ids of records replaced here are not handed out again.
    noteIds(records);
    m_collections.insert(collection, records);
    m_positions.remove(collection);
    changed(collection);
}

void DemoStore::changed(const QString& collection) const
{
    // Calling an empty std::function would throw, and there is no listener until one is set.
    if (m_changeListener)
        m_changeListener(collection);
}

void DemoStore::load(const QString& collection, const QJsonArray& records)
{
    noteIds(records);
    QJsonArray& stored = m_collections[collection];
    // The first load of a collection shares the records read (each test loads every area again).
    if (stored.isEmpty()) {
        stored = records;
    } else {
        // A further load adds to what is there without replacing equal ids.
        for (const QJsonValue& record : records)
            stored.append(record);
    }
    m_positions.remove(collection);
}

// A new id never repeats one given by the data.
void DemoStore::noteIds(const QJsonArray& records)
{
    for (const QJsonValue& record : records) {
        const QJsonValue id = record.toObject().value(u"id");
        // Text ids leave the counter alone, even "1500"; a fractional number counts as 0 and has
        // no effect either.
        if (id.isDouble())
            m_nextId = std::max(m_nextId, id.toInteger());
    }
}

} // namespace oravela::dev
