#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/page/embedded_settings_section.h"
#include "features/agenda_settings/models/agenda_people.h"

#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace oravela {

class EmbeddedSettingsSection;
class PageScaffold;

// What the professionals list reads in one load.
struct AgendaProfessionalsData
{
    JsonList professionals;
    JsonList history;
    JsonList members;
    JsonList rooms;
    std::optional<QSet<QString>> namesWithHours;
};

// Everyone who may show up as a professional in the agenda, as the agenda settings' "Profissionais" tab:
// team members, people registered for the agenda only and names that come from imported appointments,
// joined by name. A switch puts a person in or out of the agenda, the clock opens the person's hours and
// blocks, a tap the person's whole agenda configuration; a registered professional without a login may be
// deleted. Without "settings.write" only the clock works. Embedded it is a section of the agenda settings;
// as a page it is the settings page's "prof-sem-acesso", with its own header.
class AgendaProfessionalsSettingsTab : public QWidget
{
    Q_OBJECT

public:
    enum class Form { embedded, page };

    explicit AgendaProfessionalsSettingsTab(QWidget* parent = nullptr);
    AgendaProfessionalsSettingsTab(Form form, QWidget* parent);

    void load();
    // The embedded form's section; null in the page form.
    EmbeddedSettingsSection* section() const { return m_section; }
    // The page form's frame; null in the embedded form.
    PageScaffold* scaffold() const { return m_scaffold; }
    const LoadState<AgendaProfessionalsData>& state() const { return m_state; }
    // The rows as shown: members and professionals, then the imported names.
    QList<AgendaPerson> people() const;
    QList<AgendaPerson> historyPeople() const;
    void openConfig(const std::optional<QJsonObject>& existing, const QString& name);
    void openHours(const AgendaPerson& person);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSection(QWidget* parent);
    static EmbeddedSettingsTexts sectionTexts(bool write);
    void buildPage(QWidget* parent);
    void showPageState(int count);
    void openSubstitutions();
    bool canWrite() const;
    void redraw();
    void addSection(const QString& title, const QString& text);
    QWidget* personRow(const AgendaPerson& person, bool write);
    QWidget* rowTexts(const AgendaPerson& person, QWidget* row, QWidget* compactSwitch);
    QWidget* inAgendaSwitch(const AgendaPerson& person, bool write, QWidget* parent);
    void askToSetInAgenda(const AgendaPerson& person, bool value);
    QCoro::Task<> setInAgenda(AgendaPerson person, bool value);
    void setStored(const AgendaPerson& person, bool value);
    void remove(const QJsonObject& professional);

    LoadState<AgendaProfessionalsData> m_state;
    QSet<QString> m_savingNames;
    // Imported names that may now be registered, until the list read again says so: a tap meanwhile would
    // register them a second time.
    QSet<QString> m_awaitingReload;
    EmbeddedSettingsSection* m_section = nullptr;
    bool m_sectionWrite = false;
    PageScaffold* m_scaffold = nullptr;
    std::optional<std::pair<bool, int>> m_shownHeader;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    bool m_compact = false;
    // The professionals whose deletion is asked or on its way: pressing it again meanwhile does nothing.
    QSet<QString> m_deleting;
};

} // namespace oravela
