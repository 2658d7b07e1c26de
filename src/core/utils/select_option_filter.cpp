/*
 * Folds option texts once at construction, then answers each query by substring search over them.
 * Results are positions in the original list, so they hold only while that list keeps its order.
 */
#include "core/utils/select_option_filter.h"

#include "core/utils/search_fold.h"

#include <numeric>

namespace oravela {

SelectOptionFilter::SelectOptionFilter(const QList<AppSelectOption>& options, Fields fields)
{
    m_foldedLabels.reserve(options.size());
    for (const AppSelectOption& option : options) {
        m_foldedLabels.append(foldSearchText(option.label));
        if (fields == Fields::LabelAndSubtitle)
            m_foldedSubtitles.append(foldSearchText(option.subtitle));
    }
}

QList<int> SelectOptionFilter::matching(const QString& query) const
{
    const QString folded = foldSearchText(query.trimmed());
    QList<int> indices;
    if (folded.isEmpty()) {
        indices.resize(m_foldedLabels.size());
        std::iota(indices.begin(), indices.end(), 0);
        return indices;
    }
    for (int i = 0; i < m_foldedLabels.size(); ++i) {
        // Subtitles are either folded for every option or, with LabelOnly, not at all; the empty
        // test keeps at(i) within range.
        const bool inSubtitle = !m_foldedSubtitles.isEmpty() && m_foldedSubtitles.at(i).contains(folded);
        if (m_foldedLabels.at(i).contains(folded) || inSubtitle)
            indices.append(i);
    }
    return indices;
}

} // namespace oravela
