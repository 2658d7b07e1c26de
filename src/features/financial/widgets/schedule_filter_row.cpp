/*
 * Fills the schedule's choice filters and lays out the row that holds them under the table's
 * titles. The free functions build a list of options led by the "all" entry and pass it to
 * applyScheduleChoices(), which remembers in a dynamic property of the field what it was last
 * given. The row fills methods and statuses once, and showFilters() then brings its fields in line
 * with the filters it receives. Typing in the search box and clicking the clear button go out as
 * signals, while the choice fields are handed out through accessors for their holder to connect.
 */
#include "features/financial/widgets/schedule_filter_row.h"

#include "core/theme/app_colors.h"
#include "core/utils/payment_methods.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace oravela {

namespace {

// The "all" option carries a null value, which scheduleFilterValue() reads back as no filter.
QList<AppSelectOption> scheduleChoices(const QString& allLabel, const QList<AppSelectOption>& options)
{
    QList<AppSelectOption> all { labeledValueOption(allLabel, QVariant()) };
    all.append(options);
    return all;
}

QString scheduleAllLabel(const AppSelectField* field) { return field->property("allLabel").toString(); }

void showScheduleChoice(AppSelectField* field, const std::optional<QString>& value)
{
    // No filter becomes a null variant, the value of the "all" option, so clearing a filter
    // selects that first entry.
    const QVariant wanted = value ? QVariant(*value) : QVariant();
    if (!sameOptionValue(field->value(), wanted))
        field->setValue(wanted);
}

// The table refreshes its filters on every keystroke: a field takes new options only when they changed, so
// its shown choice is not built again each time.
void applyScheduleChoices(
    AppSelectField* field, const QList<AppSelectOption>& options, const std::optional<QString>& value)
{
    // Values and labels are joined with a control character that names do not normally contain.
    // Without a separator, "ab" and "c" would give the same text as "a" and "bc", and a changed
    // list could pass for the old one.
    QStringList signature;
    for (const AppSelectOption& option : options)
        signature << option.value.toString() << option.label;
    const QString joined = signature.join(QChar(0x1f));
    // The count is compared too, because the property only tells what this function set last: a
    // list replaced elsewhere by one of another length is noticed and set again.
    if (field->property("choices").toString() != joined || field->options().size() != options.size()) {
        field->setProperty("choices", joined);
        field->setOptions(options);
    }
    // Comes after the options, so that a value found only in the new list can be selected.
    showScheduleChoice(field, value);
}

} // namespace

AppSelectField* makeScheduleFilterField(const QString& allLabel, QWidget* parent)
{
    auto* field = new AppSelectField(QString(), parent);
    // Kept on the field itself, so the functions that rebuild its options later can put the same
    // "all" label first without being given it again.
    field->setProperty("allLabel", allLabel);
    field->setPlaceholder(allLabel);
    // The "all" option leads every list and does not count towards the searchable menu.
    field->setSearchableFrom(AppSelectField::searchableFrom + 1);
    return field;
}

void showSchedulePersonChoices(AppSelectField* field, const QStringList& people, const std::optional<QString>& value)
{
    QList<AppSelectOption> options;
    // The name is both value and label, so two people with the same name cannot be told apart by
    // this filter.
    for (const QString& person : people)
        options.append(labeledValueOption(person, person));
    applyScheduleChoices(field, scheduleChoices(scheduleAllLabel(field), options), value);
}

void showScheduleCategoryChoices(
    AppSelectField* field, const ScheduleFilterChoices& choices, const std::optional<QString>& value)
{
    QList<AppSelectOption> options;
    // A category is matched by its id written as text. One without a name is still listed, under a
    // dash, so it can be chosen.
    for (const QJsonObject& category : choices.categories) {
        const QString name = readText(category, u"name");
        options.append(labeledValueOption(
            name.isEmpty() ? QStringLiteral("—") : name, jsonIdAsString(category.value(u"id")).value_or(QString())));
    }
    // The page's manage entry stays the same while the table lives; it is set again only when it comes or goes.
    if (field->property("hasManage").toBool() != choices.categoryManage.has_value()) {
        field->setProperty("hasManage", choices.categoryManage.has_value());
        field->setManage(choices.categoryManage);
    }
    applyScheduleChoices(field, scheduleChoices(scheduleAllLabel(field), options), value);
}

void showScheduleMethodChoices(AppSelectField* field, const std::optional<QString>& value)
{
    QList<AppSelectOption> options;
    // The filter holds the method's key, and the label is only for show.
    for (const PaymentMethod& method : paymentMethods(PaymentMethodSet::all))
        options.append(labeledValueOption(method.label, method.key));
    applyScheduleChoices(field, scheduleChoices(scheduleAllLabel(field), options), value);
}

void showScheduleStatusChoices(AppSelectField* field, const std::optional<QString>& value)
{
    QList<AppSelectOption> options;
    // Unlike the methods, a status is filtered by its label; the export later translates that
    // label with scheduleColumnStatusToApi().
    for (const QString& label : financialStatusLabels())
        options.append(labeledValueOption(label, label));
    applyScheduleChoices(field, scheduleChoices(scheduleAllLabel(field), options), value);
}

// Undoes the mapping of showScheduleChoice(): the null value of the "all" option becomes an empty
// optional, and other values become text.
std::optional<QString> scheduleFilterValue(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

// Members are built in the order of their declaration, so m_clearCell must stay declared before
// m_clear, which takes it as its parent.
ScheduleFilterRow::ScheduleFilterRow(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_selectCell(new QWidget(this))
    , m_dueCell(new QWidget(this))
    , m_person(makeScheduleFilterField(QStringLiteral("Todos"), this))
    , m_category(makeScheduleFilterField(QStringLiteral("Todas"), this))
    , m_search(new QLineEdit(this))
    , m_method(makeScheduleFilterField(QStringLiteral("Todas"), this))
    , m_amountCell(new QWidget(this))
    , m_status(makeScheduleFilterField(QStringLiteral("Todos"), this))
    , m_clearCell(new QWidget(this))
    , m_clear(new AppIconButton(AppIconKind::filterOff, QStringLiteral("Limpar filtros"), m_clearCell, 18, 32))
{
    setObjectName(QStringLiteral("scheduleFilterRow"));
    m_layout->setContentsMargins(0, 6, 0, 6);
    m_layout->setSpacing(0);
    m_person->setObjectName(QStringLiteral("scheduleFilterPerson"));
    m_category->setObjectName(QStringLiteral("scheduleFilterCategory"));
    m_method->setObjectName(QStringLiteral("scheduleFilterMethod"));
    m_status->setObjectName(QStringLiteral("scheduleFilterStatus"));
    m_search->setObjectName(QStringLiteral("scheduleSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar descrição"));
    m_search->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
    m_clear->setObjectName(QStringLiteral("scheduleClearFilters"));
    auto* clearLayout = new QHBoxLayout(m_clearCell);
    clearLayout->setContentsMargins(0, 0, 8, 0);
    clearLayout->addStretch(1);
    clearLayout->addWidget(m_clear);
    // This order is the order of the columns from left to right and has to match the titles of
    // ScheduleHeaderRow. The selection, due date and amount cells stay empty and only hold the
    // place of columns without a filter here.
    for (QWidget* cell : { m_selectCell, m_dueCell, static_cast<QWidget*>(m_person), static_cast<QWidget*>(m_category),
             static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_method), m_amountCell,
             static_cast<QWidget*>(m_status), m_clearCell }) {
        cell->setContentsMargins(4, 0, 4, 0);
        m_layout->addWidget(cell);
    }
    m_layout->addStretch(1);
    // Methods and statuses never change: their options are set once, and each refresh only picks the choice.
    showScheduleMethodChoices(m_method, std::nullopt);
    showScheduleStatusChoices(m_status, std::nullopt);

    // textEdited is sent for the user's typing but not for setText(), so the text written by
    // showFilters() does not come back as a new search.
    connect(m_search, &QLineEdit::textEdited, this, &ScheduleFilterRow::searchEdited);
    connect(m_clear, &AppIconButton::clicked, this, &ScheduleFilterRow::clearClicked);
}

void ScheduleFilterRow::paintEvent(QPaintEvent*)
{
    // Read when painting, so the tint follows a change of theme.
    QColor tint = appColors().borderSoft;
    tint.setAlphaF(0.3f);
    QPainter(this).fillRect(rect(), tint);
}

void ScheduleFilterRow::setWidths(const ScheduleColumnWidths& widths)
{
    m_selectCell->setFixedWidth(widths.select);
    // A width of 0 means there is no selection column; hiding the cell takes it out of the layout.
    m_selectCell->setVisible(widths.select > 0);
    m_dueCell->setFixedWidth(widths.due);
    m_person->setFixedWidth(widths.person);
    m_category->setFixedWidth(widths.category);
    // The search box sits under the description column and takes its width.
    m_search->setFixedWidth(widths.description);
    m_method->setFixedWidth(widths.method);
    m_amountCell->setFixedWidth(widths.amount);
    m_status->setFixedWidth(widths.status);
    m_clearCell->setFixedWidth(widths.actions);
}

void ScheduleFilterRow::showFilters(const ScheduleFilters& filters, const ScheduleFilterChoices& choices)
{
    showSchedulePersonChoices(m_person, choices.people, filters.person);
    showScheduleCategoryChoices(m_category, choices, filters.categoryId);
    // Only the choice is set here; the options stay as the constructor left them.
    showScheduleChoice(m_method, filters.paymentMethod);
    showScheduleChoice(m_status, filters.statusLabel);
    // Compared without outer spaces, so typing is not disturbed: with "luz " in the box and "luz"
    // in the filter nothing is written, and the trailing space and the cursor stay where they are.
    if (m_search->text().trimmed() != filters.search)
        m_search->setText(filters.search);
    // The button keeps its room when hidden, so the row does not move.
    m_clear->setVisible(filters.any());
}

} // namespace oravela

#include "moc_schedule_filter_row.cpp"
