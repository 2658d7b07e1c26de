#pragma once

#include "core/state/provider.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The key-value preferences file of the user: theme, font, recent patients, dock positions and the
// preferences of every other area. Keys carry a version suffix ("theme_mode_v1"), some followed by ":"
// and ids ("recent_patients_v2:7:3").
//
// Values live in memory; every change rewrites the whole file atomically, so a crash mid-write never
// leaves half a file behind. A write failure keeps the value in memory and answers false.
class Preferences
{
public:
    // Loads the file at `filePath`; an unreadable or non-object file starts empty (it is not touched
    // until the first change).
    explicit Preferences(QString filePath);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    const QString& filePath() const { return m_filePath; }

    bool contains(const QString& key) const { return m_values.contains(key); }
    // Undefined when absent.
    QJsonValue value(const QString& key) const { return m_values.value(key); }
    // The text under `key`; nothing when absent or not a text.
    std::optional<QString> text(const QString& key) const;
    QStringList keys() const { return m_values.keys(); }

    [[nodiscard]] bool setValue(const QString& key, const QJsonValue& value);
    [[nodiscard]] bool remove(const QString& key);
    // Removes every key that starts with `prefix` in one write.
    [[nodiscard]] bool removeWithPrefix(const QString& prefix);

private:
    bool save() const;

    QString m_filePath;
    QJsonObject m_values;
};

// "shared_preferences.json" in the application's data folder.
inline constexpr const char* preferencesFileName = "shared_preferences.json";
QString defaultPreferencesFolder();
QString preferencesFilePath(const QString& folder);

// A damaged preferences file must not stop the program: when it is not JSON it is removed and the store
// starts afresh. Anything readable (even empty) is kept. Never throws.
void recoverCorruptedSharedPreferencesFile(const QString& folder);

// Tests point it at a temporary file with overrideWith.
extern const Provider<Preferences> preferencesProvider;

} // namespace oravela
