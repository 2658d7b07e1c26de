#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

namespace oravela {

class CrmListBody;

// "Gerenciar estágios" beside a lead form: the lead funnel's stages, each renamed in place, and
// "Novo estágio". Deleting and reordering live on the funnel page, which the dialog says.
class CrmStagesQuickDialog : public AppDialog
{
    Q_OBJECT

public:
    explicit CrmStagesQuickDialog(QWidget* context);

    const LoadState<JsonList>& stages() const { return m_stages; }
    void load();

private:
    void redraw();
    QWidget* stageRow(const QJsonObject& stage);
    void create();
    void rename(QJsonObject stage);

    LoadState<JsonList> m_stages;
    CrmListBody* m_body;
};

} // namespace oravela
