#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppTabChip;
class SaveAction;
class StockTemplatesDialog;

// One usage template's name, supplies (picked from the stock list its opener loads) and the procedure
// categories that receive it automatically. It closes once the service took the save.
class StockTemplateEditorDialog : public AppFormDialog
{
    Q_OBJECT

public:
    StockTemplateEditorDialog(StockTemplatesDialog* owner, QJsonObject stockTemplate);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* addItemsButton() const { return m_addItems; }
    const JsonList& items() const { return m_items; }
    const QStringList& chosenCategories() const { return m_chosen; }
    void toggleCategory(const QString& id);
    void removeItem(qsizetype index);
    // Set once a save's answer was lost: the template may be stored though the editor is left.
    std::shared_ptr<const bool> answerLost() const;

private:
    QCoro::Task<> pickItems();
    QCoro::Task<> save();
    void redrawItems();
    void redrawCategories();
    void stockItemsArrived();
    // The rows and chips are drawn again after the buttons were made: they keep the place they show in.
    void orderTabStops();
    QList<QWidget*> removeButtons() const;

    QPointer<StockTemplatesDialog> m_owner;
    QJsonObject m_template;
    JsonList m_items;
    QStringList m_chosen;
    QLabel* m_error = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_addItems = nullptr;
    QWidget* m_itemRows = nullptr;
    QVBoxLayout* m_itemLayout = nullptr;
    QWidget* m_chips = nullptr;
    QList<AppTabChip*> m_chipButtons;
    QList<QWidget*> m_actionButtons;
    SaveAction* m_save = nullptr;
};

} // namespace oravela
