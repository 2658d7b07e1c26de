/*
 * Holds the preferences as one JSON object in memory, read from disk once at construction and
 * written back whole after a change. Setters and removers alter the memory first and then call
 * save, whose result they return. A separate recovery step deletes a damaged file; a store that is
 * already built does not notice it, since it never reads the file again.
 */
#include "core/storage/preferences.h"

#include "core/state/provider_scope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

namespace oravela {

const Provider<Preferences> preferencesProvider { "preferencesProvider",
    [](ProviderScope&) { return std::make_unique<Preferences>(preferencesFilePath(defaultPreferencesFolder())); } };

namespace {

QJsonObject loadValues(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

// Any JSON value counts, scalars included, which QJsonDocument does not take at the top level: wrapped in
// a list, valid JSON gives exactly one element ("1,2" gives two and is rejected).
bool isJsonText(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text + ']', &error);
    return error.error == QJsonParseError::NoError && wrapped.array().size() == 1;
}

} // namespace

// m_values is loaded from m_filePath, so m_filePath must stay declared before it in the class.
Preferences::Preferences(QString filePath)
    : m_filePath(std::move(filePath))
    , m_values(loadValues(m_filePath))
{
}

std::optional<QString> Preferences::text(const QString& key) const
{
    const QJsonValue stored = m_values.value(key);
    if (!stored.isString())
        return std::nullopt;
    return stored.toString();
}

bool Preferences::setValue(const QString& key, const QJsonValue& value)
{
    m_values.insert(key, value);
    return save();
}

bool Preferences::remove(const QString& key)
{
    // Removing an absent key counts as success and leaves the disk alone.
    if (!m_values.contains(key))
        return true;
    m_values.remove(key);
    return save();
}

bool Preferences::removeWithPrefix(const QString& prefix)
{
    bool removed = false;
    // keys() returns a separate list, so removing from m_values inside the loop does not disturb
    // the iteration.
    for (const QString& key : m_values.keys()) {
        if (key.startsWith(prefix)) {
            m_values.remove(key);
            removed = true;
        }
    }
    return removed ? save() : true;
}

bool Preferences::save() const
{
    // Creates the data folder, parents included, when it does not exist yet.
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of write needs no check here: after a write error, commit answers false and the
    // previous file stays in place.
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Compact));
    return file.commit();
}

QString defaultPreferencesFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QString preferencesFilePath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(preferencesFileName));
}

void recoverCorruptedSharedPreferencesFile(const QString& folder)
{
    const QString path = preferencesFilePath(folder);
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Unreadable is as broken as unparseable for the store.
        QFile::remove(path);
        return;
    }
    const QByteArray text = file.readAll();
    // Closed before the removal below, because Windows does not delete a file that is still open.
    file.close();
    // Needed before the check: an empty text wrapped as "[]" has no element, so isJsonText would
    // reject it and the file would be removed.
    if (text.isEmpty())
        return;
    // Valid JSON that is not an object, such as "42", passes and stays on disk, though loadValues
    // then starts empty.
    if (!isJsonText(text))
        QFile::remove(path);
}

} // namespace oravela
