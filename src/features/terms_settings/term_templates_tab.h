#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/data/record_card_content.h"

#include <QWidget>

#include <exception>

class QLabel;
class QLineEdit;

namespace oravela {

class DataCardList;
class PageScaffold;

// What the templates sub-tab loads at once.
struct TermTemplatesData
{
    JsonList templates;
    // Without the wristband layouts: a term is never printed on one.
    JsonList printTemplates;
};

// The clinic's term and contract templates: a search over name, print template and text, and delete. A
// failed first read is the page's error with a retry, never the empty list.
class TermTemplatesTab : public QWidget
{
    Q_OBJECT

public:
    explicit TermTemplatesTab(QWidget* parent = nullptr);
    ~TermTemplatesTab() override;

    void load();
    // The templates matching the search, by name.
    JsonList filteredTemplates() const;
    const LoadState<TermTemplatesData>& state() const { return m_state; }
    bool canWrite() const;
    void copyContent(const QJsonObject& record);
    void deleteTemplate(const QJsonObject& record);

private:
    QWidget* buildBody();
    RecordCardContent cardContent() const;
    QString printTemplateName(const QJsonObject& record) const;
    void loaded(std::exception_ptr error);
    void redraw();

    LoadState<TermTemplatesData> m_state;
    PageScaffold* m_scaffold = nullptr;
    QLineEdit* m_search = nullptr;
    DataCardList* m_cards = nullptr;
    QLabel* m_noMatch = nullptr;
};

} // namespace oravela
