#include "features/documents/models/cid10_catalog.h"

#include "core/api/request_failure.h"
#include "core/utils/search_fold.h"

#include <QFile>
#include <QRegularExpression>

namespace oravela {

namespace {

// One letter and up to three digits, once spaces, dots and hyphens are gone: "j06.9", "J06 9", "a".
std::optional<QString> cid10CodeForm(const QString& folded)
{
    static const QRegularExpression separators(QStringLiteral("[\\s.\\-]"));
    static const QRegularExpression code(QStringLiteral("^[A-Z][0-9]{0,3}$"));
    QString form = folded;
    form.remove(separators);
    form = form.toUpper();
    return code.match(form).hasMatch() ? std::optional<QString>(form) : std::nullopt;
}

} // namespace

Cid10Catalog::Cid10Catalog(QString assetPath)
    : m_assetPath(std::move(assetPath))
{
}

QCoro::Task<std::shared_ptr<const Cid10Entries>> Cid10Catalog::load()
{
    if (m_entries)
        co_return m_entries;
    QFile file(m_assetPath);
    if (!file.open(QIODevice::ReadOnly))
        throw PlainFailure(QStringLiteral("A tabela CID-10 não abriu."));
    auto entries = std::make_shared<const Cid10Entries>(parse(QString::fromUtf8(file.readAll())));
    m_entries = entries;
    co_return entries;
}

Cid10Entries Cid10Catalog::parse(const QString& text)
{
    Cid10Entries entries;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0)
            continue;
        entries.append(Cid10Entry { line.left(tab).toString(), line.mid(tab + 1).toString() });
    }
    return entries;
}

Cid10Entries Cid10Catalog::search(const Cid10Entries& catalogue, const QString& query)
{
    const QString folded = foldSearchText(query.trimmed());
    if (folded.isEmpty())
        return {};
    const std::optional<QString> code = cid10CodeForm(folded);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = folded.split(blanks, Qt::SkipEmptyParts);
    Cid10Entries byCode;
    Cid10Entries leading;
    Cid10Entries containing;
    for (const Cid10Entry& entry : catalogue) {
        if (code && QString(entry.code).remove(u'.').startsWith(*code)) {
            byCode.append(entry);
            continue;
        }
        const QString description = foldSearchText(entry.description);
        const bool all = std::all_of(
            words.cbegin(), words.cend(), [&description](const QString& word) { return description.contains(word); });
        if (!all)
            continue;
        (description.startsWith(words.first()) ? leading : containing).append(entry);
    }
    Cid10Entries result = byCode + leading + containing;
    if (result.size() > maxResults)
        result.resize(maxResults);
    return result;
}

QString Cid10Catalog::insertionText(const Cid10Entry& entry, const QString& linePrefix)
{
    const QString text = entry.code + QStringLiteral(" – ") + entry.description;
    static const QRegularExpression announced(
        QStringLiteral("CID(-?10)?\\s*:?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    if (!announced.match(linePrefix).hasMatch())
        return QStringLiteral("CID-10: ") + text;
    return linePrefix.endsWith(u' ') ? text : u' ' + text;
}

const Provider<Cid10Catalog> cid10CatalogProvider { "cid10CatalogProvider",
    [](ProviderScope&) { return std::make_unique<Cid10Catalog>(QStringLiteral(":/cid10.txt")); } };

} // namespace oravela
