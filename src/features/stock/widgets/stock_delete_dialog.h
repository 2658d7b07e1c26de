#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QPlainTextEdit;
class QWidget;

namespace oravela {

class AppFieldFrame;
class SaveAction;

// What the deletion dialog is given: the item, its lots with stock, what its kits hold, and whether the
// user deletes at once or asks for it.
struct StockDeleteInputs
{
    QJsonObject item;
    JsonList lots;
    JsonList kitComponents;
    bool canDelete = false;
};

// Chooses the whole item or some of its lots, what becomes of a kit's assembled content, and the reason,
// and sends the request ("lot_ids" only for lots, "kit_content" only when asked). It closes once the
// service took it; a refusal keeps it open with every choice as made.
class StockDeleteDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit StockDeleteDialog(QWidget* context, StockDeleteInputs inputs);

    QCheckBox* wholeItemBox() const { return m_whole; }
    QCheckBox* lotBox(const QString& lotId) const;
    QPlainTextEdit* reasonField() const { return m_reason; }
    AppFieldFrame* reasonFrame() const { return m_reasonFrame; }
    // Set once a request's answer was lost: the service may have taken it even when the dialog is then left.
    std::shared_ptr<const bool> answerLost() const { return m_lost; }

private:
    void buildKitQuestion();
    void buildLots();
    void refresh();
    void toggleLot(const QString& id, bool ticked);
    void confirm();
    bool asksAboutKitContent() const;

    StockDeleteInputs m_inputs;
    QCheckBox* m_whole = nullptr;
    QWidget* m_kitQuestion = nullptr;
    QButtonGroup* m_kitChoice = nullptr;
    QList<QPair<QString, QCheckBox*>> m_lotBoxes;
    QStringList m_selected;
    QPlainTextEdit* m_reason = nullptr;
    AppFieldFrame* m_reasonFrame = nullptr;
    SaveAction* m_save = nullptr;
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

// How asking to delete an item ended.
// `unconfirmed`: left after a request whose answer was lost, so the item may be gone or frozen.
enum class StockDeletionOutcome { notLoaded, cancelled, requested, unconfirmed };

// Loads the item's lots (and, for a kit in stock, its components) and opens the dialog, which sends the request.
// When what the dialog needs cannot be loaded, it does not open: the whole item would otherwise be asked
// for by mistake. `fetched` runs once the loading ended, before the dialog opens or the deletion gives up.
QCoro::Task<StockDeletionOutcome> requestStockDeletion(
    QWidget* context, bool canDelete, QJsonObject item, std::function<void()> fetched = {});

} // namespace oravela
