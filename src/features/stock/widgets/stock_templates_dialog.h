#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

// The clinic's usage templates: named supplies with quantities that the service adds to the activities
// using them, directly or through their categories. Lists, creates, edits, duplicates and deletes them.
class StockTemplatesDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit StockTemplatesDialog(QWidget* context);

    static QCoro::Task<> show(QWidget* context);

    const JsonList& templates() const { return m_templates; }
    // Every stock item, once loaded: the picker's list and the supplies' names.
    const std::optional<JsonList>& stockItems() const { return m_stockItems; }
    const JsonList& procedureCategories() const { return m_categories; }
    bool isLoading() const { return m_loading; }

    void load();
    void openEditor(const QJsonObject& stockTemplate);

Q_SIGNALS:
    void stockItemsLoaded();

protected:
    // A tap on a template's card opens it, as its "Editar" does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> runDelete(QString templateId);
    void redraw();
    QWidget* card(const QJsonObject& stockTemplate);
    QWidget* deleteConfirmation(const QJsonObject& stockTemplate);
    // The cards are drawn after the dialog's buttons: their buttons keep the place they show in, and a keyboard
    // that acted on a card goes on from the card drawn in its place.
    void placeKeyboard(const std::optional<QString>& actedOn);

    bool m_loading = true;
    bool m_deleting = false;
    quint64 m_loadTicket = 0;
    QString m_error;
    JsonList m_templates;
    std::optional<JsonList> m_stockItems;
    JsonList m_categories;
    std::optional<QString> m_deletePending;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_help = nullptr;
    QWidget* m_spinner = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_cards = nullptr;
    QList<QWidget*> m_actionButtons;
    // The card the keyboard acted on while all its buttons were off (a deletion on its way).
    std::optional<QString> m_keyboardCard;
};

} // namespace oravela
