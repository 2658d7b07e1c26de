#pragma once

#include "core/widgets/navigation/filter_bar.h"

#include <optional>

namespace oravela {

class AppChipSelect;

// The search by document title and the status filter of the signature lists: the text applies on Enter
// or after a pause, trimmed, and only when it changed; the status applies at once.
class SignatureFilterBar : public FilterBar
{
    Q_OBJECT

public:
    explicit SignatureFilterBar(QWidget* parent = nullptr);

    const QString& search() const { return m_search; }
    const std::optional<QString>& status() const { return m_status; }
    bool hasActiveFilters() const { return !m_search.isEmpty() || m_status.has_value(); }
    AppChipSelect* statusChip() const { return m_statusChip; }

Q_SIGNALS:
    // The applied search or status changed: the list loads again.
    void filtersChanged();

private:
    void applySearch(const QString& text);
    void clearAll();

    QString m_search;
    std::optional<QString> m_status;
    AppChipSelect* m_statusChip;
};

} // namespace oravela
