/*
 * Searches the CID-10 entries by code and by description in one pass over data prepared by the
 * constructor. search() folds the query the same way as the stored descriptions, sorts the matches
 * into three ranked lists and joins them. The object does not change after construction.
 */
#include "features/documents/models/cid10_index.h"

#include "core/utils/search_fold.h"

#include <QRegularExpression>

#include <algorithm>

namespace oravela {

namespace {

// One letter and up to three digits, once spaces, dots and hyphens are gone: "j06.9", "J06 9", "a".
std::optional<QString> cid10CodeForm(const QString& folded)
{
    // A query such as "gripe" fails the pattern and is searched by words only, while "a" passes
    // and is searched both ways.
    static const QRegularExpression separators(QStringLiteral("[\\s.\\-]"));
    static const QRegularExpression code(QStringLiteral("^[A-Z][0-9]{0,3}$"));
    QString form = folded;
    form.remove(separators);
    form = form.toUpper();
    return code.match(form).hasMatch() ? std::optional<QString>(form) : std::nullopt;
}

} // namespace

// The three lists are parallel: position i is the same entry in each, so they must grow together
// and keep one order.
Cid10Index::Cid10Index(Cid10Entries entries)
    : m_entries(std::move(entries))
{
    m_foldedDescriptions.reserve(m_entries.size());
    m_plainCodes.reserve(m_entries.size());
    for (const Cid10Entry& entry : std::as_const(m_entries)) {
        m_foldedDescriptions.append(foldSearchText(entry.description));
        m_plainCodes.append(QString(entry.code).remove(u'.'));
    }
}

Cid10Entries Cid10Index::search(const QString& query) const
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
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Both sides are without dots: "j06.9" becomes "J069" and finds the code "J06.9", while
        // "j06" finds every code that begins so.
        if (code && m_plainCodes.at(i).startsWith(*code)) {
            byCode.append(m_entries.at(i));
            // Code matches come first, so a full list here already fills the whole result.
            if (byCode.size() == Cid10Catalog::maxResults)
                break;
            // Skips the description test, so an entry never appears twice.
            continue;
        }
        const QString& description = m_foldedDescriptions.at(i);
        const bool all = std::all_of(
            words.cbegin(), words.cend(), [&description](const QString& word) { return description.contains(word); });
        if (!all)
            continue;
        // A full list stops growing but the loop goes on, since a later entry may still match by
        // code and rank higher.
        Cid10Entries& list = description.startsWith(words.first()) ? leading : containing;
        if (list.size() < Cid10Catalog::maxResults)
            list.append(m_entries.at(i));
    }
    Cid10Entries result = byCode + leading + containing;
    if (result.size() > Cid10Catalog::maxResults)
        result.resize(Cid10Catalog::maxResults);
    return result;
}

} // namespace oravela
