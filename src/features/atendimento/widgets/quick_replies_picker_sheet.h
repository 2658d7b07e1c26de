#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QStandardItemModel;

namespace oravela {

// The ready messages to pick one from, with a search over their titles, texts and categories (accents and
// case aside). A pick closes the sheet first and then tells `picked`; without ready messages it offers to
// create one.
class QuickRepliesPickerSheet : public AppDialog
{
    Q_OBJECT

public:
    QuickRepliesPickerSheet(JsonList items, QWidget* parent);

    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    JsonList visibleItems() const;

Q_SIGNALS:
    void picked(const QJsonObject& item);
    void createRequested();

private:
    void showQuery(const QString& query);
    void pickRow(int row);

    JsonList m_items;
    QString m_query;
    QLineEdit* m_search;
    QStackedWidget* m_body;
    QLabel* m_noMatch;
    QListView* m_list;
    QStandardItemModel* m_model;
};

} // namespace oravela
