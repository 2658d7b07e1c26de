#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class CrmListBody;

// "Gerenciar etiquetas": the clinic's lead tags with their edit and delete buttons and "Nova etiqueta". A
// failed load says so with a retry instead of an empty list.
class CrmTagsDialog : public AppDialog
{
    Q_OBJECT

public:
    explicit CrmTagsDialog(QWidget* context);

    const LoadState<JsonList>& tags() const { return m_tags; }
    void load();

protected:
    // A tap on a row edits its tag, as its edit button does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    QWidget* tagRow(const QJsonObject& tag);
    void openForm(std::optional<QJsonObject> editing);
    QCoro::Task<> remove(QJsonObject tag);

    LoadState<JsonList> m_tags;
    CrmListBody* m_body;
};

} // namespace oravela
