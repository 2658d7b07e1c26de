/*
 * Loads the bundled changelog once, keeps the usable entries newest first, and picks those to show
 * a user. The selection relies on that order both to find the newest entry and to decide which
 * ones the limit drops.
 */
#include "core/update/changelog_service.h"

#include "core/state/provider_scope.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace oravela {

const Provider<ChangelogService> changelogServiceProvider { "changelogServiceProvider",
    [](ProviderScope&) { return std::make_unique<ChangelogService>(QStringLiteral(":/changelog.json")); } };

QList<ChangelogEntry> parseChangelog(const QByteArray& json)
{
    QList<ChangelogEntry> entries;
    // Broken JSON gives an empty object and so an empty array, and the loop does not run.
    for (const QJsonValue& value : QJsonDocument::fromJson(json).object().value(u"entries").toArray()) {
        if (!value.isObject())
            continue;
        ChangelogEntry entry = ChangelogEntry::fromJson(value.toObject());
        if (!entry.changes.isEmpty() && entry.dateTime().isValid())
            entries.append(std::move(entry));
    }
    // Stable, so entries of the same day keep their order in the file.
    std::stable_sort(entries.begin(), entries.end(),
        [](const ChangelogEntry& a, const ChangelogEntry& b) { return a.dateTime() > b.dateTime(); });
    return entries;
}

ChangelogService::ChangelogService(QString assetPath)
    : m_assetPath(std::move(assetPath))
{
}

const QList<ChangelogEntry>& ChangelogService::loadEntries()
{
    // The optional separates "not read yet" from "read and empty"; a failed open is stored as an
    // empty list and not tried again.
    if (!m_entries) {
        QFile file(m_assetPath);
        m_entries = file.open(QIODevice::ReadOnly) ? parseChangelog(file.readAll()) : QList<ChangelogEntry>();
    }
    return *m_entries;
}

QList<ChangelogEntry> ChangelogService::getUnseenEntries(const QString& lastSeen, const QDate& today)
{
    QList<ChangelogEntry> released;
    for (const ChangelogEntry& entry : loadEntries()) {
        // An entry dated today waits until tomorrow.
        if (entry.dateTime() < today)
            released.append(entry);
    }
    if (released.isEmpty())
        return {};
    const QDate seen = parseChangelogDate(lastSeen);
    if (!seen.isValid())
        return { released.first() };
    QList<ChangelogEntry> unseen;
    for (const ChangelogEntry& entry : released) {
        // An entry from the last seen day counts as seen. Once five are taken, the older ones are
        // left out.
        if (entry.dateTime() > seen && unseen.size() < maximumUnseen)
            unseen.append(entry);
    }
    return unseen;
}

bool ChangelogService::claimRun()
{
    if (m_ran)
        return false;
    m_ran = true;
    return true;
}

} // namespace oravela
