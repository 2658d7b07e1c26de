#pragma once

#include "core/json/json_read.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class AppSwitch;
struct ProcedureFormValues;

// The "Composição" tab: the stock items one execution consumes, with quantities and costs. Lines come from
// the stock picker; each can be stepped up or down or removed. Every change stays in the form's values
// until the form is saved.
class ProcedureCompositionPage : public QWidget
{
    Q_OBJECT

public:
    ProcedureCompositionPage(ProcedureFormValues& values, bool viewOnly, QWidget* parent = nullptr);

    void setStockItems(JsonList items);
    // The category tree, for the warning about a main category whose bookings skip the execution.
    void setCategories(JsonList categories);
    void redraw();

Q_SIGNALS:
    void changed();

private:
    QWidget* lineRow(int index, const QJsonObject& line);
    void setQuantity(int index, double quantity);
    void removeLine(int index);
    void pickFromStock();
    void edited();
    void buildDosage(QVBoxLayout* column);
    void showDosage();

    ProcedureFormValues& m_values;
    bool m_viewOnly;
    JsonList m_items;
    JsonList m_categories;
    QWidget* m_warning = nullptr;
    QLabel* m_warningText = nullptr;
    QWidget* m_sort = nullptr;
    QVBoxLayout* m_lines = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_failure = nullptr;
    QWidget* m_add = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    AppSwitch* m_trackDosage = nullptr;
    QWidget* m_trackRow = nullptr;
    AppSelectField* m_dosageItem = nullptr;
    QLineEdit* m_dosageIncrement = nullptr;
};

} // namespace oravela
