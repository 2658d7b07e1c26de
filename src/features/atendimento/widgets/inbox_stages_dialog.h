#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/atendimento/widgets/row_focus_memo.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppColorPickerField;

// The board's stages: added with a name and a colour, renamed or recoloured, moved up or down, deleted
// (default ones cannot be). Every change goes to the service at once, one at a time, and the list is read
// again after any write, a half-done move included. `changed()` tells whether anything was written, however
// the dialog was closed.
class InboxStagesDialog : public AppDialog
{
    Q_OBJECT

public:
    InboxStagesDialog(JsonList stages, QWidget* parent);

    bool changed() const { return m_changed; }
    bool isBusy() const { return m_busy; }
    const JsonList& stages() const { return m_stages; }
    QLineEdit* nameField() const { return m_name; }
    QCoro::Task<> create();
    QCoro::Task<> edit(QJsonObject stage);
    QCoro::Task<> move(int index, int step);
    QCoro::Task<> remove(QJsonObject stage);

private:
    // One write: the notice of a failure under `failureContext`, and the list read again afterwards.
    QCoro::Task<> run(std::function<QCoro::Task<>()> write, QString failureContext);
    QCoro::Task<> reload();
    void redraw();
    QWidget* buildRow(const QJsonObject& stage, int index);

    // What "Adicionar" asked for: the same stage asked again after a lost answer is its retry.
    struct NewStage
    {
        QString name;
        QString color;
        bool operator==(const NewStage&) const = default;
    };

    JsonList m_stages;
    RetriedWrite<NewStage> m_createWrites;
    bool m_busy = false;
    bool m_changed = false;
    // A keyboard user moving a stage down twice must not start over from the top.
    RowFocusMemo m_focus;
    QVBoxLayout* m_rows;
    QWidget* m_rowsBox;
    QLineEdit* m_name;
    AppColorPickerField* m_color;
    QPushButton* m_add;
};

} // namespace oravela
