#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/data/record_card_content.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace oravela {

class AppBadge;
class AppCreateButton;
class AppSelectField;
class DataCardList;
class PageScaffold;

// What the templates sub-tab loads at once.
struct TermTemplatesData
{
    JsonList templates;
    // Without the wristband layouts: a term is never printed on one.
    JsonList printTemplates;
    JsonList members;
    JsonList procedures;
};

// The clinic's term and contract templates: a search over name, print template and text, a print-template
// filter, the editor for new and stored templates, their print preview, copies and delete. A failed first
// read is the page's error with a retry, never the empty list.
class TermTemplatesTab : public QWidget
{
    Q_OBJECT

public:
    explicit TermTemplatesTab(QWidget* parent = nullptr);
    ~TermTemplatesTab() override;

    void load();
    // The value of the print filter for templates without a print template.
    static inline const QString withoutPrintTemplate = QStringLiteral("__none__");

    // The templates matching the search and the print filter, by name.
    JsonList filteredTemplates() const;
    bool hasActiveFilters() const;
    void clearFilters();
    bool isBusy() const { return m_busy; }
    const LoadState<TermTemplatesData>& state() const { return m_state; }
    bool canWrite() const;
    void copyContent(const QJsonObject& record);
    void deleteTemplate(const QJsonObject& record);
    void openEditor(const std::optional<QJsonObject>& record);
    void previewTemplate(const QJsonObject& record);
    void duplicateTemplate(const QJsonObject& record);
    // The print settings in the manage dialog; the tab reads again once it closed.
    QCoro::Task<> runPrintTemplatesManager();

private:
    QWidget* buildBody();
    QWidget* buildFilters(QWidget* parent);
    void refreshPrintFilter();
    void setBusy(bool busy);
    void runCardAction(const QJsonObject& record, const QString& key);
    RecordCardContent cardContent() const;
    QString printTemplateName(const QJsonObject& record) const;
    void loaded(std::exception_ptr error);
    void redraw();

    LoadState<TermTemplatesData> m_state;
    bool m_busy = false;
    RetriedWrite<QJsonObject> m_duplicates;
    bool m_editorOpen = false;
    QProgressBar* m_progress = nullptr;
    PageScaffold* m_scaffold = nullptr;
    AppCreateButton* m_create = nullptr;
    AppBadge* m_count = nullptr;
    QLineEdit* m_search = nullptr;
    AppSelectField* m_printFilter = nullptr;
    QPushButton* m_clearFilters = nullptr;
    DataCardList* m_cards = nullptr;
    QLabel* m_noMatch = nullptr;
};

} // namespace oravela
