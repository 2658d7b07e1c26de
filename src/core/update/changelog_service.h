#pragma once

#include "core/state/provider.h"
#include "core/update/changelog_entry.h"

#include <optional>

namespace oravela {

// The changelog shipped with the program and which of its entries a user has not seen. Entries are ordered
// and compared by their parsed day; an entry without a readable day is left out, so it can never be
// offered nor reported as the newest one seen.
class ChangelogService
{
public:
    static constexpr int maximumUnseen = 5;

    explicit ChangelogService(QString assetPath);

    // Newest first; read once. A missing or broken file gives no entries.
    const QList<ChangelogEntry>& loadEntries();
    // The released entries (dated before `today`) newer than `lastSeen`, newest first and at most five;
    // only the newest when nothing readable was seen yet.
    QList<ChangelogEntry> getUnseenEntries(const QString& lastSeen, const QDate& today);

    // True the first time only: the dialog is offered once per run, whoever signs in.
    bool claimRun();

private:
    QString m_assetPath;
    std::optional<QList<ChangelogEntry>> m_entries;
    bool m_ran = false;
};

QList<ChangelogEntry> parseChangelog(const QByteArray& json);

extern const Provider<ChangelogService> changelogServiceProvider;

} // namespace oravela
