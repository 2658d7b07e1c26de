#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

class SaveAction;

// "Antecipar recebimento": what the provider would pay now for one card charge still on its way, and the
// request to anticipate it. The simulation is asked once, as the dialog opens.
class AnticipateDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("anticipate_receipt");

    // `onUnconfirmed` runs when the request's answer was lost (the charge may already be in the balance).
    AnticipateDialog(QWidget* context, QString chargeId, std::optional<QString> patientName,
        std::function<void()> onUnconfirmed = {});
    ~AnticipateDialog() override;

    bool isSimulating() const { return m_simulating; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QCoro::Task<> simulate();
    void request();
    void render();
    void renderActions();
    QWidget* buildFigures();

    QString m_chargeId;
    std::optional<QString> m_patientName;
    std::function<void()> m_onUnconfirmed;
    std::optional<QJsonObject> m_simulation;
    bool m_simulating = true;
    std::optional<QString> m_simulationError;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    SaveAction* m_save;
};

// True once the anticipation was asked for, false on "Cancelar", none when closed otherwise.
QCoro::Task<std::optional<bool>> showAnticipateDialog(
    QWidget* context, QString chargeId, std::optional<QString> patientName, std::function<void()> onUnconfirmed = {});

} // namespace oravela
