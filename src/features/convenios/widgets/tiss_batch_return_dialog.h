#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "features/convenios/models/tiss_return_rules.h"

#include <QDate>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppDateField;
class AppFieldFrame;
class SaveAction;
class TissSearchField;

// The insurer's return for one batch, as its payment statement reports it: what it paid of each guide no
// earlier return covered, the gloss reason (TISS table 38) of a guide paid below its charge, the guides the
// statement did not mention unticked for a later return, and the payment date. Closes with true once the
// service registered it.
class TissBatchReturnDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("tiss_batch_return");

    TissBatchReturnDialog(QWidget* context, QJsonObject batch);
    ~TissBatchReturnDialog() override;

    const std::optional<QList<TissGuideReturn>>& pending() const { return m_pending; }
    // The guides the return would send now.
    JsonList guidesToSend() const;
    QDate paidAt() const { return m_paidAt; }
    // The widgets of a pending guide's row.
    QCheckBox* includedBox(int row) const;
    // Set once a send's answer was lost: the return may be registered.
    std::shared_ptr<const bool> answerLost() const;
    QLineEdit* paidField(int row) const;
    TissSearchField* glossField(int row) const;
    QLabel* summary() const { return m_summary; }

private:
    struct Row
    {
        QCheckBox* included = nullptr;
        QLabel* absent = nullptr;
        QWidget* amounts = nullptr;
        QLineEdit* paid = nullptr;
        TissSearchField* gloss = nullptr;
        QWidget* glossSpace = nullptr;
    };

    void load();
    void showGuides(const JsonList& guides);
    void addRow(int index);
    void refresh();
    void save();

    QJsonObject m_batch;
    QDate m_today;
    QDate m_paidAt;
    std::optional<QList<TissGuideReturn>> m_pending;
    QList<Row> m_rows;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Saved once the return was registered; unconfirmed when left after a lost answer.
QCoro::Task<FormDialogEnd> showTissBatchReturnDialog(QWidget* context, QJsonObject batch);

} // namespace oravela
