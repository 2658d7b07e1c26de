#pragma once

#include "core/state/provider.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace oravela {

struct Cid10Entry
{
    QString code;
    QString description;
    bool operator==(const Cid10Entry&) const = default;
};

using Cid10Entries = QList<Cid10Entry>;

class Cid10Index;

// The CID-10 table shipped with the program ("cid10.txt": code, a tab, the description), read once per run
// and shared by every search dialog. A failed read is not kept: the next request reads again.
class Cid10Catalog
{
public:
    static constexpr int maxResults = 60;

    explicit Cid10Catalog(QString assetPath);

    // The table; throws a PlainFailure when it cannot be read.
    QCoro::Task<std::shared_ptr<const Cid10Index>> load();

    // Lines "code<TAB>description"; empty lines, "#" comments and lines without a code before a tab are
    // skipped; nothing is trimmed.
    static Cid10Entries parse(const QString& text);
    // Cid10Index::search over these entries.
    static Cid10Entries search(const Cid10Entries& catalogue, const QString& query);
    // "CID-10: " and the entry, unless the line already announces it ("CID", "CID10", "CID-10", a colon).
    static QString insertionText(const Cid10Entry& entry, const QString& linePrefix);

private:
    QString m_assetPath;
    std::shared_ptr<const Cid10Index> m_index;
};

extern const Provider<Cid10Catalog> cid10CatalogProvider;

} // namespace oravela
