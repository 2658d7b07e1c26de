#include "demo_store.h"

#include <QDateTime>

#include <algorithm>

namespace oravela::dev {

namespace {

QString idOf(const QJsonObject& record) { return DemoStore::idText(record.value(u"id")); }

} // namespace

QString DemoStore::idText(const QJsonValue& id)
{
    return id.isString() ? id.toString() : QString::number(id.toInteger());
}

QJsonArray DemoStore::all(const QString& collection) const { return m_collections.value(collection); }

std::optional<QJsonObject> DemoStore::find(const QString& collection, const QString& id) const
{
    for (const QJsonValue& item : m_collections.value(collection)) {
        if (idOf(item.toObject()) == id)
            return item.toObject();
    }
    return std::nullopt;
}

QJsonObject DemoStore::create(const QString& collection, QJsonObject record)
{
    if (!record.contains(u"id"))
        record.insert(QStringLiteral("id"), ++m_nextId);
    else
        noteIds({ record });
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    if (!record.contains(u"created_at"))
        record.insert(QStringLiteral("created_at"), now);
    record.insert(QStringLiteral("updated_at"), now);
    m_collections[collection].append(record);
    changed(collection);
    return record;
}

std::optional<QJsonObject> DemoStore::update(const QString& collection, const QString& id, const QJsonObject& changes)
{
    QJsonArray& records = m_collections[collection];
    for (qsizetype i = 0; i < records.size(); ++i) {
        QJsonObject record = records.at(i).toObject();
        if (idOf(record) != id)
            continue;
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.key() != u"id")
                record.insert(it.key(), it.value());
        }
        record.insert(QStringLiteral("updated_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        records.replace(i, record);
        changed(collection);
        return record;
    }
    return std::nullopt;
}

bool DemoStore::remove(const QString& collection, const QString& id)
{
    QJsonArray& records = m_collections[collection];
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (idOf(records.at(i).toObject()) == id) {
            records.removeAt(i);
            changed(collection);
            return true;
        }
    }
    return false;
}

void DemoStore::replaceAll(const QString& collection, const QJsonArray& records)
{
    noteIds(records);
    m_collections.insert(collection, records);
    changed(collection);
}

void DemoStore::changed(const QString& collection) const
{
    if (m_changeListener)
        m_changeListener(collection);
}

void DemoStore::load(const QString& collection, const QJsonArray& records)
{
    noteIds(records);
    QJsonArray& stored = m_collections[collection];
    for (const QJsonValue& record : records)
        stored.append(record);
}

// A new id never repeats one given by the data.
void DemoStore::noteIds(const QJsonArray& records)
{
    for (const QJsonValue& record : records) {
        const QJsonValue id = record.toObject().value(u"id");
        if (id.isDouble())
            m_nextId = std::max(m_nextId, id.toInteger());
    }
}

} // namespace oravela::dev
