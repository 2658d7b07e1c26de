#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"
#include "features/financial/models/financial_schedule_rules.h"
#include "features/financial/models/schedule_row_view.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLineEdit;

namespace oravela {

class AppIconButton;
class AppSelectField;

// The choices of the schedule's four column filters, each led by its "all" option.
struct ScheduleFilterChoices
{
    QStringList people;
    JsonList categories;
    std::optional<AppSelectManage> categoryManage;
};

// The four choice filters of a filter row or of the compact filters dialog.
struct ScheduleChoiceFields
{
    AppSelectField* person;
    AppSelectField* category;
    AppSelectField* method;
    AppSelectField* status;
};

// One choice filter: a drop-down, or the searchable menu from eight options or with a manage entry; its
// first option (no value) is `allLabel`.
AppSelectField* makeScheduleFilterField(const QString& allLabel, QWidget* parent);
void showSchedulePersonChoices(AppSelectField* field, const QStringList& people, const std::optional<QString>& value);
void showScheduleCategoryChoices(
    AppSelectField* field, const ScheduleFilterChoices& choices, const std::optional<QString>& value);
void showScheduleMethodChoices(AppSelectField* field, const std::optional<QString>& value);
void showScheduleStatusChoices(AppSelectField* field, const std::optional<QString>& value);
std::optional<QString> scheduleFilterValue(const QVariant& value);

// The filter row under the wide table's titles: person, category, the description search, method and
// status, aligned with their columns, and "Limpar filtros" while any filter is on.
class ScheduleFilterRow : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduleFilterRow(QWidget* parent = nullptr);

    void setWidths(const ScheduleColumnWidths& widths);
    void showFilters(const ScheduleFilters& filters, const ScheduleFilterChoices& choices);
    QLineEdit* searchBox() const { return m_search; }
    AppSelectField* personField() const { return m_person; }
    AppSelectField* categoryField() const { return m_category; }
    AppSelectField* methodField() const { return m_method; }
    AppSelectField* statusField() const { return m_status; }
    ScheduleChoiceFields choiceFields() const { return { m_person, m_category, m_method, m_status }; }
    AppIconButton* clearButton() const { return m_clear; }

Q_SIGNALS:
    void searchEdited(const QString& text);
    void clearClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_layout;
    QWidget* m_selectCell;
    QWidget* m_dueCell;
    AppSelectField* m_person;
    AppSelectField* m_category;
    QLineEdit* m_search;
    AppSelectField* m_method;
    QWidget* m_amountCell;
    AppSelectField* m_status;
    QWidget* m_clearCell;
    AppIconButton* m_clear;
};

} // namespace oravela
