#pragma once

#include "core/json/json_read.h"
#include "domain/concierge/concierge_automation.h"

#include <QHash>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppTabBar;

// What the section opens with.
struct ProcedureConciergeInputs
{
    // None while the procedure is not saved: the section only asks for a save first.
    std::optional<QString> procedureId;
    bool viewOnly = false;
    QList<ConciergeMomentDef> moments;
    // The procedure is attended by video: the editor offers the meeting link.
    bool online = false;
};

// The concierge's automations of one procedure for a set of moments: each moment's list (switch, open,
// delete), how the appointment's confirmation goes, and going back to the clinic's default. Every change
// is sent at once, one at a time, and only over what a load read; the procedure form's "Salvar" has no part
// in it.
class ProcedureConciergeSection : public QWidget
{
    Q_OBJECT

public:
    // How a procedure's appointments are confirmed.
    enum class ConfirmMode { agenda, own, off };

    // `footer` (owned) stands under the moment, after a divider.
    ProcedureConciergeSection(ProcedureConciergeInputs inputs, QWidget* footer = nullptr, QWidget* parent = nullptr);

    void setOnline(bool online) { m_inputs.online = online; }
    void setForms(JsonList forms) { m_forms = std::move(forms); }

    AppTabBar* tabs() const { return m_tabs; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool hasLoaded() const { return m_loaded; }
    QString errorText() const { return m_error; }
    QList<ConciergeAutomation> automations(const QString& momentKey) const { return m_automations.value(momentKey); }
    bool hasOverride(const QString& momentKey) const { return m_override.value(momentKey); }
    ConfirmMode mode(const QString& momentKey) const;

private:
    const ConciergeMomentDef& currentMoment() const;
    bool isOwn(const QString& momentKey) const;
    bool canChange() const;
    void redraw();
    QWidget* momentPage(const ConciergeMomentDef& moment);
    void addAutomationList(QVBoxLayout* column, const ConciergeMomentDef& moment, QWidget* page);
    QWidget* automationRow(const ConciergeAutomation& automation, int index, const ConciergeMomentDef& moment);
    QWidget* modeSelector(const ConciergeMomentDef& moment);
    QString emptyText(const ConciergeMomentDef& moment) const;

    void setMode(const ConciergeMomentDef& moment, ConfirmMode mode);
    void add(const ConciergeMomentDef& moment, bool fromScratch = false);
    void edit(const ConciergeMomentDef& moment, int index);
    void toggle(const ConciergeMomentDef& moment, int index, bool value);
    void remove(const ConciergeMomentDef& moment, int index);
    QCoro::Task<std::optional<ConciergeAutomation>> openEditor(
        ConciergeMomentDef moment, ConciergeAutomation automation);

    QCoro::Task<> load();
    QCoro::Task<> persist(QString momentKey, QString successText);
    QCoro::Task<> reset(QString momentKey);
    QCoro::Task<> writeFailed(std::exception_ptr error, QString fallback);
    QJsonObject flowConfig(const QString& flow, const ConciergeMomentDef& saving) const;

    ProcedureConciergeInputs m_inputs;
    JsonList m_forms;
    JsonList m_members;
    QHash<QString, QList<ConciergeAutomation>> m_automations;
    QHash<QString, bool> m_override;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_saving = false;
    QString m_error;
    AppTabBar* m_tabs = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_footer = nullptr;
};

} // namespace oravela
