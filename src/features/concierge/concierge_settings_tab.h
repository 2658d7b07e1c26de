#pragma once

#include "core/api/retried_write.h"
#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <exception>

class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppTimeField;
class BusyButtonIcon;
class PageScaffold;

// The concierge's general rules ("ia-concierge"): the hours and weekdays in which the AI may write to
// patients, written to every flow, and what each follow-up flow does when the WhatsApp comes back.
class ConciergeSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit ConciergeSettingsTab(QWidget* parent = nullptr);

    const LoadState<JsonList>& state() const { return m_state; }
    bool isSaving() const { return m_saving; }
    // `takeFields`: the hours, days and policies shown become those of the answer.
    void load(bool takeFields = true);
    void save();

private:
    QWidget* buildBody();
    QWidget* hoursCard(QWidget* parent);
    void redraw();
    void redrawReconnect();
    void addFlowPolicy(const QString& key, const QString& label);
    void takeFields(const JsonList& flows);
    void saveEnded(bool nothingToSave, const QStringList& unsaved, std::exception_ptr failure);
    void resume(const QString& flow);

    LoadState<JsonList> m_state;
    PageScaffold* m_scaffold = nullptr;
    AppTimeField* m_start = nullptr;
    AppTimeField* m_end = nullptr;
    QList<QPushButton*> m_dayChips;
    QSet<int> m_days;
    QHash<QString, QString> m_policies;
    QWidget* m_reconnect = nullptr;
    QVBoxLayout* m_reconnectRows = nullptr;
    QPushButton* m_save = nullptr;
    BusyButtonIcon* m_saveBusy = nullptr;
    bool m_saving = false;
    // The flows whose "Religar" is on its way.
    QSet<QString> m_resuming;
    // A save or a "Religar" sent again after a lost answer goes under its first keys.
    WriteAction m_saveWrites;
    RetriedWrite<QString> m_resumeWrites;
};

} // namespace oravela
