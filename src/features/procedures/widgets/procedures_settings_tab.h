#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/data/inline_price_cell.h"
#include "features/procedures/models/procedure_catalogue_rules.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <tuple>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace oravela {

class AppChipSelect;
class AppMultiChipSelect;
class DataCardList;
class DataTable;
class EmptyState;
struct RecordAction;
class PageScaffold;
class RangePager;

// What the catalogue holds: the procedures as the service searched them, and the category tree.
struct ProcedureCatalogue
{
    JsonList procedures;
    JsonList categories;
};

// What the catalogue opens once its first load has ended.
struct ProceduresTabInputs
{
    std::optional<QString> procedureId;
    bool editable = false;
    std::optional<QString> newLabel;
};

// The clinic's procedures ("atividades"), active and inactive: searched on the service, filtered by status,
// category and subcategory, sorted by column; prices edited in the row, status switched from its badge,
// duplicated, deleted one by one or several at once, and opened in the procedure form.
class ProceduresSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit ProceduresSettingsTab(ProceduresTabInputs inputs = {}, QWidget* parent = nullptr);
    ~ProceduresSettingsTab() override;

    const LoadState<ProcedureCatalogue>& state() const { return m_state; }
    // What passes the filters, in the order chosen (worked out when first asked); the table shows one page of it.
    const JsonList& displayedProcedures() const;
    // The ticked ids, those the filters hide included.
    const QSet<QString>& selectedIds() const { return m_selected; }
    bool canEdit() const;
    bool canDelete() const;
    // Below 600 wide the procedures are cards instead of the table.
    bool compact() const;

    void load(bool withCategories = true, bool keepPage = false);
    void openForm(const std::optional<QJsonObject>& existing, bool viewOnly, const QString& initialLabel = {});
    // `place`: where the row's field goes, for bringing it back with the typed text after a failed save.
    void savePrice(
        const QJsonObject& procedure, std::optional<qint64> cents, QString typed, InlinePriceCell::Place place);
    void toggleStatus(const QJsonObject& procedure);
    void duplicate(const QJsonObject& procedure);
    void deleteOne(const QJsonObject& procedure);
    void deleteSelected();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildCards();
    QList<RecordAction> rowActions() const;
    void rowAction(const QJsonObject& procedure, const QString& key);
    void showLayout();
    QWidget* buildFilters(QWidget* parent);
    QWidget* buildSelectionBar(QWidget* parent);
    // The catalogue asked for with the search as typed (none before the tab is made), and shown as it comes.
    QCoro::Task<ProcedureCatalogue> catalogueRequest(bool withCategories);
    void showCatalogue(QCoro::Task<ProcedureCatalogue> catalogue);
    void loaded(std::exception_ptr error);
    void redraw();
    void refreshDisplayed();
    JsonList shownPage() const;
    void rebuildHeader();
    void rebuildEmptyState();
    void applyColumns();
    void showRows();
    void showSelection();
    InlinePriceCell* openPriceEditor(
        const QJsonObject& procedure, InlinePriceCell::Place place, bool takeKeyboard = true);
    void manageCategories();
    void openInitialOnce();
    void setBusy(bool busy);
    void reloadKeepingPlace();
    void reloadIfUnknown(std::exception_ptr error);
    void sortBy(const QString& columnKey);
    void goToPage(int page);
    void toggleChecked(const QJsonObject& procedure);
    void toggleAll();
    void repaintRows();
    QColor dotColor(const QJsonObject& procedure) const;

    ProceduresTabInputs m_inputs;
    LoadState<ProcedureCatalogue> m_state;
    ProcedureFilters m_filters;
    QString m_sortKey = QStringLiteral("label");
    bool m_ascending = true;
    // Kept as set by the user; the page drawn is held within the pages there are.
    int m_page = 1;
    QSet<QString> m_selected;
    // The procedures that pass the filters, in the answer's order, and sorted: worked out again when what they
    // come from changed, the whole order only once something needs more than the first page.
    JsonList m_filtered;
    mutable std::optional<JsonList> m_displayed;
    mutable std::optional<JsonList> m_firstPage;
    std::optional<ProcedureDisplayInputs> m_displayedFrom;
    bool m_busy = false;
    bool m_initialDone = false;
    PageScaffold* m_scaffold = nullptr;
    QLineEdit* m_search = nullptr;
    QTimer* m_searchTimer = nullptr;
    AppMultiChipSelect* m_categoryChip = nullptr;
    AppMultiChipSelect* m_subcategoryChip = nullptr;
    AppChipSelect* m_statusChip = nullptr;
    QPushButton* m_clearFilters = nullptr;
    QWidget* m_selectionBar = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QPushButton* m_deleteSelected = nullptr;
    DataTable* m_table = nullptr;
    // Made when the tab is first narrow.
    DataCardList* m_cards = nullptr;
    std::optional<bool> m_shownCompact;
    std::optional<bool> m_shownFilteredNone;
    EmptyState* m_filteredEmpty = nullptr;
    QPointer<QWidget> m_emptyCreate;
    RangePager* m_pager = nullptr;
    QPointer<InlinePriceCell> m_priceEditor;
    // The price saves started per procedure: only the latest one's answer is written into the row.
    QHash<QString, int> m_priceSaves;
    std::optional<std::pair<bool, bool>> m_shownRights;
    // What the header shows: may edit, busy, procedures held, displayed under filters (-1 without).
    using HeaderLook = std::tuple<bool, bool, qsizetype, qsizetype>;
    std::optional<HeaderLook> m_shownHeader;
    // The records whose deletion is asked or on its way: pressing it again meanwhile does nothing.
    QSet<QString> m_deleting;
};

} // namespace oravela
