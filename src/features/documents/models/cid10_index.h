#pragma once

#include "features/documents/models/cid10_catalog.h"

#include <QStringList>

namespace oravela {

// The CID-10 table as each keystroke searches it: the entries with their folded descriptions and their codes
// without dots, worked out once, since folding 14 thousand descriptions at every key took longer than the
// search itself.
class Cid10Index final
{
public:
    explicit Cid10Index(Cid10Entries entries);

    const Cid10Entries& entries() const { return m_entries; }
    // Code matches first, then descriptions that start with the first word, then the other descriptions
    // holding every word; at most Cid10Catalog::maxResults.
    Cid10Entries search(const QString& query) const;

private:
    Cid10Entries m_entries;
    QStringList m_foldedDescriptions;
    QStringList m_plainCodes;
};

} // namespace oravela
