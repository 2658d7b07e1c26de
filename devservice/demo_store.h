#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela::dev {

// In-memory records of the demo clinic, by collection (the plural key the endpoints answer under).
// Ids are integers given in creation order.
class DemoStore
{
public:
    QJsonArray all(const QString& collection) const;
    std::optional<QJsonObject> find(const QString& collection, const QString& id) const;
    QJsonObject create(const QString& collection, QJsonObject record);
    std::optional<QJsonObject> update(const QString& collection, const QString& id, const QJsonObject& changes);
    bool remove(const QString& collection, const QString& id);
    void replaceAll(const QString& collection, const QJsonArray& records);

private:
    QHash<QString, QJsonArray> m_collections;
    qint64 m_nextId = 1000;
};

} // namespace oravela::dev
