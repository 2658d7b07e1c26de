#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class AppIconButton;
class CountBadge;
class EmbeddedSettingsSection;
class PageScaffold;
class PoweredBySwitch;

// The clinic's reminder rules: each rule's moment, destination and reply handling, switched on or off,
// edited, deleted, and the sending report of tomorrow. `embedded` shows them as a settings section (the count
// and "Nova mensagem" above the list) with no page header.
class AppointmentRemindersScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AppointmentRemindersScreen(bool embedded, QWidget* parent = nullptr);

    void load();
    void openForm(const std::optional<QJsonObject>& rule);
    void toggleActive(const QJsonObject& rule, bool active);
    void remove(const QJsonObject& rule);
    void openCoverage();

Q_SIGNALS:
    void navigationRequested(const QString& path);

private:
    QWidget* buildHeader();
    void buildPage(QVBoxLayout* layout);
    void buildSection(QVBoxLayout* layout);
    QWidget* ruleCard(const QJsonObject& rule);
    void redraw();

    bool m_embedded;
    LoadState<JsonList> m_rules;
    PageScaffold* m_page = nullptr;
    EmbeddedSettingsSection* m_section = nullptr;
    CountBadge* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    QWidget* m_list;
    QVBoxLayout* m_column;
    PoweredBySwitch* m_poweredBy;
    // Rules whose switch was sent and not answered yet.
    QSet<QString> m_switching;
    // Rules whose deletion was sent; a deleted one stays until the list read again drops its card.
    QSet<QString> m_deleting;
    // The sending report is being read or is open.
    bool m_coverageOpen = false;
};

} // namespace oravela
