#pragma once

#include "core/json/json_read.h"
#include "features/stock/models/stock_ai_import.h"

#include <QFrame>

#include <functional>
#include <memory>

class QCompleter;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace oravela {

class AppTabChip;

// One invoice line under review: what was read, the item it goes to and the numbers of its stock entry.
// Typing changes the line at once; choices that move the line between groups ask the dialog to redraw.
class StockAiImportLineCard : public QFrame
{
    Q_OBJECT

public:
    struct Hooks
    {
        // A text changed: counts, summary and footer follow.
        std::function<void()> edited;
        // The line changed shape (item, validation, lot choice, deletion): the dialog redraws.
        std::function<void()> changed;
        std::function<void(int key)> createItem;
        std::function<void(int key)> scanBarcode;
    };

    StockAiImportLineCard(std::shared_ptr<StockAiImport> import, int key, const JsonList& locations, bool locked,
        Hooks hooks, QWidget* parent = nullptr);

    int key() const { return m_key; }
    // The tint, status, conversion and lot choice after an edit.
    void refresh();

    QLineEdit* itemField() const { return m_itemField; }
    QCompleter* itemCompleter() const { return m_completer; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* factorField() const { return m_factor; }
    QLineEdit* batchField() const { return m_batch; }
    QLineEdit* costField() const { return m_cost; }
    QLabel* conversionLabel() const { return m_conversion; }

private:
    StockAiImportLine& line() const;
    QWidget* buildNameCell();
    QWidget* buildItemCell();
    QWidget* buildLotChoice();
    QWidget* buildHints();
    QWidget* withUnitSuffix(QLineEdit* field);
    QLineEdit* numberField(const QString& placeholder, QString StockAiImportLine::*text, int width);
    void offerItems(const QString& query);

    std::shared_ptr<StockAiImport> m_import;
    int m_key;
    bool m_locked;
    Hooks m_hooks;
    JsonList m_options;
    QLabel* m_status = nullptr;
    QLineEdit* m_itemField = nullptr;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_optionNames = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_factor = nullptr;
    QLineEdit* m_batch = nullptr;
    QLineEdit* m_cost = nullptr;
    QLabel* m_conversion = nullptr;
    QWidget* m_conversionRow = nullptr;
    QWidget* m_lotChoice = nullptr;
};

} // namespace oravela
