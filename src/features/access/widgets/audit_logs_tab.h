#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"

#include <QJsonObject>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace oravela {

class AccessPager;
class AppTabChip;
class DataCardList;
class Debouncer;
class PageBody;

// "Auditoria": the clinic's audit log, twenty actions a page, searched by text, limited to a period or to
// the actions done despite a warning. Every change of the filters starts again at page 1; an answer to an
// older request is dropped.
class AuditLogsTab : public QWidget
{
    Q_OBJECT

public:
    explicit AuditLogsTab(QWidget* parent = nullptr);
    ~AuditLogsTab() override;

    void load(qint64 page = 1);
    const LoadState<QJsonObject>& state() const { return m_state; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* rangeButton() const { return m_rangeButton; }
    AppTabChip* warningsButton() const { return m_warnings; }
    QPushButton* clearButton() const { return m_clear; }
    DataCardList* list() const { return m_list; }
    AccessPager* pager() const { return m_pager; }
    PageBody* body() const { return m_body; }
    void setRange(std::optional<DateRange> range);
    // The boxes above the log that open each member's activity dashboard (they do not filter the log).
    void setMembers(const JsonList& members);
    QWidget* memberStrip() const { return m_strip; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildFilters();
    void buildMemberStrip();
    void pickRange();
    void clearFilters();
    void showState();
    bool hasFilters() const;

    LoadState<QJsonObject> m_state;
    QString m_appliedSearch;
    std::optional<DateRange> m_range;
    qint64 m_requestedPage = 1;
    bool m_started = false;
    std::unique_ptr<Debouncer> m_debouncer;
    QLineEdit* m_search = nullptr;
    QPushButton* m_rangeButton = nullptr;
    AppTabChip* m_warnings = nullptr;
    QPushButton* m_clear = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_strip = nullptr;
    QWidget* m_stripDivider = nullptr;
    JsonList m_members;
    bool m_stripStale = false;
    PageBody* m_body;
    DataCardList* m_list;
    AccessPager* m_pager;
};

} // namespace oravela
