#pragma once

#include "demo_clock.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace oravela::dev {

// In-memory records of the demo clinic, by collection (the plural key the endpoints answer under).
// Records created without an id get an integer one above every integer id the store has seen. Creations and
// changes are stamped by the store's clock.
class DemoStore
{
public:
    DemoClock& clock() { return m_clock; }
    const DemoClock& clock() const { return m_clock; }

    QJsonArray all(const QString& collection) const;
    // For answers that hold a list as a setting rather than as records.
    QJsonArray allWithoutIds(const QString& collection) const;
    std::optional<QJsonObject> find(const QString& collection, const QString& id) const;
    QJsonObject create(const QString& collection, QJsonObject record);
    std::optional<QJsonObject> update(const QString& collection, const QString& id, const QJsonObject& changes);
    // Takes keys off a record (a QJsonObject of changes cannot carry "no value").
    std::optional<QJsonObject> removeKeys(const QString& collection, const QString& id, const QStringList& keys);
    bool remove(const QString& collection, const QString& id);
    void replaceAll(const QString& collection, const QJsonArray& records);
    // Adds records exactly as given (the demo data files).
    void load(const QString& collection, const QJsonArray& records);

    // Told the collection after every create, update, remove or replacement (not the initial load).
    void setChangeListener(std::function<void(const QString& collection)> listener)
    {
        m_changeListener = std::move(listener);
    }

    // Ids of the demo records are integers or texts.
    static QString idText(const QJsonValue& id);

private:
    std::optional<qsizetype> positionOf(const QString& collection, const QString& id) const;
    void noteIds(const QJsonArray& records);
    void changed(const QString& collection) const;

    DemoClock m_clock;
    QHash<QString, QJsonArray> m_collections;
    mutable QHash<QString, QHash<QString, qsizetype>> m_positions; // id → position, per collection until it changes
    qint64 m_nextId = 1000;
    std::function<void(const QString&)> m_changeListener;
};

} // namespace oravela::dev
