#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

namespace oravela {

class AppSelectField;
struct PlanRevenueForm;

// One item of the plan's composition: a service (filtered by category and subcategory), a category, or an
// item taken from a template, with its quantity, frequency, unit value and duration. It edits the form's
// item in place; `edited` follows a value, `restructured` a change that redraws the composition (a new mode
// or filter), `removeRequested` the delete button.
class PlanItemCard : public QFrame
{
    Q_OBJECT

public:
    PlanItemCard(PlanRevenueForm* form, int index, QWidget* parent = nullptr);

    // Shows the item as the form holds it now.
    void refresh();

    AppSelectField* modeField() const { return m_mode; }
    AppSelectField* categoryFilterField() const { return m_svcCategory; }
    AppSelectField* subcategoryFilterField() const { return m_svcSubcategory; }
    AppSelectField* serviceField() const { return m_service; }
    AppSelectField* categoryField() const { return m_category; }
    AppSelectField* subcategoryField() const { return m_subcategory; }
    QLineEdit* quantityField() const { return m_quantity; }
    AppSelectField* frequencyField() const { return m_frequency; }
    QLineEdit* unitValueField() const { return m_unitValue; }
    QLineEdit* durationField() const { return m_duration; }
    QLabel* summaryLabel() const { return m_summary; }

Q_SIGNALS:
    void edited();
    void restructured();
    void removeRequested(int index);

private:
    QWidget* buildServiceFields();
    QWidget* buildCategoryFields();
    QWidget* buildQuantityRow();
    void refreshOptions();

    PlanRevenueForm* m_form;
    int m_index;
    AppSelectField* m_mode = nullptr;
    QWidget* m_serviceFields = nullptr;
    QWidget* m_categoryFields = nullptr;
    AppSelectField* m_svcCategory = nullptr;
    AppSelectField* m_svcSubcategory = nullptr;
    AppSelectField* m_service = nullptr;
    AppSelectField* m_category = nullptr;
    AppSelectField* m_subcategory = nullptr;
    QLineEdit* m_quantity = nullptr;
    AppSelectField* m_frequency = nullptr;
    QLineEdit* m_unitValue = nullptr;
    QLineEdit* m_duration = nullptr;
    QLabel* m_summary = nullptr;
};

} // namespace oravela
