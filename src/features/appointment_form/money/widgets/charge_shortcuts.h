#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QBoxLayout;

namespace oravela {

// "Criar cobrança" above the patient's schedule: a budget, a follow-up plan or a standalone service sold to
// the patient. Works without a chosen patient too: one is then picked for that charge only.
class ChargeShortcuts : public QWidget
{
    Q_OBJECT

public:
    using CurrentPatient = std::function<std::optional<QJsonObject>()>;

    explicit ChargeShortcuts(CurrentPatient patient, QWidget* parent = nullptr);

Q_SIGNALS:
    // The patient's charges may have changed.
    void chargesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QJsonObject> chosenPatient() const;
    static QCoro::Task<> startBudget(QPointer<ChargeShortcuts> self);
    static QCoro::Task<> startRevenue(QPointer<ChargeShortcuts> self, QString kind);

    CurrentPatient m_patient;
    QBoxLayout* m_cards = nullptr;
};

} // namespace oravela
