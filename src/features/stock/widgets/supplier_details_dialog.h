#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppTabChipBar;
class DataCardList;
class EmptyState;
class ErrorState;

// What the details dialog loads at once.
struct SupplierDetailsData
{
    JsonList purchases;
    qint64 totalCents = 0;
    JsonList catalog;
    JsonList attachments;
    bool storageEnabled = false;
};

// One row's removal: the question, the write, and the notices of its success and its failure.
struct SupplierPartRemoval
{
    QString title;
    QString message;
    std::function<QCoro::Task<>()> write;
    QString done;
    QString failureContext;
};

class SupplierDetailsDialog : public AppDialog
{
    Q_OBJECT

public:
    enum class Tab { purchases, items, attachments };

    SupplierDetailsDialog(QWidget* context, QJsonObject supplier);

    void load();
    const LoadState<SupplierDetailsData>& state() const { return m_state; }
    void showTab(Tab tab);
    DataCardList* purchases() const { return m_purchases; }
    DataCardList* items() const { return m_items; }
    DataCardList* attachments() const { return m_attachments; }

    void openPurchaseForm(const std::optional<QJsonObject>& purchase);
    void deletePurchase(const QJsonObject& purchase);
    void addCatalogItem();
    void removeCatalogItem(const QJsonObject& row);
    void openAttachmentForm();
    void openAttachment(const QJsonObject& attachment);
    void copyAttachmentUrl(const QJsonObject& attachment);
    void deleteAttachment(const QJsonObject& attachment);

private:
    QWidget* purchasesPage();
    QWidget* itemsPage();
    QWidget* attachmentsPage();
    QWidget* listPage(DataCardList* list, EmptyState* empty, QWidget* above = nullptr);
    void redraw();
    void create();
    void afterChange(const QString& notice);
    // How a purchase or attachment form was left: `notice` and a reload when it saved.
    void formEnded(FormDialogEnd end, const QString& notice);
    void removeOnce(const QString& key, SupplierPartRemoval removal);

    QJsonObject m_supplier;
    QString m_supplierId;
    Tab m_tab = Tab::purchases;
    LoadState<SupplierDetailsData> m_state;
    // The rows whose removal or link is on its way.
    QSet<QString> m_writing;
    // The stock items are read and the picker is open: a second press would open a second picker.
    bool m_pickingItem = false;
    AppTabChipBar* m_chips = nullptr;
    QStackedWidget* m_body = nullptr;
    ErrorState* m_error = nullptr;
    QStackedWidget* m_tabs = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_total = nullptr;
    DataCardList* m_purchases = nullptr;
    DataCardList* m_items = nullptr;
    DataCardList* m_attachments = nullptr;
    EmptyState* m_purchasesEmpty = nullptr;
    EmptyState* m_itemsEmpty = nullptr;
    EmptyState* m_attachmentsEmpty = nullptr;
    QPushButton* m_create = nullptr;
};

} // namespace oravela
