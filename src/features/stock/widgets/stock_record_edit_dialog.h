#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace oravela {

class AppSelectField;
class ColorSwatchButton;
class SaveAction;

// What the edit dialog of a stock, category or unit shows and how it saves.
struct StockRecordEditOptions
{
    QString title;
    QString name;
    // Shown under "Nome" when it is blank: an edit refuses an empty name as creation does.
    QString blankName;
    // A unit's abbreviation field, when given.
    std::optional<QString> abbreviation = std::nullopt;
    // A flag of the record ("hidden_from_selector", "is_default"), when given.
    QString flagKey = {};
    QString flagLabel = {};
    QString flagHelp = {};
    bool flag = false;
    // A stock's colour and responsible, when `stockParts`.
    bool stockParts = false;
    QString color = {};
    std::optional<QString> responsibleId = std::nullopt;
    JsonList members = {};
    QString failurePrefix;
    std::function<QCoro::Task<>(QJsonObject)> save;
};

// Edits one record of the stock settings; sends from the dialog and closes only once the service saved it.
class StockRecordEditDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("stock_record_edit");

    StockRecordEditDialog(QWidget* context, StockRecordEditOptions options);

    QJsonObject payload() const;
    std::shared_ptr<const bool> answerLost() const;

private:
    QLineEdit* addText(const QString& objectName, const QString& label, const QString& text, const QString& blank);
    void addStockParts();
    void setColor(const QString& color);
    void submit();

    StockRecordEditOptions m_options;
    QString m_color;
    std::optional<QString> m_responsibleId;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_abbreviation = nullptr;
    QCheckBox* m_flag = nullptr;
    QList<ColorSwatchButton*> m_swatches;
    SaveAction* m_saveAction = nullptr;
};

// Saved once the record was saved; unconfirmed when left after a lost answer (the record may be changed).
QCoro::Task<FormDialogEnd> showStockRecordEditDialog(QWidget* context, StockRecordEditOptions options);

} // namespace oravela
