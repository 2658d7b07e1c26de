#pragma once

#include "core/api/latest_value_writer.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "features/print_templates/models/print_template_list.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>

class QLabel;

namespace oravela {

class AppBadge;
class AppChipSelect;
class DataCardList;
class FilterBar;
class FoldingCard;
class EmptyState;
class ErrorState;
class LoadingState;
class PageHeader;

// Opens a template in the builder and ends when the user leaves it.
using PrintTemplateBuilderOpener = std::function<QCoro::Task<>(QString templateId)>;

// "Modelos": the clinic's document print templates with search, filters and a favourite mark, and the
// controlled-prescription copies in a folding card. With "settings.write" a user creates, edits, makes
// default, duplicates and deletes; without it a card opens the template's PDF preview.
class PrintTemplatesSection : public QWidget
{
    Q_OBJECT

public:
    explicit PrintTemplatesSection(PrintTemplateBuilderOpener opener, QWidget* parent = nullptr);
    ~PrintTemplatesSection() override;

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    JsonList templates() const { return m_templates; }
    JsonList shownTemplates() const { return filteredPrintTemplates(m_templates, m_filter); }
    bool mayChange() const;
    bool isBusy() const { return m_busy; }
    bool isWritingFavorite(const QString& id) const;
    DataCardList* cards() const { return m_cards; }
    FilterBar* filterBar() const { return m_filterBar; }
    FoldingCard* copiesCard() const { return m_copies; }

    void createAndEdit();
    void openBuilder(const QString& templateId);
    void preview(const QJsonObject& printTemplate);
    void toggleFavorite(const QJsonObject& printTemplate);
    void setDefault(const QJsonObject& printTemplate);
    void copyJson(const QJsonObject& printTemplate);
    void duplicate(const QJsonObject& printTemplate);
    void deleteTemplate(const QJsonObject& printTemplate);

private:
    QWidget* buildToolbar();
    QList<QWidget*> buildFilters();
    void loaded(std::exception_ptr error);
    void redraw();
    void rebuildHeader();
    void setBusy(bool busy);
    void setFavoriteLocally(const QString& id, bool favorite);
    LatestValueWriter<bool>& favoriteWriter(const QString& id, bool stored);
    void keepFavoritesBeingWritten();
    void runWrite(QCoro::Task<> write, const QString& context, const QString& done);
    void onAction(const QJsonObject& printTemplate, const QString& key);
    void openMenu(const QJsonObject& printTemplate);

    PrintTemplateBuilderOpener m_opener;
    LoadState<JsonList> m_state;
    JsonList m_templates;
    PrintTemplateFilter m_filter;
    FoldingCard* m_copies = nullptr;
    PageHeader* m_header = nullptr;
    LoadingState* m_loading = nullptr;
    ErrorState* m_error = nullptr;
    EmptyState* m_empty = nullptr;
    EmptyState* m_emptyFiltered = nullptr;
    FilterBar* m_filterBar = nullptr;
    QList<AppChipSelect*> m_filterChips;
    DataCardList* m_cards = nullptr;
    bool m_busy = false;
    // One writer per template whose star was toggled: quick toggles never end on a star the service lacks.
    std::map<QString, std::unique_ptr<LatestValueWriter<bool>>> m_favoriteWriters;
};

} // namespace oravela
