#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class AppSwitch;
class AppSwitchRow;
struct ProcedureFormValues;
struct ProcedureKitCardMemory;

// What a new stock item is registered with from the picker.
struct StockItemChoices
{
    JsonList categories;
    JsonList units;
    JsonList locations;
};

// The "Composição" tab: the stock items one execution consumes, with quantities and costs. Lines come from
// the stock picker (which may register a new item) or a usage template; each can be stepped, typed or
// removed, and a kit opens to show what it is made of. Every change stays in the form's values until the
// form is saved.
class ProcedureCompositionPage : public QWidget
{
    Q_OBJECT

public:
    ProcedureCompositionPage(ProcedureFormValues& values, bool viewOnly, QWidget* parent = nullptr);
    ~ProcedureCompositionPage() override;

    void setStockItems(JsonList items);
    void setStockChoices(StockItemChoices choices);
    // The category tree, for the warning about a main category whose bookings skip the execution.
    void setCategories(JsonList categories);
    void redraw();

    QPushButton* addButton() const { return m_add; }
    QPushButton* templateButton() const { return m_useTemplate; }
    const JsonList& stockItems() const { return m_items; }

Q_SIGNALS:
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildButtons(QVBoxLayout* column);
    QWidget* lineRow(int index, const QJsonObject& line);
    QWidget* kitRow(int index, const QJsonObject& line);
    QWidget* lineActions(int index, double quantity, QWidget* parent);
    void setQuantity(int index, double quantity);
    void typeQuantity(int index, const QString& text);
    void removeLine(int index);
    void pickFromStock();
    QCoro::Task<std::optional<JsonList>> createStockItem();
    QCoro::Task<> useTemplate();
    void removeTemplate(const QString& templateId);
    void showTemplates();
    void edited();
    void buildDosage(QVBoxLayout* column);
    void showDosage();
    void showTotal();
    void labelButtons();

    ProcedureFormValues& m_values;
    bool m_viewOnly;
    JsonList m_items;
    JsonList m_categories;
    StockItemChoices m_choices;
    // The open or closed state of each kit line's card, kept across redraws.
    QHash<QString, std::shared_ptr<ProcedureKitCardMemory>> m_kitCards;
    // What was typed in a line's quantity, kept while it reads as the line's quantity ("1," stays "1,").
    QHash<int, QString> m_typed;
    QList<QLabel*> m_subtitles;
    QWidget* m_warning = nullptr;
    QLabel* m_warningText = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_useTemplate = nullptr;
    // A template is being read or chosen: a second click would offer the one just pulled in again.
    bool m_choosingTemplate = false;
    QWidget* m_sort = nullptr;
    QWidget* m_templates = nullptr;
    QVBoxLayout* m_lines = nullptr;
    QWidget* m_totalRow = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_failure = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    AppSwitch* m_trackDosage = nullptr;
    AppSwitchRow* m_trackRow = nullptr;
    AppSelectField* m_dosageItem = nullptr;
    QLineEdit* m_dosageIncrement = nullptr;
};

} // namespace oravela
