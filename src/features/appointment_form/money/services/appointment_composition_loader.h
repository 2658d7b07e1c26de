#pragma once

#include "features/appointment_form/money/models/appointment_money_context.h"
#include "features/appointment_form/money/models/appointment_money_state.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

enum class CompositionLoad { idle, loading, loaded, failed };

// Loads the supplies of the booking's activities into the form's state: the main activity's (the edited
// appointment's own when editing) and each further activity's, one request at a time. A failed load is
// kept as failed with its reason until retried: an empty list would invite edits against nothing.
class AppointmentCompositionLoader : public QObject
{
    Q_OBJECT

public:
    // `planNextSupplies` gives the linked plan item's next-session supplies, when there are any.
    AppointmentCompositionLoader(
        AppointmentMoneyState& state, const AppointmentMoneyContext& context, QObject* parent = nullptr);

    void setPlanNextSupplies(std::function<std::optional<SupplyList>()> planNextSupplies);

    void loadMain(bool retry = false);
    // Supplies put in before the booking had an activity take in the supplies of the activity chosen since.
    void followMainActivity();
    // True while those supplies still wait for the activity's (loading, or failed to load).
    bool mainJoinWaiting() const;
    // Rows whose load failed wait for retryRows.
    void loadRows();
    void retryRows();

    CompositionLoad mainStatus() const { return m_mainStatus; }
    const QString& mainError() const { return m_mainError; }
    // The reason a row's supplies could not be read; empty when they were (or are on their way).
    QString rowError(int key) const { return m_rowErrors.value(key); }
    bool rowLoading(int key) const { return m_rowLoadingKey == key; }

    // The stock items the materials picker offers (hidden categories left out), asked for once per form; a
    // failed load is asked again on the next call.
    QCoro::Task<JsonList> stockItems();

Q_SIGNALS:
    void changed();

private:
    void finishMain(const std::optional<QString>& procedureId, const JsonList& supplies);
    bool rowNeedsLoad(const AdditionalService& row) const;
    void joinSupplies(const SupplyList& added);
    std::optional<QString> mainProcedureId() const;
    std::optional<SupplyList> planNextSupplies() const;

    AppointmentMoneyState& m_state;
    const AppointmentMoneyContext& m_context;
    std::function<std::optional<SupplyList>()> m_planNextSupplies;
    CompositionLoad m_mainStatus = CompositionLoad::idle;
    QString m_mainError;
    std::optional<QString> m_mainProcedureId;
    // The main list was read with no activity chosen: whatever it holds was put in by hand or by the plan.
    bool m_mainBeforeActivity = false;
    std::optional<SupplyList> m_mainPlanNext;
    quint64 m_mainTicket = 0;
    QHash<int, QString> m_rowErrors;
    std::optional<int> m_rowLoadingKey;
    std::optional<JsonList> m_stockItems;
};

} // namespace oravela
