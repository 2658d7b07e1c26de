/*
 * Keeps the applied search and status, and turns the base bar's signals and the chip's changes
 * into one filtersChanged(). Each path updates the fields first, then tells the base bar whether a
 * filter is active, and emits last, so a listener that reads search() and status() gets the new
 * values.
 */
#include "features/signatures/widgets/signature_filter_bar.h"

#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/select/app_chip_select.h"

namespace oravela {

SignatureFilterBar::SignatureFilterBar(QWidget* parent)
    : FilterBar(QStringLiteral("Buscar"), QStringLiteral("Título do documento"), parent)
    , m_statusChip(new AppChipSelect(QStringLiteral("Status")))
{
    setObjectName(QStringLiteral("signatureFilterBar"));
    m_statusChip->setObjectName(QStringLiteral("signatureStatusFilter"));
    m_statusChip->setOptions(
        { { QVariant(), QStringLiteral("Todos") }, { QStringLiteral("pending"), QStringLiteral("Pendente") },
            { QStringLiteral("signed"), QStringLiteral("Assinado") } });
    m_statusChip->setLabelWhenEmpty(true);
    setFilters({ m_statusChip });
    setClearFiltersEnabled(true);
    connect(this, &FilterBar::searchRequested, this, &SignatureFilterBar::applySearch);
    connect(this, &FilterBar::submitted, this, &SignatureFilterBar::applySearch);
    // Clears the text alone and leaves the status as it is, which is why the active state is
    // worked out again instead of set to false.
    connect(this, &FilterBar::clearRequested, this, [this] {
        clearSearch();
        m_search.clear();
        setHasActiveFilters(hasActiveFilters());
        emit filtersChanged();
    });
    connect(this, &FilterBar::clearFiltersRequested, this, &SignatureFilterBar::clearAll);
    connect(m_statusChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_status = value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional(value.toString());
        setHasActiveFilters(hasActiveFilters());
        emit filtersChanged();
    });
}

void SignatureFilterBar::applySearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Both the pause and Enter arrive here, so the same text coming twice reloads once; " termo "
    // after "termo" also changes nothing.
    if (trimmed == m_search)
        return;
    m_search = trimmed;
    setHasActiveFilters(hasActiveFilters());
    emit filtersChanged();
}

void SignatureFilterBar::clearAll()
{
    clearSearch();
    m_search.clear();
    m_status.reset();
    m_statusChip->setValue(QVariant());
    setHasActiveFilters(false);
    emit filtersChanged();
}

} // namespace oravela

#include "moc_signature_filter_bar.cpp"
