/*
 * Reads the CID-10 table into an index kept for later calls, and writes a chosen entry as text for
 * a document. load() goes from file to parse() to Cid10Index, and stores the result only once all
 * of that has succeeded.
 */
#include "features/documents/models/cid10_catalog.h"

#include "core/api/request_failure.h"
#include "features/documents/models/cid10_index.h"

#include <QFile>
#include <QRegularExpression>

namespace oravela {

Cid10Catalog::Cid10Catalog(QString assetPath)
    : m_assetPath(std::move(assetPath))
{
}

QCoro::Task<std::shared_ptr<const Cid10Index>> Cid10Catalog::load()
{
    // Nothing in this body awaits, so the first call reads and indexes the whole file before
    // returning to its caller.
    if (m_index)
        co_return m_index;
    QFile file(m_assetPath);
    if (!file.open(QIODevice::ReadOnly))
        throw PlainFailure(QStringLiteral("A tabela CID-10 não abriu."));
    auto index = std::make_shared<const Cid10Index>(parse(QString::fromUtf8(file.readAll())));
    m_index = index;
    co_return index;
}

Cid10Entries Cid10Catalog::parse(const QString& text)
{
    Cid10Entries entries;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // Covers both no tab (-1) and a tab in first place (0), which would give an empty code.
        if (tab <= 0)
            continue;
        entries.append(Cid10Entry { line.left(tab).toString(), line.mid(tab + 1).toString() });
    }
    return entries;
}

Cid10Entries Cid10Catalog::search(const Cid10Entries& catalogue, const QString& query)
{
    // Indexes the whole list on each call; for repeated searches use the index from load().
    return Cid10Index(catalogue).search(query);
}

QString Cid10Catalog::insertionText(const Cid10Entry& entry, const QString& linePrefix)
{
    const QString text = entry.code + QStringLiteral(" – ") + entry.description;
    static const QRegularExpression announced(
        QStringLiteral("CID(-?10)?\\s*:?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    // The announcement must end the prefix: after "CID-10: J06.9, " a second entry is announced
    // again.
    if (!announced.match(linePrefix).hasMatch())
        return QStringLiteral("CID-10: ") + text;
    // After "CID:" a space is added first; after "CID: " the entry follows directly.
    return linePrefix.endsWith(u' ') ? text : u' ' + text;
}

const Provider<Cid10Catalog> cid10CatalogProvider { "cid10CatalogProvider",
    [](ProviderScope&) { return std::make_unique<Cid10Catalog>(QStringLiteral(":/cid10.txt")); } };

} // namespace oravela
