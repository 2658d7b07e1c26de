#pragma once

#include "core/update/changelog_entry.h"

#include <QWidget>

namespace oravela {

// One changelog entry: its title and day, then a line per change with an icon for its kind.
class WhatsNewEntrySection : public QWidget
{
    Q_OBJECT

public:
    WhatsNewEntrySection(const ChangelogEntry& entry, bool compact, QWidget* parent = nullptr);

private:
    void addChange(const ChangelogChange& change);
};

} // namespace oravela
